/*
 * Drives a whole runtime from the shared fixture on a virtual clock, which moves only when a test
 * calls step() or advance(ms). The fixture's library runs at 40 frames a second, so each step is
 * 25 ms and expected counts follow by division. The tests pin down the order of work inside a
 * step, how uneven stretches of time turn into steps, and how a held subtree falls behind the
 * clock. Others check which sound paths reach the audio device and which colours the headless
 * drawing yields.
 */
#include "runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/io/FileLoader.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using Log = std::vector<std::string>;
using RuntimeTest = testsupport::RuntimeFixture;

// A library's sound, like its art, is a file inside the assets folder: one that climbs out of it
// or is absolute is refused with a message and never opened.
TEST_F(RuntimeTest, SoundPathsStayInsideTheAssetsFolder) {
    // The absolute path names a file that exists, so its refusal cannot come from a missing file.
    const std::string elsewhere = dataPath("elsewhere.ogg");
    std::ofstream(elsewhere) << "not a sound, but a file";
    library().loadText(
        "<library><sound name=\"Up\" src=\"../fixtures/library/basic.xml\"/><sound name=\"Abs\" src=\"" +
            elsewhere + "\"/><sound name=\"Beep2\" src=\"sound/beep.ogg\"/></library>",
        "sounds.xml");
    // Drops whatever loading the library printed, so the count of two below covers the lookups
    // alone.
    console.clear();
    EXPECT_EQ(rt().soundId("Up"), -1);
    EXPECT_EQ(rt().soundId("Abs"), -1);
    EXPECT_EQ(consoleWith("sound paths stay inside the assets folder").size(), 2u);
    for (const auto& line : platform.audio().log()) EXPECT_EQ(line.find("load "), line.npos) << line;
    // Has to come after the loop, because this lookup adds the very kind of "load " line the loop
    // forbids.
    rt().soundId("Beep2");
    EXPECT_EQ(platform.audio().log().back(), "load beep.ogg") << "a plain path is opened";
}

TEST_F(RuntimeTest, AStepRunsLoadsTimersTweensFramesThenEnterFrame) {
    auto track = clip("Track");
    stage().addChild(track);
    // This step passes before anything is registered; the script on frame 2 is then expected to
    // run in the track's second step, together with the other four.
    rt().step();
    Log log;
    auto loader = make<FileLoader>();
    loader->addListener(Event::COMPLETE, [&](Event&) { log.push_back("load"); });
    loader->load("hello.txt");
    // A delay of 0, like the tween's duration of 0 below, falls due in the very next step.
    rt().setTimeout(0, [&] { log.push_back("timer"); });
    TweenVars vars;
    vars.to = {{TweenProp::X, 10}};
    vars.onComplete = [&] { log.push_back("tween"); };
    rt().tween(make<Sprite>(), 0, vars);
    track->addFrameScript(2, [&] { log.push_back("frame script"); });
    track->addListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });

    rt().step();
    EXPECT_EQ(log, (Log{"load", "timer", "tween", "frame script", "enterFrame"}));
}

TEST_F(RuntimeTest, EnterFrameReachesEveryDisplayedListenerOncePerStep) {
    auto main = showMain();
    auto offStage = make<Sprite>();
    int atStage = 0, atDoor = 0, atOff = 0;
    stage().addListener(Event::ENTER_FRAME, [&](Event&) { ++atStage; });
    main->getChildByName("door")->addListener(Event::ENTER_FRAME, [&](Event&) { ++atDoor; });
    offStage->addListener(Event::ENTER_FRAME, [&](Event&) { ++atOff; });
    // 100 ms hold four steps of 25 ms, hence four events for each displayed listener.
    rt().advance(100);
    EXPECT_EQ(atStage, 4);
    EXPECT_EQ(atDoor, 4);
    EXPECT_EQ(atOff, 0);
}

// One row of the table: the calls are made in order on a fresh runtime, then the totals are
// compared. With {10, 10, 10} the sum is 30 ms, which gives one step, carries 5 ms and leaves 20
// ms to the next.
struct AdvanceCase {
    const char* name;
    std::vector<double> calls;
    std::uint64_t steps;
    double toNextStep;  // what the window sleeps for when nothing changes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// failures then show the case's name.
void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.name;
}

class Advance : public testsupport::RuntimeFixture, public testing::WithParamInterface<AdvanceCase> {};

TEST_P(Advance, RunsTheStepsThatTheTimeHoldsAndKnowsWhenTheNextIsDue) {
    ASSERT_DOUBLE_EQ(rt().frameMs(), 25);  // the library's 40 frames per second
    for (double ms : GetParam().calls) rt().advance(ms);
    EXPECT_EQ(rt().stepCount(), GetParam().steps);
    // The clock moves in whole frames: after 24.9 ms it still reads 0, and the rest shows only in
    // msToNextStep().
    EXPECT_DOUBLE_EQ(rt().now(), 25.0 * GetParam().steps);
    // A tolerance is needed because sums such as sixty times 1000/60 are not exact in floating
    // point.
    EXPECT_NEAR(rt().msToNextStep(), GetParam().toNextStep, 1e-6);
}

// In the longest case 3600010 ms give 144000 steps and leave 10 ms, which the following 15 ms
// complete to one more. Negative and NaN times add nothing, so 24 ms after them leave 1 ms to go.
INSTANTIATE_TEST_SUITE_P(
    Runtime, Advance,
    testing::Values(AdvanceCase{"Nothing", {0}, 0, 25}, AdvanceCase{"LessThanAFrame", {24.9}, 0, 0.1},
                    AdvanceCase{"OneFrame", {25}, 1, 25}, AdvanceCase{"CarriesTheRest", {10, 10, 10}, 1, 20},
                    AdvanceCase{"RestMakesAFrame", {99, 1}, 4, 25}, AdvanceCase{"ASecond", {1000}, 40, 25},
                    // A 60 Hz display for a second: rounding must not lose a step.
                    AdvanceCase{"SixtyHertz", std::vector<double>(60, 1000.0 / 60), 40, 25},
                    AdvanceCase{"NoTimeForNonsense", {-25, std::nan(""), 24}, 0, 1},
                    // A long wait steps exactly its frames, and the rest still carries.
                    AdvanceCase{"AnHourAndABit", {3600000 + 10, 15}, 144001, 25}),
    [](const auto& info) { return std::string(info.param.name); });

struct Pixel {
    int x, y;
    std::uint32_t rgb;
};

// Colours of the fixture's art: background, ground, ring stroke, box fill.
constexpr std::uint32_t kBackground = 0xf4e3c1, kGround = 0xe8c27a, kRing = 0xe8573c, kBox = 0x2f8fd8;

::testing::AssertionResult colourIs(const Image& img, Pixel p) {
    // Pixels are four bytes each, row after row without padding: in an image 800 wide, (10, 10)
    // starts at byte (10 * 800 + 10) * 4 = 32040. The point must lie inside the image.
    const std::uint8_t* px = &img.pixels[(static_cast<size_t>(p.y) * img.width + p.x) * 4];
    int want[3] = {int(p.rgb >> 16 & 0xff), int(p.rgb >> 8 & 0xff), int(p.rgb & 0xff)};
    // Each channel may differ by up to 3, but alpha must be exactly 255.
    for (int i = 0; i < 3; ++i)
        if (std::abs(px[i] - want[i]) > 3 || px[3] != 255)
            return ::testing::AssertionFailure()
                   << "at " << p.x << "," << p.y << ": rgba " << int(px[0]) << "," << int(px[1]) << ","
                   << int(px[2]) << "," << int(px[3]);
    return ::testing::AssertionSuccess();
}

TEST_F(RuntimeTest, TheHeadlessDrawingIsTheStageAtScaleOne) {
    auto main = showMain();
    Image img = platform.draw(rt(), 1);
    // These stop the test on a wrong size, since the lookups below index by it.
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 480);
    for (Pixel p : {Pixel{10, 10, kBackground}, Pixel{790, 470, kGround}, Pixel{150, 105, kRing},
                    Pixel{150, 150, kBackground},  // the ring's empty middle
                    Pixel{430, 220, kBox}})
        EXPECT_TRUE(colourIs(img, p));

    // Hidden objects are not drawn, and neither are their children.
    main->getChildByName("door")->visible = false;
    main->getChildByName("ring")->visible = false;
    img = platform.draw(rt(), 1);
    EXPECT_TRUE(colourIs(img, {430, 220, kBackground}));
    EXPECT_TRUE(colourIs(img, {150, 105, kBackground}));
}

// An overlay holds the time of what lies under it: nothing there moves, fires or ticks while the
// overlay is up, and afterwards everything goes on from where it stood; the rest keeps its time.
TEST_F(RuntimeTest, HeldTimeStandsStillUnderItsHolderAndGoesOnWhereItStood) {
    auto level = make<Sprite>();
    stage().addChild(level);
    auto track = clip("Track");
    level->addChild(track);
    auto piece = make<Sprite>();
    level->addChild(piece);
    int levelTicks = 0, stageTicks = 0;
    level->addListener(Event::ENTER_FRAME, [&](Event&) { ++levelTicks; });
    stage().addListener(Event::ENTER_FRAME, [&](Event&) { ++stageTicks; });
    TweenVars slide;
    slide.to = {{TweenProp::X, 100}};
    rt().tween(piece, 1000, slide);
    Log fired;
    // Passing piece as the last argument ties this timer to the piece's time, so it is held along
    // with it; the next timer has no owner and keeps running.
    rt().setTimeout(
        500, [&] { fired.push_back("owned at " + std::to_string(rt().now())); }, piece);
    rt().setTimeout(500, [&] { fired.push_back("game's at " + std::to_string(rt().now())); });
    rt().advance(100);
    const int frame = track->currentFrame();
    const double x = piece->x;
    // Had the tween not moved yet, finding x unchanged later would prove nothing.
    ASSERT_GT(x, 0);

    auto card = make<Sprite>();
    stage().addChild(card);
    rt().holdTime(level, card);
    EXPECT_TRUE(rt().timeHeld(piece.get()));
    EXPECT_FALSE(rt().timeHeld(card.get()));
    // Counts from here cover only the held stretch: 2000 ms / 25 ms = 80 steps.
    levelTicks = stageTicks = 0;
    rt().advance(2000);
    EXPECT_EQ(track->currentFrame(), frame);
    EXPECT_EQ(piece->x, x);
    EXPECT_EQ(levelTicks, 0);
    EXPECT_EQ(stageTicks, 80) << "the rest of the stage keeps its time";
    EXPECT_EQ(fired, (Log{"game's at 500.000000"}));

    // Taking the holder off the stage is enough to end the hold; no separate release is called.
    stage().removeChild(card.get());
    EXPECT_FALSE(rt().timeHeld(piece.get()));
    rt().advance(100);
    EXPECT_EQ(track->currentFrame(), frame + 4);
    EXPECT_DOUBLE_EQ(piece->x, 20) << "the tween goes on from its 100th ms";
    EXPECT_GT(levelTicks, 0);
    // The owned timer has used 200 of its 500 ms when the clock reads 2200, so it fires 300 ms
    // later, at 2500: its delay plus the 2000 ms held.
    rt().advance(400);
    EXPECT_EQ(fired, (Log{"game's at 500.000000", "owned at 2500.000000"})) << "500 ms of its own time";
}

}  // namespace
}  // namespace runtime
