#include "game/ui/SoundButton.h"

#include "game/app/GameSingleton.h"

namespace lurkpaw {

SoundButton::SoundButton(const runtime::Symbol& symbol) : Scene(symbol) {
    gotoAndStop(1);
}

void SoundButton::init() {
    show();
    addEventListener(runtime::MouseEvent::CLICK, this, &SoundButton::onTap);
    listenTo(GameSingleton::getInstance(), GameSingleton::SOUND_CHANGED, &SoundButton::onChanged);
}

void SoundButton::show() {
    gotoAndStop(GameSingleton::getInstance().soundOn() ? 1 : 2);
}

// A tap on the speaker is the player's, not the level's: it stops here, like the menu's arrows.
void SoundButton::onTap(runtime::Event& e) {
    e.stopImmediatePropagation();
    e.preventDefault();
    auto& game = GameSingleton::getInstance();
    game.setSoundOn(!game.soundOn());
}

void SoundButton::onChanged(runtime::Event&) {
    show();
}

}  // namespace lurkpaw
