#include "game/ui/SoundButton.h"

#include "game/app/GameSingleton.h"

namespace lurkpaw {

SoundButton::SoundButton(const runtime::Symbol& symbol) : Scene(symbol) {
    gotoAndStop(1);
}

void SoundButton::init() {
    show();
    addEventListener(runtime::MouseEvent::CLICK, this, &SoundButton::onTap);
    GameSingleton::getInstance().addEventListener(GameSingleton::SOUND_CHANGED, this,
                                                  &SoundButton::onChanged);
}

// The controller would otherwise keep a speaker that has left the display.
void SoundButton::removed() {
    if (GameSingleton::exists())
        GameSingleton::getInstance().removeEventListener(GameSingleton::SOUND_CHANGED, this,
                                                         &SoundButton::onChanged);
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
