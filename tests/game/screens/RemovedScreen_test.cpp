#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/core/Debug.h"
#include "game/services/Services.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::GameSingleton;
namespace screens = lurkpaw::screens;

class RemovedScreenTest;

// One kind of screen: how it is shown and set going (a share asked for, buttons made live),
// and where the test then finds it.
struct RemovedCase {
    const char* name;
    void (*show)(RemovedScreenTest&);
};

void PrintTo(const RemovedCase& c, std::ostream* os) {
    *os << c.name;
}

// Every kind of screen, shown and set going, then dropped as the back key drops it: the screen
// host replaces it without telling it. Afterwards nothing outside it calls it: the controller,
// the stage, the extensions and the debug hub hold no handler of it or of anything in it; a
// dialog that ends, or an advert that arrives, later moves nothing and rewards nothing; its
// delays do not fire; and once the test lets go of it, it is freed.
class RemovedScreenTest : public testsupport::GameFixture, public testing::WithParamInterface<RemovedCase> {
public:
    using GameFixture::advance;
    using GameFixture::game;
    using GameFixture::main;
    using GameFixture::screenClass;
    using GameFixture::tapOn;

    void SetUp() override {
        lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Simulated});
        boot(testsupport::FixtureScene::bindToShippedLevels);
    }

    void home() { advance(5100); }
    void level() {
        home();
        game().startFromEpisode(0);
        advance(500);
    }
    void showScreen(const lurkpaw::ScreenKind& kind, double ms) {
        level();
        game().handleHUD();  // the game ends before a level hands over to a screen, as in play
        game().changeScreenTo(kind);
        advance(ms);
    }
    void tapPart(const std::string& path) {
        auto* s = static_cast<runtime::MovieClip*>(watched ? watched.get() : screen());
        ASSERT_TRUE(tapReachable(*s->child(path))) << path;
    }
    // The screen under test, when it is not the one the host shows (the pause overlay).
    std::shared_ptr<runtime::DisplayObject> watched;
};

void collect(const std::shared_ptr<runtime::DisplayObject>& o,
             std::vector<std::shared_ptr<runtime::DisplayObject>>& out) {
    out.push_back(o);
    if (auto* c = dynamic_cast<runtime::DisplayObjectContainer*>(o.get()))
        for (auto& child : c->children()) collect(child, out);
}

TEST_P(RemovedScreenTest, ARemovedScreenHearsNothing) {
    GetParam().show(*this);
    if (!watched) watched = std::static_pointer_cast<runtime::DisplayObject>(screen()->shared_from_this());
    std::vector<std::shared_ptr<runtime::DisplayObject>> parts;
    collect(watched, parts);

    if (watched.get() == screen() && screenClass() == "HomeScreen")
        game().changeScreenTo(screens::MenuScreen);  // the back key here asks to leave the game
    else
        back();
    ASSERT_FALSE(watched->stage()) << "still shown";
    const std::string shownAfter = screenClass();

    std::vector<runtime::EventDispatcher*> outside = {&game(), &rt().stage(), &game().facebook(),
                                                      &game().adverts(),
                                                      &lurkpaw::DebugSingleton::getInstance()};
    for (auto* source : outside)
        for (auto& p : parts)
            EXPECT_FALSE(source->hasListenersOf(p.get()))
                << p->name << " (" << p->className() << ") is still heard from outside";

    // What a screen left behind would answer: a dialog that ends (the one asked for, and one
    // more), the sound switched, an advert received, time passing.
    const auto budgets = storedKeyValue()["ep_taps"];
    const double taps = game().clickCount;
    game().dispatchEvent(GameSingleton::DIALOG_SUCCESS);
    game().dispatchEvent(GameSingleton::DIALOG_FAIL);
    game().dispatchEvent(GameSingleton::SOUND_CHANGED);
    game().adverts().dispatchEvent(lurkpaw::AdvertExtension::RECEIVED);
    game().facebook().dispatchEvent(lurkpaw::FacebookExtension::DIALOG_FINISHED);
    advance(60000);
    EXPECT_EQ(screenClass(), shownAfter);
    EXPECT_EQ(storedKeyValue()["ep_taps"], budgets) << "a reward from a screen the player has left";
    EXPECT_EQ(game().clickCount, taps);

    std::vector<std::weak_ptr<runtime::DisplayObject>> gone(parts.begin(), parts.end());
    parts.clear();
    watched.reset();
    advance(100);
    for (auto& w : gone)  // the screen first, then what is in it
        if (auto p = w.lock()) {
            ADD_FAILURE() << p->name << " (" << p->className() << ") is still held";
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, RemovedScreenTest,
    testing::Values(
        RemovedCase{"TARNLoader", [](RemovedScreenTest& t) { t.advance(100); }},
        RemovedCase{"HomeScreen",
                    [](RemovedScreenTest& t) {
                        t.home();
                        t.tapPart("fb_share");
                    }},
        // The title landed: its buttons are live.
        RemovedCase{"Intro",
                    [](RemovedScreenTest& t) {
                        t.home();
                        t.advance(8200);
                        t.tapPart("fb_share");
                    }},
        RemovedCase{"MenuScreen", [](RemovedScreenTest& t) { t.showScreen(screens::MenuScreen, 1000); }},
        RemovedCase{"GamePause",
                    [](RemovedScreenTest& t) {
                        t.level();
                        t.tapOn(*t.main().clicks());
                        auto& top = t.main().children().back();
                        ASSERT_EQ(top->className(), "GamePause");
                        t.watched = top;
                        t.advance(1000);
                    }},
        RemovedCase{"GameOver",
                    [](RemovedScreenTest& t) {
                        t.level();
                        t.game().noTapsLeft();
                        t.advance(2500);
                        ASSERT_EQ(t.screenClass(), "GameOver");
                        t.tapPart("sharecontinue_btn");
                    }},
        RemovedCase{"EpisodeComplete",
                    [](RemovedScreenTest& t) { t.showScreen(screens::EpisodeComplete, 100); }},
        // Its continue clip at its last frame: the buttons are live.
        RemovedCase{"EpisodeContinue",
                    [](RemovedScreenTest& t) { t.showScreen(screens::EpisodeComplete, 3000); }},
        RemovedCase{"EndScreen", [](RemovedScreenTest& t) { t.showScreen(screens::EndScreen, 100); }},
        RemovedCase{"EndScreenNew",
                    [](RemovedScreenTest& t) {
                        t.showScreen(screens::EndScreen, 3000);
                        t.tapPart("endScreen.share_btn");
                    }},
        RemovedCase{"StoreScreen",
                    [](RemovedScreenTest& t) {
                        t.showScreen(screens::StoreScreen, 500);
                        t.tapPart("share_btn");
                    }},
        RemovedCase{"CatNDogRain",
                    [](RemovedScreenTest& t) {
                        t.showScreen(screens::CatNDogRain, 500);
                        t.tapPart("gameInstructions.startBtn");
                        t.advance(1500);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
