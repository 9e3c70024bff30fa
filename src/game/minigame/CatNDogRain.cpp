/*
 * Runs a mini-game of falling faces that are counted as they are tapped. init reads the settings,
 * builds and shuffles the faces and holds the timeline; onStart puts the faces in the holder and
 * schedules their falls on that timeline, which a pause freezes. A tap hides a face but leaves its
 * fall running, so tapped and missed faces alike reach landed, and the last landing ends the game.
 * showResult then reads the scores back from the on-screen counters and hands the new total to
 * unlockEpisodes.
 */
#include "game/minigame/CatNDogRain.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/core/Listen.h"
#include "game/data/Values.h"
#include "game/services/Settings.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;

// The limit holds for cats and dogs separately, so a rain can have up to 1000 faces.
constexpr double kMaxFaces = 500;

// A mini-game variable of episodes.xml within [lo, hi]; anything else is told and the default
// holds (a million faces, or a count no int can hold, is a damaged file).
double setting(const std::optional<std::map<std::string, std::string>>& data, const char* key, double dflt,
               double lo, double hi) {
    if (!data) return dflt;
    auto it = data->find(key);
    if (it == data->end()) return dflt;
    double v = textToNumber(it->second);
    // NaN compares false with both bounds and would pass the range check below, so it is caught
    // first, without a message.
    if (std::isnan(v)) return dflt;
    // Both ends are allowed: an interval of 60 holds, while 61 is reported and becomes 1.
    if (v < lo || v > hi) {
        runtime::Console::fault("episodes.xml: mini-game " + std::string(key) + " " + it->second +
                                " lies outside " + numberText(lo) + ".." + numberText(hi) + "; " +
                                numberText(dflt) + " is used");
        return dflt;
    }
    return v;
}

// Does nothing if box is null or no container, or has no text field of that name.
void setText(runtime::DisplayObject* box, const char* name, const std::string& text) {
    if (auto* c = dynamic_cast<runtime::DisplayObjectContainer*>(box))
        if (auto* t = c->getChildByName<runtime::TextField>(name)) t->setText(text);
}
}  // namespace

CatNDogRain::CatNDogRain() : Scene("CatNDogRain") {}

// A rain left behind (the back key) must not land later and record a result for a game that
// has moved on: its timeline is the scene's own and stops with it.
void CatNDogRain::init() {
    auto& rt = runtime::Runtime::current();
    auto data = GameSingleton::getInstance().getMiniGameData();
    m_cat = std::floor(setting(data, "cat", 0, 0, kMaxFaces));
    m_dog = std::floor(setting(data, "dog", 0, 0, kMaxFaces));
    m_interval = setting(data, "interval", 1, 0, 60);
    // A fall takes at least 0.1 s, but an interval of 0 is allowed and starts all the faces
    // together.
    m_duration = setting(data, "duration", 4, 0.1, 60);
    maxDrops = static_cast<int>(m_cat + m_dog);
    // Held until the start tap: the faces' start times count from that tap, not from placement.
    m_timeline = newTimeline();
    m_timeline->pause();

    setText(this, "catCount", "0");
    setText(this, "dogCount", "0");
    for (const char* hidden : {"pauseBtn", "pauseScreen", "result_screen"})
        if (auto* o = child(hidden)) o->visible = false;
    if (auto* g = child("gameInstructions")) g->visible = true;
    if (auto* b = child("gameInstructions.startBtn"))
        b->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onStart);

    // Cats are built first: with 3 cats and 2 dogs, faces 0 to 2 are cats and 3 and 4 dogs, until
    // the shuffle below mixes them.
    int catsLeft = static_cast<int>(m_cat);
    std::vector<std::shared_ptr<runtime::DisplayObject>> built;
    for (int i = 0; i < maxDrops; ++i) {
        bool cat = catsLeft-- > 0;
        auto face = rt.library().create(cat ? "CatFace" : "DogFace");
        if (cat) {
            m_cats.insert(face.get());
            face->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onCatTap);
        } else {
            face->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onDogTap);
        }
        built.push_back(face);
    }
    // Slot by slot, a uniformly chosen face from those left: every order is equally likely.
    while (!built.empty()) {
        // With 5 faces left, a draw of 0.5 gives floor(2.5), slot 2. The draw must stay below 1
        // for the slot to exist.
        size_t at = static_cast<size_t>(std::floor(rt.random() * built.size()));
        m_faces.push_back(built[at]);
        built.erase(built.begin() + at);
    }
}

void CatNDogRain::onStart(runtime::Event&) {
    auto& rt = runtime::Runtime::current();
    if (auto* g = child("gameInstructions")) g->visible = false;
    if (auto* p = child("pauseBtn")) {
        p->visible = true;
        p->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onPause);
    }
    auto* bg = child("gameBG");
    auto* holder = child<runtime::DisplayObjectContainer>("rainHolder");
    if (!bg || !holder) return;
    m_timeline->resume();
    // On a background 800 wide, usable is 740, so a face gets an x between 0 and 740.
    double usable = std::round(bg->width()) - 60;
    double bottom = bg->y + bg->height();
    // Each landing callback shares ownership of the scene and its face, so both still exist when
    // it runs.
    auto self = std::static_pointer_cast<CatNDogRain>(shared_from_this());
    for (size_t i = 0; i < m_faces.size(); ++i) {
        auto face = m_faces[i];
        holder->addChild(face);
        face->x = rt.random() * usable;
        face->y = -60;
        // With the default interval of 1 and duration of 4, the face in slot 3 starts at 3000 ms
        // and lands at 7000 ms, so several fall at once.
        m_timeline->add(face, i * m_interval * 1000, m_duration * 1000,
                        {{{runtime::TweenProp::Y, bottom}}, 0, runtime::Ease::Linear, [self, face] {
                             self->landed(face);
                         }});
    }
}

void CatNDogRain::bump(const char* counter, runtime::Event& e) {
    auto* face = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
    // A hidden face has already been tapped; this check keeps it from counting twice.
    if (!face || !face->visible) return;
    // Hidden, not removed: its fall must still end in landed, or dropCount would never reach
    // maxDrops.
    face->visible = false;
    // The text field holds the score itself, and showResult reads it from there.
    if (auto* t = child<runtime::TextField>(counter)) t->setText(numberText(textToNumber(t->text()) + 1));
}

void CatNDogRain::onCatTap(runtime::Event& e) {
    bump("catCount", e);
}
void CatNDogRain::onDogTap(runtime::Event& e) {
    bump("dogCount", e);
}

void CatNDogRain::landed(const std::shared_ptr<runtime::DisplayObject>& face) {
    dropCount++;
    // A face carries one of these two handlers; taking off both saves asking which.
    face->removeEventListener(MouseEvent::CLICK, this, &CatNDogRain::onCatTap);
    face->removeEventListener(MouseEvent::CLICK, this, &CatNDogRain::onDogTap);
    if (face->parent()) face->parent()->removeChild(face.get());
    // Landings are counted, not taps: 3 cats and 2 dogs end the game on the fifth landing, even if
    // no face was tapped.
    if (dropCount != maxDrops) return;
    m_timeline->clear();
    if (auto* h = getChildByName("rainHolder")) h->visible = false;
    if (auto* p = getChildByName("pauseBtn")) p->visible = false;
    showResult();
    if (auto* r = getChildByName("result_screen")) r->visible = true;
}

void CatNDogRain::onPause(runtime::Event&) {
    if (auto* s = child("pauseScreen")) s->visible = true;
    // Hooked at each pause and unhooked at each resume, which is why removeListeners has no row
    // for this button.
    if (auto* b = child("pauseScreen.resumeBtn"))
        b->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onResume);
    if (auto* p = child("pauseBtn")) p->visible = false;
    // This holds the falling faces and also the start times of those still waiting, as both are on
    // the one timeline.
    m_timeline->pause();
}

void CatNDogRain::onResume(runtime::Event&) {
    if (auto* s = child("pauseScreen")) s->visible = false;
    if (auto* b = child("pauseScreen.resumeBtn"))
        b->removeEventListener(MouseEvent::CLICK, this, &CatNDogRain::onResume);
    if (auto* p = child("pauseBtn")) p->visible = true;
    m_timeline->resume();
}

void CatNDogRain::showResult() {
    auto& game = GameSingleton::getInstance();
    auto& lsd = game.lsd();
    double cm = asNumber(lsd.read(LocallyStoredData::KEY_VALUE, "minigame_cat_multiplier").value_or(Value()));
    double dm = asNumber(lsd.read(LocallyStoredData::KEY_VALUE, "minigame_dog_multiplier").value_or(Value()));
    auto* catT = child<runtime::TextField>("catCount");
    auto* dogT = child<runtime::TextField>("dogCount");
    double c = catT ? textToNumber(catT->text()) : 0;
    double d = dogT ? textToNumber(dogT->text()) : 0;
    auto* r = child("result_screen");
    setText(r, "cat_count", numberText(c));
    setText(r, "dog_count", numberText(d));
    setText(r, "cat_multi", numberText(cm) + " TAP");
    setText(r, "dog_multi", numberText(dm) + " TAP");
    setText(r, "cat_tap_total", numberText(c * cm));
    setText(r, "dog_tap_total", numberText(d * dm));
    // The dog product always counts against the player, whatever the multiplier's sign.
    taps_won = c * cm - std::fabs(d * dm);
    // With 10 cats at 2 and 4 dogs at 3, taps_won is 20 - 12 = 8. It can be negative: 2 cats and
    // the same dogs give 4 - 12 = -8, which lowers the final total.
    setText(r, "total_won", numberText(taps_won));
    setText(r, "old_taps", numberText(game.clickCount));
    setText(r, "final_total", numberText(game.clickCount + taps_won));
    // The new total is handed over as the result is filled in, before a button can be pressed, so
    // it does not depend on how the player leaves.
    game.unlockEpisodes(game.currentEpisode() + 1, game.clickCount + taps_won);
    if (auto* b = child("result_screen.store_btn"))
        b->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onStore);
    if (auto* b = child("result_screen.continue_btn"))
        b->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onContinue);
    if (auto* b = child("result_screen.share_btn"))
        b->addEventListener(MouseEvent::CLICK, this, &CatNDogRain::onShare);
}

// Everything the player can press on this screen, for the one release at the end.
void CatNDogRain::removeListeners() {
    // Each row must name the same child and handler as the addEventListener call it undoes; a new
    // button needs a row here too.
    const ChildHandler<CatNDogRain> buttons[] = {{"gameInstructions.startBtn", &CatNDogRain::onStart},
                                                 {"pauseBtn", &CatNDogRain::onPause},
                                                 {"result_screen.store_btn", &CatNDogRain::onStore},
                                                 {"result_screen.continue_btn", &CatNDogRain::onContinue},
                                                 {"result_screen.share_btn", &CatNDogRain::onShare}};
    listenChildren(*this, this, MouseEvent::CLICK, buttons, false);
}

void CatNDogRain::onContinue(runtime::Event&) {
    // Done before the screen changes, so another tap on a result button cannot ask for a second
    // change.
    removeListeners();
    GameSingleton::getInstance().loadNextEpisode();
}

void CatNDogRain::onStore(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::StoreScreen);
}

// The listeners stay on here, unlike in onContinue and onStore, so after sharing the player can
// still use the result screen's buttons.
void CatNDogRain::onShare(runtime::Event&) {
    ShareRecord r = ShareRecord::standard();
    r.fbCaption = "I just Palyed the Mini Game and scored " + numberText(taps_won) + ",Can You beat me";
    GameSingleton::getInstance().fbLogin("fbPostFeed", r);
}

}  // namespace lurkpaw
