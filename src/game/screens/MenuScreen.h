#pragma once

#include <vector>

#include "game/core/Debug.h"
#include "game/core/Scene.h"
#include "game/core/ScreenKind.h"

namespace lurkpaw {

class HorizontalFullscreenMenu;

// The episode menu: one icon per episode, locked unless the episode has a positive budget;
// choosing the icon on show starts that episode; its home button leads home, as the back key
// does. Built when it is placed on the display.
class MenuScreen : public Scene {
public:
    MenuScreen();
    HorizontalFullscreenMenu* menu() const { return m_menu.get(); }

    std::vector<ScreenKind> _episode_linkages;
    std::vector<double> _episode_lock;

private:
    void init() override;
    void onMenuClick(runtime::Event&);
    void onHome(runtime::Event&);
    void removeListeners();
    std::shared_ptr<HorizontalFullscreenMenu> m_menu;
    runtime::DisplayObject* m_home = nullptr;
    Debug m_debug{"MenuScreen", true};
};

}  // namespace lurkpaw
