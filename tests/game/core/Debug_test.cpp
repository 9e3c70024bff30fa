/*
 * Covers the debug logger with its relay and window, and the random integer helper, on a headless
 * runtime. A line from a logger that is on goes to the console sink and then, through the
 * singleton's NEW_DEBUG event, to listeners such as the fixture and the debug window.
 */
#include "game/core/Debug.h"

#include <gtest/gtest.h>

#include <map>

#include "game/core/RandomNumber.h"
#include "platform/common/TempDir.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace {

using lurkpaw::Debug;
using lurkpaw::DebugSingleton;
using lurkpaw::RandomNumber;

class DebugTest : public ::testing::Test {
protected:
    DebugTest() : rt(platform, runtime::RuntimeOptions{"", dir.path("data"), 3}) {
        runtime::Console::setSink([this](const std::string& l) { console.push_back(l); });
        // The text is read from the singleton, which keeps just the latest line, so it must be
        // copied during the event.
        DebugSingleton::getInstance().addListener(DebugSingleton::NEW_DEBUG, [this](runtime::Event&) {
            relayed.push_back(DebugSingleton::getInstance()._debugString);
        });
    }
    // The sink captures this and would outlive the fixture, so it is replaced before the vectors
    // it fills are destroyed.
    ~DebugTest() override {
        DebugSingleton::resetForTests();
        runtime::Console::setSink({});
    }
    // Members are built in declaration order: rt takes the platform and the directory's path, so
    // both must stay above it.
    TempDir dir;
    platform::HeadlessPlatform platform;
    runtime::Runtime rt;
    std::vector<std::string> console, relayed;
};

TEST_F(DebugTest, ALoggerCreatedOffPrintsAndRelaysNothing) {
    Debug("ContentLoader").show("loading");
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(relayed.empty());
}

TEST_F(DebugTest, ALoggerOnPrintsThenRelaysTheSameLine) {
    Debug purr("purr", true);
    purr.show("game begins");
    purr.show("");
    EXPECT_EQ(console, (std::vector<std::string>{"purr: game begins", "purr: "}));
    EXPECT_EQ(relayed, console);
    EXPECT_EQ(DebugSingleton::getInstance()._debugString, "purr: ");
}

TEST_F(DebugTest, TheDebugWindowAppendsRelayedLinesAndTheSquareTogglesIt) {
    auto window = runtime::make<lurkpaw::DebugWindow>(runtime::Rect{100, 100, 300, 200});
    rt.stage().addChild(window);
    Debug("LSD", true).show("one");
    Debug("LSD", true).show("two");
    ASSERT_NE(window->textArea(), nullptr);
    EXPECT_EQ(window->textArea()->text(), "LSD: one\nLSD: two\n");
    auto off = runtime::make<lurkpaw::DebugWindow>(runtime::Rect{0, 0, 10, 10}, false);
    EXPECT_EQ(off->textArea(), nullptr);
    EXPECT_EQ(off->numChildren(), 0);
}

TEST_F(DebugTest, RandomIntegersStayInTheirInclusiveRange) {
    std::map<int, int> counts;
    for (int i = 0; i < 6000; ++i) ++counts[RandomNumber::randomNumWithin(0, 5)];
    // Six distinct keys with 0 lowest and 5 highest mean that each value came up, both bounds
    // included.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 5);
    // 6000 draws over six values average 1000 each; the standard deviation is about 29, so 150
    // leaves roughly five of them.
    for (auto& [v, n] : counts) EXPECT_NEAR(n, 1000, 150) << v;

    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomNumber::randomNumWithin(3, 3), 3);
    for (int i = 0; i < 50; ++i) {
        int v = RandomNumber::randomNumWithin(-2, 1);
        EXPECT_TRUE(v >= -2 && v <= 1) << v;
    }
}

TEST_F(DebugTest, AnInstanceDrawsBetweenItsRememberedBounds) {
    RandomNumber r;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.random(), 0) << "before any randomRange: 0 to 0";
    // Draws once and also stores the bounds that random() uses from here on.
    int first = r.randomRange(10, 12);
    EXPECT_TRUE(first >= 10 && first <= 12);
    for (int i = 0; i < 50; ++i) {
        int v = r.random();
        EXPECT_TRUE(v >= 10 && v <= 12) << v;
    }
}

}  // namespace
