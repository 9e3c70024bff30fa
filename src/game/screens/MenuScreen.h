#pragma once

#include <vector>

#include "game/app/Debug.h"
#include "game/app/ScreenKind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

class HorizontalFullscreenMenu;

// The episode menu: one icon per episode, locked unless the episode has a positive budget;
// choosing the icon on show starts that episode. Its home button leads home, as the back key does.
class MenuScreen : public runtime::MovieClip {
public:
    MenuScreen();
    HorizontalFullscreenMenu* menu() const { return m_menu.get(); }

    std::vector<ScreenKind> _episode_linkages;
    std::vector<double> _episode_lock;

private:
    void onMenuClick(runtime::Event&);
    void onHome(runtime::Event&);
    void removeListeners();
    std::shared_ptr<HorizontalFullscreenMenu> m_menu;
    runtime::DisplayObject* m_home = nullptr;
    Debug m_debug{"MenuScreen", true};
};

}  // namespace lurkpaw
