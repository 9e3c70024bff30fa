#include "game/levels/RevealScene.h"

#include <algorithm>

#include "support/SceneFixture.h"

namespace lurkpaw {
// Names the member in a failing case.
void PrintTo(const RevealDef& def, std::ostream* os) {
    *os << def.id;
}
}  // namespace lurkpaw

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using TrickTest = testsupport::SceneFixture;

// Level4: the bird plays the reveal; the cat, hidden until the clip says "catFound", then counts.

class BirdRevealTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level4");
        if (!s) GTEST_SKIP() << "Level4 is not drawn";
        bird = part(s, "birdBtn");
        cat = part(s, "kittyBtn");
        clip = part<Clip>(s, "level4");
        ASSERT_TRUE(bird && cat && clip);
    }
    // Plays on until the cat shows; the first time, it stays hidden up to then.
    void playToCatFound(bool first) {
        ASSERT_TRUE(stepUntil([&] {
            EXPECT_TRUE(!first || clip->currentFrame() == 83 || !cat->visible)
                << "shown at frame " << clip->currentFrame();
            return clip->currentFrame() == 83;
        }));
        EXPECT_TRUE(cat->visible);
        EXPECT_FALSE(clip->isPlaying());
    }
    ClipPtr s;
    runtime::DisplayObject *bird = nullptr, *cat = nullptr;
    Clip* clip = nullptr;
};

TEST_F(BirdRevealTest, TheCatIsHiddenUntilCatFoundAndThenCatchable) {
    EXPECT_FALSE(cat->visible);
    EXPECT_EQ(clip->currentFrame(), 1);
    tapOn(*cat);
    frames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(flow.empty());

    ASSERT_TRUE(tapReachable(*bird));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
    playToCatFound(true);
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat)) << "the shown cat is covered";
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST_F(BirdRevealTest, EveryTapOnTheBirdReplaysFromFrame2AndTheCatStaysShownAndArmed) {
    ASSERT_TRUE(tapReachable(*bird));
    frames(30);
    if (tapReachable(*bird)) {
        EXPECT_EQ(clip->currentFrame(), 2) << "a tap during the reveal";
    }
    playToCatFound(true);
    for (int replay = 1; replay <= 2; ++replay) {
        frames(20);  // resting on the cat's frame
        ASSERT_EQ(clip->currentFrame(), 83);
        ASSERT_TRUE(tapReachable(*bird)) << "replay " << replay;
        EXPECT_EQ(clip->currentFrame(), 2) << "replay " << replay;
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_TRUE(cat->visible);
        playToCatFound(false);
    }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

// Every member, against what its trick must do. The scenes come from the production table; what
// each one must do is written down here, once per member.

using runtime::MouseEvent;

enum class Again {
    Replays,     // a tap on the trigger plays the reveal again from its start frame
    Released,    // the trigger takes no more taps
    OnlyIdle,    // a tap counts only while the clip rests on frame 1
    NoMoreTaps,  // the trigger is released once the cat shows (the frame scene)
};
enum class CatBefore {
    HiddenArmed,
    HiddenUnarmed,
    VisibleUnarmed,
    InTheClip,  // the clip's own button, unarmed; the clip keeps it out of sight
    None,
};

struct Member {
    const char* id;
    const char* symbol;  // the library symbol of the reveal clip
    int startFrame;      // where the first tap on the trigger sends the clip
    int foundFrame;      // where the clip says the cat may be caught
    int restFrame;       // where it stops after that (the found frame or later)
    int lostFrame;       // where it says the cat has gone again; 0: never
    Again again;
    CatBefore cat;
    bool hidesTrigger;
    bool hiddenFromConstruction;
    bool hearsFoundOnce;  // the scene stops listening for the signal when it comes
};

const Member kMembers[] = {
    {"Level4", "level_04", 2, 83, 83, 0, Again::Replays, CatBefore::HiddenArmed, false, false, false},
    {"Level13", "Symbol49", 2, 99, 99, 0, Again::Released, CatBefore::VisibleUnarmed, false, false, false},
    {"Level14", "level_10", 2, 90, 90, 0, Again::NoMoreTaps, CatBefore::None, false, false, false},
    {"Level16", "Symbol2", 2, 24, 1, 75, Again::OnlyIdle, CatBefore::InTheClip, false, false, false},
    {"Level17", "level17", 2, 34, 34, 0, Again::Replays, CatBefore::HiddenArmed, false, true, false},
    {"Level19", "TOYS_ASSETS_Symbol1", 2, 93, 93, 0, Again::Released, CatBefore::VisibleUnarmed, false, false,
     true},
    {"Level20", "level20_Symbol1", 2, 108, 150, 0, Again::Released, CatBefore::InTheClip, false, false, true},
    {"Level21", "SLIDEPARK_ASSETS_Symbol1", 2, 46, 46, 0, Again::Released, CatBefore::InTheClip, true, false,
     true},
    {"Level22", "RAIN_ASSETS_Symbol3", 2, 23, 44, 0, Again::Released, CatBefore::InTheClip, false, false,
     true},
    {"Level23", "CHRISTMAS_ASSETS_Symbol1", 2, 16, 1, 51, Again::Released, CatBefore::InTheClip, false, false,
     false},
    {"Level24", "FISHBOWL_ASSETS_Symbol1", 4, 42, 42, 0, Again::Released, CatBefore::VisibleUnarmed, false,
     false, true},
    {"Level32", "milk_Symbol1", 2, 55, 84, 0, Again::Released, CatBefore::VisibleUnarmed, false, false,
     false},
    {"Level33", "tableFan", 2, 44, 45, 0, Again::Released, CatBefore::VisibleUnarmed, false, false, false},
    {"Level41", "_1", 2, 71, 71, 0, Again::Released, CatBefore::HiddenArmed, true, false, true},
    {"Level60", "button_reveal_level", 2, 81, 81, 0, Again::Released, CatBefore::VisibleUnarmed, false, false,
     true},
    {"Level61", "toaster_level", 2, 44, 44, 0, Again::Released, CatBefore::HiddenUnarmed, true, false, true},
    {"Level62", "torch_level", 2, 68, 68, 0, Again::Released, CatBefore::VisibleUnarmed, false, false, true},
    {"Level66", "_16", 2, 85, 85, 0, Again::Released, CatBefore::VisibleUnarmed, false, false, true},
};

const Member* memberOf(const std::string& id) {
    for (auto& m : kMembers)
        if (id == m.id) return &m;
    return nullptr;
}

TEST(RevealTable, HoldsEveryMemberOnceInLevelOrder) {
    std::vector<std::string> ids;
    for (auto& row : lurkpaw::RevealScene::table()) {
        EXPECT_TRUE(memberOf(row.id)) << row.id << " is not a reveal scene";
        ids.push_back(row.id);
    }
    for (auto& m : kMembers) EXPECT_EQ(std::count(ids.begin(), ids.end(), m.id), 1) << m.id;
    auto number = [](const std::string& id) { return std::stoi(id.substr(5)); };
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_LT(number(ids[i - 1]), number(ids[i])) << ids[i];
}

// The members drawn so far.
std::vector<lurkpaw::RevealDef> rows(bool (*pick)(const Member&) = nullptr) {
    std::vector<lurkpaw::RevealDef> out;
    for (auto& row : lurkpaw::RevealScene::table()) {
        auto* m = memberOf(row.id);
        if (m && (!pick || pick(*m))) out.push_back(row);
    }
    return out;
}

class RevealMemberTest : public TrickTest, public ::testing::WithParamInterface<lurkpaw::RevealDef> {
protected:
    void SetUp() override {
        def = GetParam();
        m = memberOf(def.id);
        ASSERT_TRUE(m);
        s = showDrawn(def.id);
        if (!s) GTEST_SKIP() << def.id << " is not drawn";
        trigger = part(s, def.trigger);
        clip = part<Clip>(s, def.clip);
        ASSERT_TRUE(trigger && clip);
        EXPECT_EQ(clip->className(), m->symbol);
        if (m->cat != CatBefore::None) {
            cat = part(s, def.catButton);
            ASSERT_TRUE(cat);
        }
        found.clear();
        foundToken = clip->addListener(def.foundEvent, [this](runtime::Event&) { found.push_back(frame()); });
    }
    int frame() const { return clip->currentFrame(); }
    bool armed(const runtime::DisplayObject* o) const { return o->hasEventListener(MouseEvent::CLICK); }
    // Shown, opaque, and the tap reaches it at its face and paws: nothing lies over it.
    ::testing::AssertionResult plainlyShown(const runtime::DisplayObject& c) {
        if (!c.visibleOnStage()) return ::testing::AssertionFailure() << "hidden at frame " << frame();
        double a = 1;
        for (auto* o = &c; o; o = o->parent()) a *= o->alpha;
        if (a < 0.95) return ::testing::AssertionFailure() << "faded (" << a << ") at frame " << frame();
        runtime::Rect b = c.getBounds(nullptr);
        for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.35, 0.4}, {0.65, 0.4}, {0.5, 0.75}}) {
            runtime::Point p{b.x + b.width * fx, b.y + b.height * fy};
            bool onCat = false;
            for (auto* hit = rt().stage().tapTarget(p); hit; hit = hit->parent()) onCat |= hit == &c;
            if (!onCat)
                return ::testing::AssertionFailure()
                       << "covered at " << p.x << "," << p.y << " on frame " << frame();
        }
        return ::testing::AssertionSuccess();
    }
    void tapTrigger() {
        if (!tapReachable(*trigger)) tapOn(*trigger);  // where it was, once hidden
    }
    // Taps the trigger and plays to the found frame, checking the cat stays out of reach meanwhile.
    void revealToFound() {
        ASSERT_TRUE(tapReachable(*trigger));
        if (def.onTrigger == lurkpaw::RevealDef::Trigger::Resume) {
            // Five taps, one for each stretch; a tap while a stretch plays skips no stop.
            for (int stop : {27, 48, 67, 89}) {
                frames(5);
                ASSERT_TRUE(tapReachable(*trigger));
                ASSERT_TRUE(stepUntil([&] { return !clip->isPlaying(); }));
                ASSERT_EQ(frame(), stop);
                ASSERT_TRUE(found.empty());
                ASSERT_TRUE(tapReachable(*trigger)) << "at " << stop;
            }
        } else {
            EXPECT_EQ(frame(), m->startFrame);
        }
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_EQ(trigger->visible, !m->hidesTrigger);
        ASSERT_TRUE(stepUntil([&] {
            if (found.empty() && cat) {
                EXPECT_EQ(armed(cat), m->cat == CatBefore::HiddenArmed) << "frame " << frame();
                if (m->cat == CatBefore::HiddenArmed || m->cat == CatBefore::HiddenUnarmed) {
                    EXPECT_FALSE(cat->visible) << "frame " << frame();
                }
            }
            return !found.empty();
        }));
        ASSERT_EQ(found, std::vector<int>{m->foundFrame});
        clip->removeListener(def.foundEvent, foundToken);
        EXPECT_EQ(clip->hasEventListener(def.foundEvent), !m->hearsFoundOnce);
        if (cat) {
            EXPECT_TRUE(armed(cat));
            EXPECT_TRUE(plainlyShown(*cat));
        }
    }

    lurkpaw::RevealDef def{};
    const Member* m = nullptr;
    ClipPtr s;
    runtime::DisplayObject *trigger = nullptr, *cat = nullptr;
    Clip* clip = nullptr;
    std::vector<int> found;
    runtime::EventDispatcher::Token foundToken{};
};

std::string nameOf(const ::testing::TestParamInfo<lurkpaw::RevealDef>& info) {
    return info.param.id;
}

TEST_P(RevealMemberTest, BeforeTheTriggerTheCatCannotBeCaught) {
    // Built but not placed: only the clock scene hides its cat this early, and nothing listens yet.
    auto unplaced = std::dynamic_pointer_cast<Clip>(rt().library().create(def.id));
    ASSERT_TRUE(unplaced);
    if (cat) {
        auto* c = unplaced->child(def.catButton);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->visible, !m->hiddenFromConstruction);
        EXPECT_FALSE(armed(c));
    }
    EXPECT_FALSE(armed(unplaced->child(def.trigger)));

    EXPECT_EQ(frame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(armed(trigger));
    EXPECT_TRUE(trigger->visibleOnStage());
    if (cat) {
        EXPECT_EQ(armed(cat), m->cat == CatBefore::HiddenArmed);
        bool hidden = m->cat == CatBefore::HiddenArmed || m->cat == CatBefore::HiddenUnarmed;
        EXPECT_EQ(cat->visible, !hidden);
        // Out of sight until the reveal: hidden, or wholly behind something that takes the tap.
        auto seen = reachablePoint(*cat);
        EXPECT_FALSE(seen) << "the cat shows at " << seen->x << "," << seen->y;
        tapOn(*cat);  // a drawn but unarmed cat only costs a tap
    }
    frames(40);
    EXPECT_EQ(frame(), 1);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(flow.empty());
}

TEST_P(RevealMemberTest, TheRevealPlaysToItsFoundFrameAndTheCatCountsFromThere) {
    revealToFound();
    if (m->lostFrame) {
        ASSERT_TRUE(tapReachable(*cat));
        EXPECT_EQ(flow, kEnded);
        return;
    }
    ASSERT_TRUE(stepUntil([&] {
        if (cat) {
            EXPECT_TRUE(plainlyShown(*cat));
        }
        return !clip->isPlaying();
    }));
    EXPECT_EQ(frame(), m->restFrame);
    frames(80);
    EXPECT_EQ(frame(), m->restFrame);
    if (!cat) {
        // The frame scene ends by itself, 600 ms after the signal.
        EXPECT_EQ(flow, kEnded);
        return;
    }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(plainlyShown(*cat));
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST_P(RevealMemberTest, ASecondTapOnTheTriggerNeverHidesTheCat) {
    revealToFound();
    if (m->lostFrame) frames(4);  // the cat is up; the clip plays on
    int at = frame();
    bool playing = clip->isPlaying();
    tapTrigger();
    switch (m->again) {
        case Again::Replays:
            EXPECT_EQ(frame(), m->startFrame);
            EXPECT_TRUE(clip->isPlaying());
            break;
        case Again::Released:
        case Again::OnlyIdle:
        case Again::NoMoreTaps:
            EXPECT_EQ(frame(), at);
            EXPECT_EQ(clip->isPlaying(), playing);
            break;
    }
    if (!cat) {
        frames(10);
        EXPECT_EQ(frame(), m->foundFrame) << "the uncovered cat was covered again";
        return;
    }
    EXPECT_TRUE(plainlyShown(*cat));
    EXPECT_TRUE(armed(cat));
    if (m->again == Again::Replays) {
        // The replay runs under the shown cat, which stays armed to its end.
        ASSERT_TRUE(stepUntil([&] {
            EXPECT_TRUE(plainlyShown(*cat));
            EXPECT_TRUE(armed(cat));
            return !clip->isPlaying();
        }));
    }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

// The frame scene ends 600 ms after its signal, by a delay of its own: the player leaves in
// that delay, and it goes with the scene.
using RevealEndDelayTest = RevealMemberTest;

TEST_P(RevealEndDelayTest, TheEndDelayDoesNotActOnceTheSceneHasLeftTheDisplay) {
    revealToFound();
    advance(300);
    game().changeScreenTo(lurkpaw::ScreenKind::of("MenuScreen"));
    flow.clear();
    advance(8000);
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(screenClass(), "MenuScreen");
}

INSTANTIATE_TEST_SUITE_P(Members, RevealEndDelayTest,
                         ::testing::ValuesIn(rows([](const Member& m) { return m.cat == CatBefore::None; })),
                         nameOf);

INSTANTIATE_TEST_SUITE_P(Members, RevealMemberTest, ::testing::ValuesIn(rows()), nameOf);

// The horn and the radio: the cat ducks back after a while, and the trigger works again.
using CatHidesAgainTest = RevealMemberTest;

TEST_P(CatHidesAgainTest, AMissedCatHidesAndTheTriggerStartsItAgain) {
    std::vector<int> lost;
    clip->addListener("kittyLost", [&](runtime::Event&) { lost.push_back(frame()); });
    revealToFound();
    ASSERT_TRUE(stepUntil([&] {
        if (!lost.empty()) return true;
        EXPECT_TRUE(armed(cat)) << "frame " << frame();
        return false;
    }));
    EXPECT_EQ(lost, std::vector<int>{m->lostFrame});
    EXPECT_FALSE(armed(cat));
    ASSERT_TRUE(stepUntil([&] { return !clip->isPlaying(); }));
    EXPECT_EQ(frame(), 1);
    EXPECT_FALSE(armed(cat));
    tapOn(*cat);
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(armed(trigger));

    found.clear();
    foundToken = clip->addListener(def.foundEvent, [this](runtime::Event&) { found.push_back(frame()); });
    revealToFound();
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

INSTANTIATE_TEST_SUITE_P(Members, CatHidesAgainTest,
                         ::testing::ValuesIn(rows([](const Member& m) { return m.lostFrame > 0; })), nameOf);

// Level33: the fan is the trigger; the lamp beside it only lights up.
class FanAndLampTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level33");
        if (!s) GTEST_SKIP() << "Level33 is not drawn";
        fan = part<Clip>(s, "level.fan");
        lamp = part<Clip>(s, "level.lamp");
        clip = part<Clip>(s, "level");
        ASSERT_TRUE(fan && lamp && clip);
    }
    ClipPtr s;
    Clip *fan = nullptr, *lamp = nullptr, *clip = nullptr;
};

TEST_F(FanAndLampTest, TheLampLightsOnceAndChangesNothingInTheReveal) {
    for (bool lampFirst : {true, false}) {
        SCOPED_TRACE(lampFirst ? "lamp first" : "fan first");
        game().startFromEpisode(0);
        s = show("Level33");
        fan = part<Clip>(s, "level.fan");
        lamp = part<Clip>(s, "level.lamp");
        clip = part<Clip>(s, "level");
        auto* light = part(s, "lightBtn");
        auto* fanBtn = part(s, "fanBtn");
        auto* cat = part(s, "kittyBtn");
        EXPECT_EQ(fan->currentFrame(), 1);
        EXPECT_EQ(lamp->currentFrame(), 1);
        if (lampFirst) {
            ASSERT_TRUE(tapReachable(*light));
            EXPECT_EQ(lamp->currentFrame(), 2);
            EXPECT_EQ(clip->currentFrame(), 1);
        }
        ASSERT_TRUE(tapReachable(*fanBtn));
        EXPECT_EQ(fan->currentFrame(), 2);
        EXPECT_FALSE(fan->isPlaying());
        EXPECT_EQ(clip->currentFrame(), 2);
        if (!lampFirst) {
            frames(10);
            ASSERT_TRUE(tapReachable(*light));
            EXPECT_EQ(lamp->currentFrame(), 2);
        }
        EXPECT_FALSE(light->hasEventListener(MouseEvent::CLICK));
        ASSERT_TRUE(stepUntil([&] { return !clip->isPlaying(); }));
        EXPECT_EQ(clip->currentFrame(), 45);
        EXPECT_EQ(fan->currentFrame(), 2);
        EXPECT_EQ(lamp->currentFrame(), 2);
        EXPECT_TRUE(flow.empty());
        ASSERT_TRUE(tapReachable(*cat));
        EXPECT_EQ(flow, kEnded);
    }
}

}  // namespace
