#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// The title screen: Play (episode menu), Store, a Facebook share, the maker's page and About.
class HomeScreen : public Scene {
public:
    HomeScreen();

private:
    void init() override;
    void onPlay(runtime::Event&);
    void onStore(runtime::Event&);
    void onShare(runtime::Event&);
    void onLike(runtime::Event&);
    void onAbout(runtime::Event&);
    void onDialog(runtime::Event&);
    void onRemoved(runtime::Event&);
    void removeListeners();
    // A tap or key while the title's intro plays jumps it to its end.
    void onInputDuringIntro(runtime::Event&);
    void stopWaitingOnIntro();

    runtime::MovieClip* m_title = nullptr;
    runtime::DisplayObject* m_share = nullptr;
    runtime::DisplayObject* m_like = nullptr;
    runtime::DisplayObject* m_about = nullptr;
};

}  // namespace lurkpaw
