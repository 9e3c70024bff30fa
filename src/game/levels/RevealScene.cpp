#include "game/levels/RevealScene.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
using Trigger = RevealDef::Trigger;
using Before = RevealDef::Before;
using OnFound = RevealDef::OnFound;
}  // namespace

const std::vector<RevealDef>& RevealScene::table() {
    static const std::vector<RevealDef> defs = {
        {.id = "Level4",
         .trigger = "birdBtn",
         .clip = "level4",
         .catButton = "kittyBtn",
         .onTrigger = Trigger::StaysArmed,
         .before = Before::HiddenArmed,
         .onFound = OnFound::Show,
         .foundEvent = "catFound"},
        {.id = "Level13",
         .trigger = "bottelBtn",
         .clip = "level",
         .catButton = "kittyBtn",
         .onTrigger = Trigger::Released,
         .before = Before::VisibleUnarmed,
         .onFound = OnFound::Arm},
        {.id = "Level14",
         .trigger = "frameBtn",
         .clip = "level",
         .catButton = "",
         .onTrigger = Trigger::Resume,
         .before = Before::Unarmed,
         .onFound = OnFound::EndAfterDelay},
        {.id = "Level16",
         .trigger = "hornBtn",
         .clip = "level",
         .catButton = "level.kittyBtn",
         .onTrigger = Trigger::OnlyOnFrame1,
         .before = Before::Unarmed,
         .onFound = OnFound::Arm,
         .hidesAgain = true},
        {.id = "Level23",
         .trigger = "radioBtn",
         .clip = "level",
         .catButton = "level.kittyBtn",
         .onTrigger = Trigger::Released,
         .before = Before::Unarmed,
         .onFound = OnFound::Arm,
         .hidesAgain = true},
    };
    return defs;
}

RevealScene::RevealScene(const RevealDef& def) : LevelScene(def.id), m_def(def) {}

void RevealScene::init() {
    m_clip = child<runtime::MovieClip>(m_def.clip);
    m_trigger = child(m_def.trigger);
    if (*m_def.catButton) m_cat = child(m_def.catButton);
    if (m_trigger) m_trigger->addEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
    if (m_clip) {
        m_clip->addEventListener(m_def.foundEvent, this, &RevealScene::onFound);
        if (m_def.hidesAgain) m_clip->addEventListener("kittyLost", this, &RevealScene::onLost);
    }
    if (m_cat && m_def.before == Before::HiddenArmed) {
        m_cat->visible = false;
        arm(true);
    }
}

void RevealScene::arm(bool on) {
    if (!m_cat) return;
    if (on)
        m_cat->addEventListener(MouseEvent::CLICK, this, &RevealScene::onCat);
    else
        m_cat->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onCat);
}

void RevealScene::onTrigger(runtime::Event&) {
    if (!m_clip) return;
    switch (m_def.onTrigger) {
        case Trigger::Released:
            m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
            m_clip->gotoAndPlay(m_def.startFrame);
            break;
        case Trigger::StaysArmed:
            m_clip->gotoAndPlay(m_def.startFrame);
            break;
        case Trigger::OnlyOnFrame1:
            if (m_clip->currentFrame() == 1) m_clip->gotoAndPlay(m_def.startFrame);
            break;
        case Trigger::Resume:
            m_clip->play();
            break;
    }
}

void RevealScene::onFound(runtime::Event&) {
    switch (m_def.onFound) {
        case OnFound::Show:
            if (m_cat) m_cat->visible = true;
            break;
        case OnFound::Arm:
            arm(true);
            break;
        case OnFound::EndAfterDelay:
            m_endDelay = after(600, [this] {
                if (m_trigger)
                    m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
                if (m_clip) m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
                m_endDelay.cancel();
                removeDispObj();
                changeLevel();
            });
            break;
    }
}

void RevealScene::onLost(runtime::Event&) {
    arm(false);
    if (m_trigger) m_trigger->addEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
}

void RevealScene::onCat(runtime::Event&) {
    end();
}

void RevealScene::end() {
    arm(false);
    if (m_trigger) m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
    if (m_clip) {
        m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
        m_clip->removeEventListener("kittyLost", this, &RevealScene::onLost);
    }
    removeDispObj();
    changeLevel();
}

}  // namespace lurkpaw
