#pragma once

#include <memory>
#include <set>
#include <vector>

#include "game/core/Scene.h"
#include "runtime/time/Tween.h"

namespace runtime {
class TextField;
}

namespace lurkpaw {

// Between episodes: cat and dog faces rain down in a shuffled order; tapped cats win taps,
// tapped dogs cost taps. The result unlocks the next episode with the taps left plus the
// taps won.
class CatNDogRain : public Scene {
public:
    CatNDogRain();

    int maxDrops = 0;
    int dropCount = 0;
    double taps_won = 0;
    // The faces in falling order (after the shuffle).
    const std::vector<std::shared_ptr<runtime::DisplayObject>>& faces() const { return m_faces; }
    bool isCat(const runtime::DisplayObject* face) const { return m_cats.count(face) != 0; }
    runtime::TweenTimeline* timeline() const { return m_timeline.get(); }

private:
    void init() override;
    void onStart(runtime::Event&);
    void onCatTap(runtime::Event& e);
    void onDogTap(runtime::Event& e);
    void landed(const std::shared_ptr<runtime::DisplayObject>& face);
    void onPause(runtime::Event&);
    void onResume(runtime::Event&);
    void showResult();
    void onContinue(runtime::Event&);
    void onStore(runtime::Event&);
    void onShare(runtime::Event&);
    void removeListeners();
    void bump(const char* counter, runtime::Event& e);

    double m_cat = 0, m_dog = 0, m_interval = 1, m_duration = 4;
    std::vector<std::shared_ptr<runtime::DisplayObject>> m_faces;
    std::set<const runtime::DisplayObject*> m_cats;
    std::shared_ptr<runtime::TweenTimeline> m_timeline;
};

}  // namespace lurkpaw
