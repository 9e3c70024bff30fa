/*
 * Builds the episode menu from the loaded episode data, or shows a notice when there is none. Each
 * episode adds one icon and one lock value to two parallel lists, which are handed to a
 * HorizontalFullscreenMenu. Its click event comes back here, and the item then current decides
 * which episode starts.
 */
#include "game/screens/MenuScreen.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/data/Values.h"
#include "game/ui/HorizontalFullscreenMenu.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
// Comma-separated names for the debug output, with no comma before the first; an empty list gives
// an empty string.
std::string listText(const std::vector<ScreenKind>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ",";
        s += v[i].name;
    }
    return s;
}
std::string listText(const std::vector<double>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ",";
        s += numberText(v[i]);
    }
    return s;
}

// Without the episode file there is nothing to choose; the player should be told, not shown
// an empty screen (its home button and the back key still lead home).
std::shared_ptr<runtime::TextField> noEpisodesNotice() {
    auto t = runtime::make<runtime::TextField>();
    runtime::TextStyle st;
    st.size = 26;
    st.bold = true;
    st.width = 640;
    st.height = 120;
    st.wordWrap = true;
    st.align = runtime::TextAlign::Center;
    st.color = 0x3b2a20;
    t->setStyle(st);
    t->setText("The episodes could not be loaded.\nPlease restart the game.");
    t->name = "noEpisodes";
    // With a width of 640 this centres the box on x = 400 (80 + 640 / 2).
    t->x = 80;
    t->y = 190;
    return t;
}
}  // namespace

MenuScreen::MenuScreen() : Scene("MenuScreen") {}

void MenuScreen::init() {
    auto& game = GameSingleton::getInstance();
    game.trackPage("Menu");
    m_home = getChildByName("home_btn");
    // Attached before the episode data is checked, so the button also works when init returns
    // early with the notice.
    if (m_home) m_home->addEventListener(runtime::MouseEvent::CLICK, this, &MenuScreen::onHome);
    const auto* episodes = game.getEpisodeData();
    if (!episodes) {
        m_debug.show("no episode data: the episode file was not loaded");
        addChild(noEpisodesNotice());
        // m_menu stays null on this path, which is why removeListeners tests it.
        return;
    }
    for (auto& ep : *episodes) {
        _episode_linkages.push_back(ep.icon);
        // A missing budget becomes NaN, and NaN > 0 is false, so it locks the episode just as 0
        // does. A budget of 30 with at least one level gives 0 (open); the same budget with no
        // levels gives 1 (locked).
        double taps = ep.taps ? *ep.taps : std::nan("");
        // An episode none of whose levels can be played is never offered.
        _episode_lock.push_back(taps > 0 && !ep.levels.empty() ? 0 : 1);
    }
    m_debug.show("_episode_linkages: " + listText(_episode_linkages));
    m_debug.show("_episode_lock: " + listText(_episode_lock));
    m_menu = runtime::make<HorizontalFullscreenMenu>();
    m_menu->name = "menu";
    m_menu->MENU_ITEMS_ARR = _episode_linkages;
    m_menu->MENU_LOCK_ARR = _episode_lock;
    m_menu->MENU_ITEM_REST_X = 327;
    m_menu->MENU_ITEM_REST_Y = 222;
    // Entry lies 800 to the right of the rest position (1127 - 327) at the same height, so the two
    // differ only horizontally.
    m_menu->MENU_ITEM_ENTRY_X = 1127;
    m_menu->MENU_ITEM_ENTRY_Y = 222;
    m_menu->addEventListener(HorizontalFullscreenMenu::MENU_CLICK, this, &MenuScreen::onMenuClick);
    // Added last, once its lists, positions and listener are in place.
    addChild(m_menu);
}

void MenuScreen::removeListeners() {
    if (m_menu)
        m_menu->removeEventListener(HorizontalFullscreenMenu::MENU_CLICK, this, &MenuScreen::onMenuClick);
    if (m_home) m_home->removeEventListener(runtime::MouseEvent::CLICK, this, &MenuScreen::onHome);
}

void MenuScreen::onMenuClick(runtime::Event&) {
    removeListeners();
    // Detaching the listeners leaves m_menu itself alive, so its current item can still be read
    // here.
    GameSingleton::getInstance().startFromEpisode(m_menu->_currentItem);
}

void MenuScreen::onHome(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::HomeScreen);
}

}  // namespace lurkpaw
