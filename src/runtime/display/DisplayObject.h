#pragma once

#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Matrix.h"

namespace runtime {

class DisplayObjectContainer;
class Stage;
class Renderer;
class ArtCache;

struct RenderContext {
    Renderer& renderer;
    ArtCache& art;
    double pixelScale;
};

// Something on the display tree. A parent holds its children strongly; the parent link is a plain
// pointer that the parent clears when it lets the child go.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    std::string name;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;  // degrees
    double alpha = 1;
    bool visible = true;
    bool mouseEnabled = true;

    DisplayObjectContainer* parent() const { return m_parent; }
    Stage* stage() const { return m_stage; }
    // The library symbol or C++ class this object was made as: what `tree` prints and script
    // paths match when the object has no instance name.
    const std::string& className() const { return m_className; }
    void setClassName(std::string n) { m_className = std::move(n); }

    Matrix localMatrix() const { return Matrix::compose(x, y, scaleX, scaleY, rotation); }
    Matrix concatenatedMatrix() const;  // this object's space to stage space
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

    // Drawn bounds in this object's own space (what its content covers, before its transform).
    virtual Rect contentBounds() const { return {}; }
    // Drawn bounds in another object's space (stage space for nullptr).
    Rect getBounds(const DisplayObject* targetSpace) const;
    // Width and height are the drawn bounds in the parent's space.
    double width() const { return localMatrix().applyBounds(contentBounds()).width; }
    double height() const { return localMatrix().applyBounds(contentBounds()).height; }
    void setWidth(double w);
    void setHeight(double h);

    // True when this object and every ancestor are visible.
    bool visibleOnStage() const;

    // Dragging follows the pointer within `bounds` (in the parent's space) until stopDrag.
    void startDrag(bool lockCenter = false, Rect bounds = {0, 0, -1, -1});
    void stopDrag();

    virtual void render(RenderContext& ctx, const Matrix& m, double a) { (void)ctx, (void)m, (void)a; }
    // True when `stagePoint` falls on drawn pixels of this object or its visible children.
    virtual bool hitsContent(Point stagePoint, const Matrix& m) const {
        (void)stagePoint, (void)m;
        return false;
    }
    // Cheap kind tests for the per-step walk of the tree (no dynamic_cast per object per step).
    virtual class MovieClip* asMovieClip() { return nullptr; }
    virtual class DisplayObjectContainer* asContainer() { return nullptr; }

    // Takes taps itself (clips, buttons, enabled text fields), rather than passing them to its parent.
    virtual bool isInteractive() const { return false; }

    // Timeline bookkeeping: which placement of the parent's timeline made this child (-1: code).
    int timelineDepth() const { return m_timelineDepth; }
    void setTimelineDepth(int d) { m_timelineDepth = d; }

protected:
    bool isWithin(const Object* owner) const override;
    Strength placementFor(const Object* owner) const override;
    void setStage(Stage* s);

private:
    friend class DisplayObjectContainer;
    DisplayObjectContainer* m_parent = nullptr;
    Stage* m_stage = nullptr;
    std::string m_className = "DisplayObject";
    int m_timelineDepth = -1;
};

}  // namespace runtime
