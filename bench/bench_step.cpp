// One logic step on the virtual clock (no drawing): due timers, running tweens and 1,000 playing
// clips, as Runtime::step runs them.

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/display/MovieClip.h"

namespace {

// A 20-frame clip: art moving on a motion tween, and a second piece whose span starts at frame
// 11, so every loop also builds a child afresh.
const char* kLibrary = R"(<library fps="40">
  <symbol name="Critter" frames="20">
    <svg src="bench/sprite.svg" scale="0.25">
      <key frame="1" x="0" rotation="0"/>
      <key frame="20" x="20" rotation="90" ease="quadInOut"/>
    </svg>
    <svg src="bench/sprite.svg" scale="0.1" x="10" y="10" from="11" to="20"/>
  </symbol>
</library>)";

constexpr int kClips = 1000;
constexpr int kGroups = 20;
constexpr int kTimers = 20;
constexpr int kTweens = 4;

// A timer that sets itself again each time it fires, so timers are always pending.
struct RepeatingTimer {
    runtime::Runtime* rt;
    double periodMs;
    int fired = 0;
    void arm() {
        rt->setTimeout(periodMs, [this] {
            ++fired;
            arm();
        });
    }
};

// A tween that swings back when it completes, so tweens are always running.
void swing(runtime::Runtime& rt, std::shared_ptr<runtime::DisplayObject> target, runtime::TweenProp prop,
           double a, double b, double ms) {
    runtime::TweenVars v;
    v.to = {{prop, b}};
    v.ease = runtime::Ease::Linear;
    runtime::Runtime* r = &rt;
    std::weak_ptr<runtime::DisplayObject> weak = target;
    v.onComplete = [r, weak, prop, a, b, ms] {
        if (auto t = weak.lock()) swing(*r, t, prop, b, a, ms);
    };
    rt.tween(std::move(target), ms, std::move(v));
}

void BM_Step(benchmark::State& state) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform platform;
    runtime::Runtime rt(platform, assets.options());
    if (!rt.library().loadText(kLibrary, "bench.xml")) {
        state.SkipWithError("bench library did not load");
        return;
    }

    std::vector<std::shared_ptr<runtime::Sprite>> groups;
    for (int g = 0; g < kGroups; ++g) {
        auto group = runtime::make<runtime::Sprite>();
        group->x = (g % 5) * 160;
        group->y = (g / 5) * 120;
        rt.stage().addChild(group);
        groups.push_back(group);
    }
    std::vector<std::shared_ptr<runtime::MovieClip>> clips;
    for (int i = 0; i < kClips; ++i) {
        auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(rt.library().create("Critter"));
        if (!clip) {
            state.SkipWithError("Critter is not a clip");
            return;
        }
        clip->x = (i % 10) * 14;
        clip->y = (i / 10 % 5) * 20;
        groups[i % kGroups]->addChild(clip);
        clip->gotoAndPlay(1 + i % 20);  // clips out of phase, as in a real scene
        clips.push_back(clip);
    }

    std::vector<RepeatingTimer> timers(kTimers);
    for (int i = 0; i < kTimers; ++i) {
        timers[i] = {&rt, 25.0 * (1 + i % 8)};
        timers[i].arm();
    }
    swing(rt, groups[0], runtime::TweenProp::X, 0, 40, 700);
    swing(rt, groups[1], runtime::TweenProp::Alpha, 1, 0.3, 450);
    swing(rt, groups[2], runtime::TweenProp::Rotation, 0, 15, 900);
    swing(rt, groups[3], runtime::TweenProp::ScaleX, 1, 1.2, 300);

    // Let the clips made above take their first step before timing.
    for (int i = 0; i < 40; ++i) rt.step();

    bench::IterationTimes times(state);
    for (auto _ : state) {
        times.start();
        rt.step();
        times.stop();
    }
    times.report();

    int playing = 0;
    for (auto& c : clips) playing += c->isPlaying() && c->stage() ? 1 : 0;
    int fired = 0;
    for (auto& t : timers) fired += t.fired;
    state.counters["clips_playing"] = playing;
    state.counters["timers_pending"] = static_cast<double>(rt.timers().pendingCount());
    state.counters["tweens_running"] = static_cast<double>(rt.tweens().activeCount());
    state.counters["timers_fired"] = fired;
    if (playing != kClips || rt.tweens().activeCount() < kTweens)
        state.SkipWithError("the scene did not keep its clips and tweens running");
}

BENCHMARK(BM_Step)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
