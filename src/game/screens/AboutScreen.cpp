/*
 * Fills in the version and save-location texts when the scene is set up, and returns to the home
 * screen when its one button is tapped.
 */
#include "game/screens/AboutScreen.h"

#include "game/app/GameSingleton.h"
#include "game/app/Version.h"
#include "game/core/Listen.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
const ChildHandler<AboutScreen> aboutButtons[] = {{"home_btn", &AboutScreen::onHome}};
}  // namespace

AboutScreen::AboutScreen() : Scene("AboutScreen") {}

void AboutScreen::init() {
    listenChildren(*this, this, runtime::MouseEvent::CLICK, aboutButtons, true);
    auto& rt = runtime::Runtime::current();
    if (auto* t = child<runtime::TextField>("version")) t->setText(std::string("Version ") + kVersion);
    // Either text is filled in only if the layout has it, so a missing field is skipped; a null
    // store pointer means there is no path to show.
    if (auto* t = child<runtime::TextField>("store_path")) {
        auto* store = rt.firstStore();  // the progress, opened first by the controller
        t->setText(store ? rt.platform().whereKept(store->path()) : "nowhere: this run cannot save");
    }
}

void AboutScreen::onHome(runtime::Event&) {
    // Same table as in init, with false to detach.
    listenChildren(*this, this, runtime::MouseEvent::CLICK, aboutButtons, false);
    GameSingleton::getInstance().changeScreenTo(screens::HomeScreen);
}

}  // namespace lurkpaw
