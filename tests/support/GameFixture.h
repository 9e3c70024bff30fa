#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/common/TempDir.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"

namespace runtime {
class ChangedFrames;
}

namespace lurkpaw {
class GameSingleton;
class Main;
}  // namespace lurkpaw

namespace testsupport {

// The headless device, which a test may make still fetching or decoding art, as a browser is
// while the game starts.
struct FixturePlatform : platform::HeadlessPlatform {
    bool assetsArrived() override { return arrived; }
    bool svgReady(const std::string& path) override { return !unready.count(path); }
    bool arrived = true;
    std::set<std::string> unready;  // art paths not decoded yet
};

// The whole game as App.cpp boots it (library, registerGame, startGame, activate) on the real
// assets and a fresh data directory, headless on the virtual clock, console captured. restart()
// ends the run (stopGame, stores saved) and starts another one on the same data directory.
class GameFixture : public ::testing::Test {
    TempDir m_tmp;  // first: the paths below are made from it

protected:
    using Binder = std::function<void(runtime::Library&)>;

    GameFixture();
    ~GameFixture() override;

    // Binds extra classes after registerGame (tests' own scenes), then starts the game.
    void boot(Binder extra = {});
    void restart(Binder extra = {});
    void shutdown();

    runtime::Runtime& rt() { return *m_rt; }
    lurkpaw::GameSingleton& game();
    lurkpaw::Main& main();
    void advance(double ms) { m_rt->advance(ms); }
    void frames(int n) { advance(n * m_rt->frameMs()); }
    // Plays `ms` frame by frame as the window does, drawing into `screen` only the frames that
    // `shown` finds changed; how many were drawn.
    int framesDrawnOver(double ms, runtime::ChangedFrames& shown, runtime::Renderer& screen);
    // Steps one frame at a time until `done` holds; false if it never did within `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void tap(double x, double y);
    void tapOn(const runtime::DisplayObject& o);
    // A stage point where a tap reaches o or something inside it (what lies on top, a HUD or a
    // neighbour, is taken into account) and not `except` (a part of o); none when o is hidden or
    // covered everywhere.
    std::optional<runtime::Point> reachablePoint(const runtime::DisplayObject& o,
                                                 const runtime::DisplayObject* except = nullptr);
    // Taps o at a reachable point; false (and no tap) when there is none.
    bool tapReachable(const runtime::DisplayObject& o);
    // The back key (Backspace, a pad's B), Escape and a phone's back.
    void back();
    void escape();
    void phoneBack();
    // Leaves a level by the back key: its first press pauses, the second leaves.
    void backOutOfLevel();

    // The screen the screen host shows, and its class name ("" when none).
    runtime::DisplayObject* screen();
    std::string screenClass();

    // The "key_value" map as it is on disk.
    nlohmann::json storedKeyValue();
    // The recorded audio calls, with sound ids replaced by file names ("play BgSound.ogg loops=100").
    std::vector<std::string> audioLog();
    // The lines of analytics.jsonl, parsed.
    std::vector<nlohmann::json> analytics();

    // Index of the first console line at or after `from` that contains `part`, or -1.
    int lineIndex(const std::string& part, int from = 0) const;
    int countLines(const std::string& part) const;
    std::vector<std::string> linesWith(const std::string& part) const;

    // An assets folder that shares library/, art/ and sound/ with the real one and has its own
    // data/ (the shipped files copied); tests then change or remove its files.
    std::string makeOwnAssets();
    std::string ownData(const std::string& name) const { return m_tmp.path("assets/data/" + name); }
    // (Re)boots on own assets whose only episode holds `ids`, waits for the home screen and starts
    // that episode (its budget is the first-run one, 51 taps).
    void playLevels(const std::vector<std::string>& ids, Binder extra = {});

    std::string assetsDir;
    std::string dataDir;
    std::uint64_t seed = 7;  // the runtime's random numbers, from the next boot
    FixturePlatform platform;
    std::vector<std::string> console;

private:
    std::unique_ptr<runtime::Runtime> m_rt;
};

// The level ids of the shipped episodes.xml, in file order per episode.
std::vector<std::vector<std::string>> shippedLevels();

// A tiny level scene: a full-stage picture that records each tap and, as a found sequence does,
// removes its handler, meows and asks for the next level.
class FixtureScene : public runtime::MovieClip {
public:
    FixtureScene();
    static std::vector<std::string>& log();
    // Binds the scene to `ids` (replacing whatever class they had).
    static void bindTo(runtime::Library& lib, const std::vector<std::string>& ids);
    static void bindToShippedLevels(runtime::Library& lib);

private:
    void onTap(runtime::Event&);
};

}  // namespace testsupport
