#include "app/GameSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/app/Main.h"
#include "platform/common/TempDir.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"

namespace app {
namespace {

// What every back end gets from a session: the game booted on the runtime (its root clip on
// the stage, in the foreground), and at its end the stores written.
TEST(GameSessionTest, BootsTheGameAndWritesTheStoresAtTheEnd) {
    runtime::Console::setSink([](const std::string&) {});
    TempDir tmp;
    platform::HeadlessPlatform platform;
    {
        GameSession game(platform, {LURKPAW_ASSETS_DIR, tmp.path("data"), 1});
        auto& rt = game.runtime();
        ASSERT_EQ(rt.stage().numChildren(), 1);
        EXPECT_NE(dynamic_cast<lurkpaw::Main*>(rt.stage().getChildAt(0)), nullptr);
        rt.advance(1000);
        rt.store("probe")->data()["kept"] = true;
    }
    std::ifstream in(tmp.path("data/probe.json"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"kept\":true"), std::string::npos) << text.str();
    runtime::Console::setSink({});
}

}  // namespace
}  // namespace app
