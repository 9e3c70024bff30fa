#pragma once

#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime {

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() { setClassName("Sprite"); }
    ~DisplayObjectContainer() override;

    bool mouseChildren = true;

    // Adding a child that has a parent moves it. Joining the displayed tree sends ADDED_TO_STAGE
    // to the child and its descendants; leaving it sends REMOVED_FROM_STAGE before the removal.
    DisplayObject* addChild(const DisplayObjectPtr& child);
    DisplayObject* addChildAt(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    void setChildIndex(DisplayObject* child, int index);
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return static_cast<int>(m_children.size()); }
    DisplayObject* getChildAt(int index) const;
    DisplayObjectPtr childPtr(const DisplayObject* child) const;
    // The two child lookups. Both take an instance name or a dotted path of them ("a.b.c"),
    // first match at each step. getChildByName gives null on a miss, as Flash's does (a name
    // without a dot is exactly Flash's lookup); child is for code bound to art, where a miss is a
    // fault: it also writes a console line naming the path and this object.
    DisplayObject* getChildByName(const std::string& path) const;
    template <class T>
    T* getChildByName(const std::string& path) const {
        return dynamic_cast<T*>(getChildByName(path));
    }
    DisplayObject* child(const std::string& path) const;
    template <class T>
    T* child(const std::string& path) const {
        return dynamic_cast<T*>(child(path));
    }
    bool contains(const DisplayObject* o) const;
    const std::vector<DisplayObjectPtr>& children() const { return m_children; }

    Rect contentBounds() const override;
    void render(RenderContext& ctx, const Matrix& m, double a) override;
    bool hitsContent(Point stagePoint, const Matrix& m) const override;
    bool isInteractive() const override { return true; }
    DisplayObjectContainer* asContainer() override { return this; }
    // The object that takes a tap at `stagePoint` in this subtree, or null.
    DisplayObject* findTarget(Point stagePoint, const Matrix& m);

private:
    void insertAt(const DisplayObjectPtr& child, int index);
    std::vector<DisplayObjectPtr> m_children;
};

// A plain container.
class Sprite : public DisplayObjectContainer {};

}  // namespace runtime
