#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/library/Symbol.h"

namespace runtime {

// A clip with a timeline built from a library symbol.
//
// Entering a frame (by playing or by a goto from code) builds that frame's children, runs the
// frame's declarative actions and then its script, all before the call returns; a goto made
// inside a script wins over the frame being entered. Going to the frame already shown changes
// nothing. Children of one keyframe span live on while the playhead stays inside the span.
class MovieClip : public Sprite {
public:
    MovieClip();                                        // an empty clip of one frame
    explicit MovieClip(const std::string& symbolName);  // from the running library
    explicit MovieClip(const Symbol* symbol);
    ~MovieClip() override;

    void play() { m_playing = true; }
    void stop() { m_playing = false; }
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void nextFrame();
    void prevFrame();

    int currentFrame() const { return m_frame; }
    int totalFrames() const { return m_symbol ? m_symbol->frames : 1; }
    std::string currentLabel() const { return m_symbol ? m_symbol->labelAt(m_frame) : std::string(); }
    bool isPlaying() const { return m_playing; }
    const Symbol* symbol() const { return m_symbol; }
    // Frame number of a label, 0 if the timeline has no such label.
    int frameOfLabel(const std::string& label) const { return m_symbol ? m_symbol->frameOfLabel(label) : 0; }

    // Runs fn each time the clip enters the frame. Registered from a constructor for the frame the
    // clip is on, it runs once construction is over (runtime::make calls afterConstruct).
    void addFrameScript(int frame, std::function<void()> fn);
    template <class T>
    void addFrameScript(int frame, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        addFrameScript(frame, [self, method] { (self->*method)(); });
    }

    // A fresh child for a placement, with its name, visibility and transform at `frame`: what
    // timelines and buttons are built from.
    static std::shared_ptr<DisplayObject> makePlaced(const Placement& p, int frame);

    void afterConstruct() override;
    MovieClip* asMovieClip() override { return this; }
    // One timeline step: the runtime calls it once per frame while the clip is displayed.
    void advanceFrame();
    std::uint64_t createdAtStep() const { return m_createdStep; }

private:
    void build(const Symbol* s);
    void enterFrame(int f);
    void syncChildren(int from, int to, std::uint64_t serial);
    bool runActions(int f, std::uint64_t serial);
    void runScript(int f, std::uint64_t serial);
    int resolve(const std::string& target) const;
    void insertTimelineChild(const std::shared_ptr<DisplayObject>& c, int depth);

    const Symbol* m_symbol = nullptr;
    int m_frame = 0;
    bool m_playing = true;
    std::uint64_t m_entrySerial = 0;
    std::uint64_t m_scriptSerial = 0;  // the entry whose script has run
    std::uint64_t m_createdStep = 0;
    std::vector<std::shared_ptr<DisplayObject>> m_slots;  // per placement, the live instance
    std::map<int, std::function<void()>> m_scripts;
};

}  // namespace runtime
