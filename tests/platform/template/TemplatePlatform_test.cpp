#include "platform/template/TemplatePlatform.h"

#include <gtest/gtest.h>

#include "platform/common/TempDir.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace platform {
namespace {

// The skeleton a new back end starts from runs the runtime as it stands: it reads the library,
// draws only changed frames into its output, and takes the pointer and keys through the front end.
TEST(TemplatePlatformTest, RunsTheRuntimeAsItStands) {
    runtime::Console::setSink([](const std::string&) {});
    TempDir tmp;
    TemplatePlatform platform;
    {
        runtime::Runtime rt(platform, {LURKPAW_FIXTURES_DIR, tmp.path("data"), 1});
        rt.library().loadDirectory(platform, std::string(LURKPAW_FIXTURES_DIR) + "/library");
        auto main = rt.library().create("Main");
        ASSERT_NE(main, nullptr);
        rt.stage().addChild(main);
        auto button = rt.library().create("CatButton");
        int taps = 0;
        button->addListener(runtime::MouseEvent::CLICK, [&](runtime::Event&) { ++taps; });
        rt.stage().addChild(button);

        platform.resize(1600, 1200);  // twice the stage, bars above and below
        platform.frame(rt, 25);
        EXPECT_EQ(platform.renderer().framesDrawn(), 1);
        EXPECT_GT(platform.renderer().quadsDrawn(), 0);
        platform.frame(rt, 25);
        EXPECT_EQ(platform.renderer().framesDrawn(), 1) << "nothing changed";

        const runtime::Rect b = button->getBounds(nullptr);
        const runtime::Point at =
            platform.renderer().letterbox().stageToOutput().apply({b.x + b.width / 2, b.y + b.height / 2});
        platform.pointer(rt, 0, at.x, at.y);
        platform.pointer(rt, 2, at.x, at.y);
        EXPECT_EQ(taps, 1);

        platform.key(rt, "right", false);
        EXPECT_TRUE(rt.focusRing().shown());
        platform.frame(rt, 25);
        const int drawn = platform.renderer().framesDrawn();
        platform.focus(rt, false);
        platform.focus(rt, true);
        platform.frame(rt, 25);
        EXPECT_EQ(platform.renderer().framesDrawn(), drawn + 1) << "back in front: drawn anew";
        rt.quit(0);
        EXPECT_TRUE(platform.quitRequested());
    }
    runtime::Console::setSink({});
}

}  // namespace
}  // namespace platform
