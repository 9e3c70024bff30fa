#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The title screen: Play (episode menu), Store, a Facebook share and the maker's page.
class HomeScreen : public runtime::MovieClip {
public:
    HomeScreen();

private:
    void onPlay(runtime::Event&);
    void onStore(runtime::Event&);
    void onShare(runtime::Event&);
    void onLike(runtime::Event&);
    void onDialog(runtime::Event&);
    void onRemoved(runtime::Event&);
    void removeListeners();

    runtime::MovieClip* m_title = nullptr;
    runtime::DisplayObject* m_share = nullptr;
    runtime::DisplayObject* m_like = nullptr;
};

}  // namespace lurkpaw
