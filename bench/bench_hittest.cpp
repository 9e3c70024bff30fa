// A tap's hit test (Stage::hitTarget) through a tree of 200 display objects, tested against the
// drawn pixels of the art.

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/display/MovieClip.h"

namespace {

constexpr runtime::Point kHitPoint{720, 450};  // the centre of the deep target's art
constexpr runtime::Point kMissPoint{780, 20};  // no art there

struct HitScene {
    bench::BenchAssets assets;
    platform::HeadlessPlatform platform;
    runtime::Runtime rt{platform, assets.options()};
    std::shared_ptr<runtime::MovieClip> target;
    int objects = 0;

    HitScene() {
        auto& art = rt.art();
        // Added first, so it lies under everything and the search reaches it last: eight nested
        // containers, then a clip holding the art.
        runtime::DisplayObjectContainer* parent = &rt.stage();
        for (int depth = 0; depth < 8; ++depth) {
            auto box = runtime::make<runtime::Sprite>();
            box->x = depth == 0 ? 650 : 5;
            box->y = depth == 0 ? 380 : 5;
            parent->addChild(box);
            parent = box.get();
            ++objects;
        }
        target = runtime::make<runtime::MovieClip>();
        target->name = "deep";
        parent->addChild(target);
        bench::addShape(*target, art, bench::kSprite, 0, 0, 0.5);
        objects += 2;

        // 10 rooms of 3 shelves of 5 pieces: 190 objects over the rest of the stage.
        for (int g = 0; g < 10; ++g) {
            auto room = runtime::make<runtime::Sprite>();
            room->x = g * 70;
            rt.stage().addChild(room);
            ++objects;
            for (int s = 0; s < 3; ++s) {
                auto shelf = runtime::make<runtime::MovieClip>();
                shelf->y = s * 130;
                room->addChild(shelf);
                ++objects;
                for (int k = 0; k < 5; ++k) {
                    bench::addShape(*shelf, art, bench::kSprite, (k % 2) * 35, (k / 2) * 40, 0.3);
                    ++objects;
                }
            }
        }
    }
};

void hitTest(benchmark::State& state, runtime::Point p, bool expectDeep) {
    HitScene scene;
    // The first test of a piece of art makes its hit mask; that is not what a tap costs later.
    runtime::DisplayObject* first = scene.rt.stage().hitTarget(p);
    runtime::DisplayObject* want =
        expectDeep ? static_cast<runtime::DisplayObject*>(scene.target.get()) : &scene.rt.stage();
    if (first != want) {
        state.SkipWithError(expectDeep ? "the tap did not reach the deep clip" : "the tap hit something");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene.rt.stage().hitTarget(p));
    state.counters["objects"] = scene.objects;
}

void BM_HitTestDeep(benchmark::State& state) {
    hitTest(state, kHitPoint, true);
}
void BM_HitTestMiss(benchmark::State& state) {
    hitTest(state, kMissPoint, false);
}

BENCHMARK(BM_HitTestDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
