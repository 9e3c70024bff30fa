/*
 * Plays hiding-spot levels the way a player would, tapping and stepping frames, and compares the
 * results with a table of where the cats are expected. The table rows whose drawing is in the
 * asset library are expanded into numbered members, which feed the parameterised tests; the
 * remaining tests cover cats kept outside the listed spots, cats that hide again, and the tap
 * budget. A listed spot rests on frame 1, plays its empty animation on frame 2 and shows its cat
 * on frame 3. For such a cat the spot must be tapped first, and then catBtn, which ends the level.
 */
#include "game/levels/HidingSpotScene.h"

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <set>

#include "game/core/InteractiveObject.h"
#include "support/LevelFixture.h"

namespace {

using lurkpaw::InteractiveObject;
using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;

// Where each member hides its cat, written out here independently of the game's own table.
struct Family {
    // drawing is the library symbol that decides whether the family can be played; prefix is what
    // the member ids are built from. They are equal in the rows below but serve different lookups.
    const char* drawing;
    const char* prefix;
    std::vector<std::string> spots;
    // Entry i belongs to member i + 1, so the length of this list, not of spots, sets the number
    // of members: BedroomMumbai has five spots but three members. An empty entry still takes up a
    // number: the fourth entry of FishMarketLevel is "", so "crow" belongs to FishMarketLevel5.
    std::vector<std::string> catByMember;  // "" where the cat is not in a spot
};

const std::vector<Family>& families() {
    // A function-local static, because Member keeps pointers to these rows. They must stay in
    // place for as long as the registered tests hold their parameters.
    static const std::vector<Family> f = {
        {"Backyard", "Backyard", {"bObj1", "bObj2", "bObj3", "bObj4"}, {"bObj1", "bObj2", "bObj3", "bObj4"}},
        {"BedMumbai",
         "BedMumbai",
         {"toy", "desk", "door", "stick", "clock", "pants"},
         {"toy", "desk", "door", "stick", "clock", "pants"}},
        {"Bedroom",
         "Bedroom",
         {"bedObj1", "bedObj2", "bedObj3", "bedObj4", "bedObj5"},
         {"bedObj1", "bedObj2", "bedObj3", "bedObj4", "bedObj5"}},
        {"BedroomMumbai",
         "BedroomMumbai",
         {"lamps", "slippers", "wardrobe", "curtain", "iObj"},
         {"lamps", "slippers", "wardrobe"}},
        {"Canteen",
         "Canteen",
         {"cObj1", "cObj3", "cObj4", "cObj5", "cObj6"},
         {"cObj1", "cObj3", "cObj4", "cObj5", ""}},
        {"Chinese1_",
         "Chinese1_",
         {"cObj1", "cObj2", "cObj3", "cObj4", "cObj5"},
         {"cObj1", "cObj2", "cObj3", "cObj4", "cObj5"}},
        {"DhobiGhat",
         "DhobiGhat",
         {"dgObj1", "dgObj2", "dgObj3", "dgObj4", "dgObj5"},
         {"dgObj1", "dgObj2", "dgObj3", "dgObj4", "dgObj5"}},
        {"DogNBed", "DogNBed", {"obj1", "obj2", "obj3", "obj4"}, {"obj1", "obj2", "obj3", "obj4"}},
        {"FishMarketLevel",
         "FishMarketLevel",
         {"aunty1", "aunty2", "crow", "basket"},
         {"basket", "aunty1", "aunty2", "", "crow"}},
        {"PackerMovers", "PackerMovers", {"pmObj1", "pmObj2"}, {"pmObj1", "pmObj2"}},
        {"RestaurentKitchen",
         "RestaurentKitchen",
         {"RkObj1", "RkObj2", "RkObj3", "RkObj4", "RkObj5"},
         {"RkObj1", "RkObj2", "RkObj3", "RkObj4", "RkObj5"}},
        {"RoadSide",
         "RoadSide",
         {"rsObj1", "rsObj2", "rsObj3", "rsObj4"},
         {"rsObj1", "rsObj2", "rsObj3", "rsObj4"}},
        {"ShoeShop",
         "ShoeShop",
         {"SsObj1", "SsObj2", "SsObj3", "SsObj4", "SsObj5", "SsObj6"},
         {"SsObj1", "SsObj2", "SsObj3", "SsObj4", "SsObj5", "SsObj6"}},
        {"SlideMumbai",
         "SlideMumbai",
         {"pString", "seesaw", "car", "swing"},
         {"pString", "seesaw", "car", "swing"}},
        {"StoreRoom",
         "StoreRoom",
         {"SrObj1", "SrObj2", "SrObj3", "SrObj4", "SrObj5", "SrObj6"},
         {"SrObj1", "SrObj2", "SrObj3", "SrObj4", "SrObj5", "SrObj6"}},
        {"YardMumbai",
         "YardMumbai",
         {"bird", "cycle", "drain", "letterBox", "sewer"},
         {"bird", "cycle", "drain", "letterBox", "sewer"}},
    };
    return f;
}

// One playable level, such as id "Canteen2" with catSpot "cObj3". family points into the static
// table and is not owned; catSpot is empty when the cat is not in a listed spot, so check that
// before tapping by it.
struct Member {
    std::string id;
    const Family* family;
    std::string catSpot;
};

// Symbol names of the shipped library, read straight from its files.
std::set<std::string> drawnSymbols() {
    std::set<std::string> names;
    // A missing library folder throws here. That happens while the parameterised tests are being
    // registered, before a single test has run.
    for (auto& f : std::filesystem::directory_iterator(std::string(LURKPAW_ASSETS_DIR) + "/library")) {
        pugi::xml_document doc;
        // The extension is tested first, so files of other kinds are not parsed. An XML file that
        // fails to load is skipped, and families drawn in it then drop out of the generated tests.
        if (f.path().extension() != ".xml" || !doc.load_file(f.path().c_str())) continue;
        for (auto s : doc.child("library").children("symbol")) names.insert(s.attribute("name").value());
    }
    return names;
}

// Every member of every family whose drawing exists.
std::vector<Member> drawnMembers() {
    auto drawn = drawnSymbols();
    std::vector<Member> out;
    for (auto& f : families()) {
        if (!drawn.count(f.drawing)) continue;
        // Numbering starts at 1 while the list starts at 0: the first Backyard entry becomes
        // "Backyard1".
        for (size_t i = 0; i < f.catByMember.size(); ++i)
            out.push_back({f.prefix + std::to_string(i + 1), &f, f.catByMember[i]});
    }
    return out;
}

// Leaves out the members with an empty catSpot, which are Canteen5 and FishMarketLevel4. Their
// cats have tests of their own, since there is no listed spot to tap for them.
std::vector<Member> catInSpotMembers() {
    std::vector<Member> out;
    for (auto& m : drawnMembers())
        if (!m.catSpot.empty()) out.push_back(m);
    return out;
}

// Returns a reference into a static list, so it stays valid after the call. An id whose family has
// no drawing throws just as an unknown one does, which fails the calling test.
const Member& member(const std::string& id) {
    static const auto all = drawnMembers();
    for (auto& m : all)
        if (m.id == id) return m;
    throw std::runtime_error("no drawn member " + id);
}

class HidingSpotSceneTest : public testsupport::LevelFixture {
protected:
    InteractiveObject* spot(const ClipPtr& s, const std::string& name) {
        return part<InteractiveObject>(s, name);
    }

    // Taps the member's cat spot, lets its cat animation play and taps the cat.
    void findCat(const Member& m) {
        // Holding the scene keeps the old object alive, so the final comparison with scene()
        // cannot be fooled by a new scene at the same address. The member needs a non-empty
        // catSpot. A failed ASSERT in this helper leaves the helper only; the calling test carries
        // on.
        auto s = scene();
        ASSERT_EQ(s->className(), m.id);
        auto* cat = spot(s, m.catSpot);
        ASSERT_TRUE(cat && tapReachable(*cat)) << m.id << ": " << m.catSpot;
        watchCat(*cat);
        auto* btn = cat->iObj() ? cat->iObj()->getChildByName("catBtn") : nullptr;
        ASSERT_TRUE(btn && tapReachable(*btn)) << m.id << ": the cat of " << m.catSpot;
        ASSERT_NE(scene(), s) << m.id << " did not end";
    }

    // Lets the cat animation of `cat` play until the cat is well in view: a long while for one that
    // stays, half its time for one that hides again ("reset").
    void watchCat(InteractiveObject& cat) {
        // dispatchFrame yielding 0 stands for a clip with no "reset", which gets the full 160
        // frames. A clip that resets on frame 70 is played for 35 frames, so its button is still
        // there to be tapped when this returns.
        int resetAt = cat.iObj() ? testsupport::dispatchFrame(*cat.iObj(), "reset") : 0;
        frames(resetAt ? resetAt / 2 : 160);
    }

    // Whether a handler of the spot is still attached to it or its frame's clips.
    static bool listensToTaps(InteractiveObject& o) {
        return o.hasListener(runtime::MouseEvent::CLICK, &o, &InteractiveObject::handleInteractiveObject);
    }
};

class HidingSpotMemberTest : public HidingSpotSceneTest, public ::testing::WithParamInterface<Member> {};
// A suite of its own so that it can be instantiated with a shorter list: its test needs a cat
// spot, while the test on the base suite also works for members without one.
class CatInSpotTest : public HidingSpotMemberTest {};

TEST_P(CatInSpotTest, TheCatIsInItsSpotOnEveryVisitAndTappingItEndsTheLevelOnce) {
    const Member& m = GetParam();
    // The same level is queued twice so that one test sees both endings: the first visit leads on
    // to another level, the second is the last of the episode. It also shows that a revisited
    // level starts with its spots idle and its cat in the same place.
    playLevels({m.id, m.id});
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        auto s = scene();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->className(), m.id);
        // Owning pointers, because finding the cat empties the scene. The released spots are still
        // asked about their listeners after that, and the raw cat pointer relies on this list too.
        std::vector<std::shared_ptr<InteractiveObject>> spots;
        for (auto& name : m.family->spots) {
            auto* o = spot(s, name);
            ASSERT_TRUE(o) << name;
            EXPECT_EQ(o->showCat, name == m.catSpot) << name;
            EXPECT_EQ(o->currentFrame(), 1) << name;
            spots.push_back(std::static_pointer_cast<InteractiveObject>(o->shared_from_this()));
        }
        auto* cat = spot(s, m.catSpot);
        ASSERT_TRUE(tapReachable(*cat));
        EXPECT_EQ(cat->currentFrame(), 3);
        ASSERT_TRUE(cat->iObj());
        auto* btn = cat->iObj()->getChildByName("catBtn");
        ASSERT_TRUE(btn);
        EXPECT_TRUE(btn->visible);
        bool hidesAgain = testsupport::dispatchFrame(*cat->iObj(), "reset") > 0;
        watchCat(*cat);
        EXPECT_EQ(cat->currentFrame(), 3) << (hidesAgain ? "the cat is still on show halfway through"
                                                         : "the cat stays on show until it is tapped");
        // The button must be the same object after the wait, since it is the one tapped below.
        ASSERT_EQ(cat->iObj()->getChildByName("catBtn"), btn);

        // Taken before the tap: the scene drops its children while handling it, and the listener
        // checks afterwards need both objects alive.
        auto catAnim = std::static_pointer_cast<Clip>(cat->iObj()->shared_from_this());
        auto btnPtr = std::static_pointer_cast<runtime::DisplayObject>(btn->shared_from_this());
        flow.clear();
        double before = game().clickCount;
        int meowed = meowsPlayed();
        ASSERT_TRUE(tapReachable(*btn));

        EXPECT_EQ(count("MEOW"), 1);
        EXPECT_EQ(meowsPlayed(), meowed + 1);
        EXPECT_EQ(s->numChildren(), 0);
        EXPECT_NE(scene(), s);
        for (auto& o : spots) EXPECT_FALSE(listensToTaps(*o)) << o->name << " is released";
        EXPECT_FALSE(btnPtr->hasListener(runtime::MouseEvent::CLICK, cat, &InteractiveObject::handleCatBtn));
        EXPECT_FALSE(catAnim->hasListener("reset", cat, &InteractiveObject::handleReset));
        if (visit == 0) {
            // The tap is charged after the next level is on show.
            EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", m.id}));
            // flow records the counter at the moment of each entry. With 10 taps left before the
            // tap, the level entry still shows 10 and the counter reads 9 once the tap has been
            // handled.
            EXPECT_EQ(flow.back().clicks, before);
            EXPECT_EQ(game().clickCount, before - 1);
            EXPECT_EQ(screenClass(), m.id);
        } else {
            // The last level: the counting stops before the tap reaches the counter.
            EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "GAME_END", "EpisodeComplete"}));
            EXPECT_EQ(game().clickCount, before);
            EXPECT_EQ(screenClass(), "EpisodeComplete");
        }
    }
}

TEST_P(HidingSpotMemberTest, EveryOtherSpotPlaysItsEmptyAnimationOnceAndReturnsToIdle) {
    const Member& m = GetParam();
    playLevels({m.id});
    auto s = scene();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->className(), m.id);
    for (auto& name : m.family->spots) {
        // For a member whose catSpot is empty this matches no name, so the whole list of spots is
        // tested as empty.
        if (name == m.catSpot) continue;
        SCOPED_TRACE(name);
        auto* o = spot(s, name);
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->showCat);
        ASSERT_TRUE(tapReachable(*o));
        ASSERT_EQ(o->currentFrame(), 2);
        ASSERT_TRUE(o->iObj());
        auto anim = std::static_pointer_cast<Clip>(o->iObj()->shared_from_this());
        EXPECT_EQ(anim->currentFrame(), 1);
        int stopAt = testsupport::dispatchFrame(*anim, "animComplete");
        // The three frames stepped next take the clip from frame 1 to frame 4 at the furthest. A
        // stop frame beyond 4 guarantees that the quick taps land while it is still running.
        ASSERT_GT(stopAt, 4) << anim->className() << " tells nothing when it is done";

        // Quick taps during the animation change nothing.
        frames(3);
        int playedTo = anim->currentFrame();
        ASSERT_GT(playedTo, 1);
        ASSERT_TRUE(tapReachable(*o));
        ASSERT_TRUE(tapReachable(*o));
        EXPECT_EQ(o->currentFrame(), 2);
        EXPECT_EQ(o->iObj(), anim.get());
        EXPECT_EQ(anim->currentFrame(), playedTo) << "not restarted";

        // The condition is checked frame by frame. Reaching the stop frame turns the spot idle
        // within the same step, so that frame is not seen with the spot still on frame 2: for a
        // stop frame of 20, lastSeen ends at 19.
        int lastSeen = 0;
        bool showedCat = false;
        ASSERT_TRUE(stepUntil([&] {
            if (o->currentFrame() == 2) {
                lastSeen = anim->currentFrame();
                showedCat = showedCat || anim->getChildByName("catBtn");
            }
            return o->currentFrame() == 1;
        }));
        EXPECT_EQ(lastSeen, stopAt - 1) << "idle again on the animation's stop frame";
        // A cat in an empty animation could be tapped to no effect; only the laundry bucket's
        // clip may hold one.
        if (anim->className() != "Ghat_backetANi2") {
            EXPECT_FALSE(showedCat) << anim->className();
        }
        // Readable because anim is still owned here, although the spot has gone back to its idle
        // frame.
        EXPECT_EQ(anim->currentFrame(), stopAt);
        frames(200);
        EXPECT_EQ(o->currentFrame(), 1) << "played once";

        // Idle again: the next tap plays a fresh animation from its start.
        ASSERT_TRUE(tapReachable(*o));
        EXPECT_EQ(o->currentFrame(), 2);
        ASSERT_TRUE(o->iObj());
        // The old clip is still held, so a different address really means a new clip. This
        // animation is left running, so the next spot in the list is tapped while this one is
        // busy.
        EXPECT_NE(o->iObj(), anim.get());
        EXPECT_EQ(o->iObj()->currentFrame(), 1);
    }
    EXPECT_EQ(count("MEOW"), 0);
    EXPECT_EQ(scene(), s);
}

// Names the generated tests by member instead of by index. GoogleTest accepts letters, digits and
// underscores here and wants the names unique, which ids such as "Chinese1_3" satisfy.
std::string memberName(const ::testing::TestParamInfo<Member>& info) {
    return info.param.id;
}

INSTANTIATE_TEST_SUITE_P(Drawn, HidingSpotMemberTest, ::testing::ValuesIn(drawnMembers()), memberName);
INSTANTIATE_TEST_SUITE_P(Drawn, CatInSpotTest, ::testing::ValuesIn(catInSpotMembers()), memberName);

TEST(HidingSpotMembers, TheGameKnowsEveryMemberWithItsSpots) {
    // Holds pointers to the entries of the game's table, so the table has to outlive the loop that
    // fills this map.
    std::map<std::string, const lurkpaw::HidingSpotMember*> byId;
    for (auto& m : lurkpaw::HidingSpotScene::table()) byId[m.id] = &m;
    size_t expected = 0;
    for (auto& f : families()) {
        // Goes through families() rather than drawnMembers(), so members without a drawing are
        // compared as well. expected counts one per catByMember entry, 74 with the rows above.
        for (size_t i = 0; i < f.catByMember.size(); ++i, ++expected) {
            std::string id = f.prefix + std::to_string(i + 1);
            ASSERT_TRUE(byId.count(id)) << id;
            auto& m = *byId[id];
            // Compared as sequences, so the order of the spots has to agree too, not just their
            // names.
            EXPECT_EQ(std::vector<std::string>(m.family->spots.begin(), m.family->spots.end()), f.spots)
                << id;
            // The game's table marks a cat outside the spots with a null pointer, this one with an
            // empty string; the conversion makes them comparable.
            EXPECT_EQ(m.catSpot ? m.catSpot : "", f.catByMember[i]) << id;
        }
    }
    EXPECT_EQ(byId.size(), expected) << "no member beyond the families";
}

TEST_F(HidingSpotSceneTest, TheCatInTheBottleOfCanteen5ComesOutOnceAndEndsTheLevel) {
    // Canteen5 comes first because its bottle holds the cat; the other four follow in the order
    // the loop below expects them.
    playLevels({"Canteen5", "Canteen1", "Canteen2", "Canteen3", "Canteen4"});
    auto s = scene();
    ASSERT_EQ(s->className(), "Canteen5");
    for (auto& name : member("Canteen5").family->spots) EXPECT_FALSE(spot(s, name)->showCat) << name;
    // cObj2 is not in the family's list of spots, so it is fetched as a plain clip. Its cat is on
    // frame 2, unlike the listed spots, which show theirs on frame 3.
    auto* bottle = part(s, "cObj2");
    ASSERT_TRUE(bottle);
    EXPECT_EQ(bottle->currentFrame(), 1);

    ASSERT_TRUE(tapReachable(*bottle));
    ASSERT_EQ(bottle->currentFrame(), 2);
    auto* catAnim = bottle->getChildByName<Clip>("iObj");
    ASSERT_TRUE(catAnim);
    auto* btn = catAnim->getChildByName("catBtn");
    ASSERT_TRUE(btn);
    frames(10);
    int playedTo = catAnim->currentFrame();
    // A second tap on the bottle beside the cat changes nothing.
    auto beside = reachablePoint(*bottle, btn);
    ASSERT_TRUE(beside);
    tap(beside->x, beside->y);
    EXPECT_EQ(bottle->currentFrame(), 2);
    EXPECT_EQ(bottle->getChildByName<Clip>("iObj"), catAnim);
    EXPECT_EQ(catAnim->currentFrame(), playedTo);
    frames(200);
    EXPECT_EQ(bottle->currentFrame(), 2) << "the cat stays on show";
    EXPECT_EQ(count("MEOW"), 0);

    ASSERT_TRUE(tapReachable(*btn));
    EXPECT_EQ(count("MEOW"), 1);
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Canteen1"}));
    EXPECT_EQ(s->numChildren(), 0);

    // In the other members the bottle only wobbles "not here", once per tap, and settles.
    for (int n = 1; n <= 4; ++n) {
        // Works only in step with the queue: findCat at the end of each round brings up the member
        // for the next n, and after Canteen4 the episode is complete.
        auto t = scene();
        std::string id = "Canteen" + std::to_string(n);
        ASSERT_EQ(t->className(), id);
        auto* b = part(t, "cObj2");
        ASSERT_TRUE(b && tapReachable(*b)) << id;
        EXPECT_EQ(b->currentLabel(), "nothere") << id;
        frames(5);
        int at = b->currentFrame();
        ASSERT_TRUE(tapReachable(*b));
        EXPECT_EQ(b->currentFrame(), at) << id << ": a tap mid-wobble does not restart it";
        frames(40);
        EXPECT_EQ(b->currentFrame(), 1) << id;
        EXPECT_FALSE(b->isPlaying()) << id;
        EXPECT_EQ(scene(), t);
        findCat(member(id));
    }
    // One for the bottle's cat in Canteen5 and one for each of the four members after it.
    EXPECT_EQ(count("MEOW"), 5);
    EXPECT_EQ(screenClass(), "EpisodeComplete");
}

TEST_F(HidingSpotSceneTest, TheFishMarketCatIsWithTheThirdSellerOnlyInMember4) {
    playLevels(
        {"FishMarketLevel4", "FishMarketLevel1", "FishMarketLevel2", "FishMarketLevel3", "FishMarketLevel5"});
    auto s = scene();
    ASSERT_EQ(s->className(), "FishMarketLevel4");
    // aunty3 is not in the list, so none of the listed spots may claim the cat.
    for (auto& name : member("FishMarketLevel4").family->spots) EXPECT_FALSE(spot(s, name)->showCat) << name;
    auto* aunty3 = part(s, "aunty3");
    ASSERT_TRUE(aunty3);
    EXPECT_TRUE(aunty3->visible);
    EXPECT_EQ(aunty3->currentFrame(), 2) << "the cat is on show from the start";
    auto* btn = aunty3->child("iObj.catBtn");
    ASSERT_TRUE(btn);
    frames(40);
    auto beside = reachablePoint(*aunty3, btn);
    ASSERT_TRUE(beside);
    auto* catAnim = aunty3->getChildByName<Clip>("iObj");
    tap(beside->x, beside->y);
    EXPECT_EQ(aunty3->getChildByName<Clip>("iObj"), catAnim) << "a tap beside the cat changes nothing";
    EXPECT_EQ(count("MEOW"), 0);
    ASSERT_TRUE(tapReachable(*btn)) << "tappable before any spot was";
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "FishMarketLevel1"}));
    EXPECT_EQ(s->numChildren(), 0);

    // Elsewhere she is hidden: a tap where she would be reaches what lies beneath her.
    for (const char* id : {"FishMarketLevel1", "FishMarketLevel2", "FishMarketLevel3", "FishMarketLevel5"}) {
        SCOPED_TRACE(id);
        auto t = scene();
        ASSERT_EQ(t->className(), id);
        auto* hidden = part(t, "aunty3");
        ASSERT_TRUE(hidden);
        EXPECT_FALSE(hidden->visible);
        // Where she takes taps when shown...
        hidden->visible = true;
        auto at = reachablePoint(*hidden);
        hidden->visible = false;
        ASSERT_TRUE(at);
        // ...a tap now reaches what lies beneath.
        for (auto* h = rt().stage().tapTarget(*at); h; h = h->parent()) ASSERT_NE(h, hidden);
        tap(at->x, at->y);
        EXPECT_EQ(hidden->currentFrame(), 1);
        EXPECT_EQ(scene(), t);
        // Gives whatever the tap set going some time to play before findCat taps the cat's spot.
        frames(80);
        findCat(member(id));
    }
}

// The cats that show themselves for a while and hide again ("reset" on the clip's stop frame).
struct ResetCat {
    const char* member;
    const char* spot;
    const char* clip;
    // Frame on which the clip dispatches "reset"; the test checks it against the clip before
    // relying on it.
    int stopAt;
    // The cat ducks back before the clip ends; a clip no longer than the 1.2 s that every cat is
    // shown at least keeps it up to the end, and the spot's idle frame shuts over it.
    bool ducksBack = true;
};

const ResetCat kResetCats[] = {
    {"SlideMumbai1", "pString", "LEVEL_SLIDE_PENDULAM_STRING_WITH_CAT", 70},
    {"SlideMumbai3", "car", "SLIDE_LEVEL_CAR_WITH_CAT", 100},
    {"YardMumbai1", "bird", "YARD_BIRD_WITH_CAT", 99},
    {"YardMumbai3", "drain", "YARD_DRAIN_COVER_WITH_CAT", 48, false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ResetCat. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ResetCat& c, std::ostream* os) {
    *os << c.member << " " << c.spot;
}

class ResetCatTest : public HidingSpotSceneTest, public ::testing::WithParamInterface<ResetCat> {
protected:
    // Multiplies the alphas from the button up to, but not including, the spot, because a cat can
    // fade through a parent as well as by itself. A button at 0.5 inside a clip at 0.5 counts as
    // 0.25.
    static double shownAlpha(runtime::DisplayObject& btn, const runtime::DisplayObject& spot) {
        double alpha = 1;
        for (runtime::DisplayObject* o = &btn; o && o != &spot; o = o->parent()) alpha *= o->alpha;
        return alpha;
    }
    // Fully shown and tappable: opaque, at its full height, and a tap somewhere reaches it.
    bool inView(runtime::DisplayObject& btn, const runtime::DisplayObject& spot) {
        return shownAlpha(btn, spot) > 0.99 && btn.scaleY > 0.95 && reachablePoint(btn).has_value();
    }
};

TEST_P(ResetCatTest, TheCatShowsForMostOfItsClipHidesAgainOnTheStopFrameAndComesBackOnTheNextTap) {
    const ResetCat& c = GetParam();
    // The second level gives the found cat somewhere to go, which the flow check at the end relies
    // on.
    playLevels({c.member, "Backyard1"});
    auto s = scene();
    ASSERT_EQ(s->className(), c.member);
    auto* o = spot(s, c.spot);
    ASSERT_TRUE(o && o->showCat);
    ASSERT_TRUE(tapReachable(*o));
    ASSERT_EQ(o->currentFrame(), 3);
    auto first = std::static_pointer_cast<Clip>(o->iObj()->shared_from_this());
    ASSERT_EQ(first->className(), c.clip);
    EXPECT_EQ(testsupport::dispatchFrame(*first, "reset"), c.stopAt);
    int resets = 0;
    // Counts the resets from outside the spot. Staying at 1 through the idle wait further down
    // shows that the clip does not run round again.
    first->addListener("reset", [&](runtime::Event&) { ++resets; });
    auto* btn = first->getChildByName("catBtn");
    ASSERT_TRUE(btn);

    // Frame by frame until the spot is idle again: when the cat is in view, and when it is gone.
    int firstInView = 0, lastInView = 0, framesInView = 0;
    double alphaBeforeStop = 1;
    // The state is sampled before each step, so frames 1 to stopAt - 1 are measured. The limit of
    // stopAt + 20 rounds keeps a clip that stalls from hanging the test.
    for (int n = 0; n < c.stopAt + 20 && o->currentFrame() == 3 && first->currentFrame() < c.stopAt; ++n) {
        int f = first->currentFrame();
        ASSERT_EQ(first->getChildByName("catBtn"), btn) << "one cat for the whole clip";
        if (inView(*btn, *o)) {
            if (!firstInView) firstInView = f;
            lastInView = f;
            ++framesInView;
        }
        // Overwritten each round, so after the loop it holds the opacity on the last frame before
        // the stop frame.
        alphaBeforeStop = shownAlpha(*btn, *o);
        frames(1);
    }
    EXPECT_EQ(o->currentFrame(), 1) << "idle again on the stop frame";
    EXPECT_EQ(first->currentFrame(), c.stopAt);
    EXPECT_EQ(resets, 1);
    EXPECT_GT(firstInView, 0) << "the cat is never fully in view";
    EXPECT_LE(firstInView, 10) << "fully shown quickly";
    EXPECT_GT(framesInView * 2, c.stopAt) << "in view for most of the clip";
    // At least 1.2 s in view (the stop frame itself is never drawn: it turns the spot idle).
    EXPECT_GE(framesInView, std::min(48, c.stopAt - 1)) << "in view long enough to tap";
    if (c.ducksBack) {
        // For the string's clip of 70 frames the cat may be in view up to frame 64 at the latest.
        EXPECT_LE(lastInView, c.stopAt - 6) << "it ducks back clearly before the clip ends";
        EXPECT_LT(alphaBeforeStop, 0.05) << "gone before the spot turns idle, so nothing jumps";
    }
    EXPECT_TRUE(o->showCat) << "the spot still holds the cat";
    frames(40);
    EXPECT_EQ(o->currentFrame(), 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(count("MEOW"), 0);
    EXPECT_EQ(scene(), s);

    // The next tap shows it afresh; a tap on it while it shows ends the level.
    ASSERT_TRUE(tapReachable(*o));
    ASSERT_EQ(o->currentFrame(), 3);
    ASSERT_TRUE(o->iObj());
    EXPECT_NE(o->iObj(), first.get());
    EXPECT_EQ(o->iObj()->currentFrame(), 1);
    auto* again = o->iObj()->getChildByName("catBtn");
    ASSERT_TRUE(again);
    // The first showing had to be in full view by frame 10, so 12 steps are enough for the second.
    ASSERT_TRUE(stepUntil([&] { return inView(*again, *o); }, 12));
    ASSERT_TRUE(tapReachable(*again));
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"}));
    EXPECT_EQ(s->numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(Drawn, ResetCatTest, ::testing::ValuesIn(kResetCats),
                         [](const ::testing::TestParamInfo<ResetCat>& info) {
                             return std::string(info.param.member) + "_" + info.param.spot;
                         });

TEST_F(HidingSpotSceneTest, TheLaundryGhatSceneStaysOnItsFirstFrame) {
    playLevels({"DhobiGhat1", "DhobiGhat2", "DhobiGhat3", "DhobiGhat4", "DhobiGhat5"});
    for (int n = 1; n <= 5; ++n) {
        std::string id = "DhobiGhat" + std::to_string(n);
        auto s = scene();
        ASSERT_EQ(s->className(), id);
        // Without more than one frame in the timeline, staying on frame 1 would prove nothing.
        EXPECT_GT(s->totalFrames(), 1);
        frames(60);
        EXPECT_EQ(s->currentFrame(), 1) << id;
        EXPECT_FALSE(s->isPlaying()) << id;
        findCat(member(id));
    }
    EXPECT_EQ(screenClass(), "EpisodeComplete");
}

// The cat's tap that uses up the budget: the next level is loaded first, then the game is over.
TEST_F(HidingSpotSceneTest, AFoundTapThatIsTheLastOfTheBudgetEndsTheGameAfterTheNextLevel) {
    playLevels({"Backyard1", "Backyard2"});
    // Two taps are left: one opens the spot, the other catches the cat and brings the counter to
    // 0.
    game().clickCount = 2;
    auto s = scene();
    ASSERT_TRUE(tapReachable(*spot(s, "bObj1")));
    frames(80);
    flow.clear();
    ASSERT_TRUE(tapReachable(*spot(s, "bObj1")->iObj()->getChildByName("catBtn")));
    EXPECT_EQ(game().clickCount, 0);
    // Stops the test before the entries at 1 and 2 are read from a list that is too short.
    ASSERT_GE(flow.size(), 3u);
    EXPECT_EQ(flowNames()[1], "Backyard2");
    EXPECT_EQ(flowNames()[2], "GAME_END");
    advance(3000);
    EXPECT_EQ(screenClass(), "GameOver");
}

// The found sequence while another spot's empty animation runs, and then the time after it.
TEST_F(HidingSpotSceneTest, FindingTheCatWhileAnotherSpotAnimatesReleasesThatSpotToo) {
    playLevels({"Backyard1", "Backyard2"});
    auto s = scene();
    auto* cat = spot(s, "bObj1");
    ASSERT_TRUE(tapReachable(*cat));
    frames(80);
    // Owned, like anim below, because both are examined after the scene has let go of its
    // children.
    auto empty = std::static_pointer_cast<InteractiveObject>(spot(s, "bObj2")->shared_from_this());
    ASSERT_TRUE(tapReachable(*empty));
    frames(5);
    ASSERT_EQ(empty->currentFrame(), 2);
    auto anim = std::static_pointer_cast<Clip>(empty->iObj()->shared_from_this());
    ASSERT_TRUE(tapReachable(*cat->iObj()->getChildByName("catBtn")));
    EXPECT_EQ(count("MEOW"), 1);
    EXPECT_FALSE(listensToTaps(*empty));
    EXPECT_FALSE(anim->hasListener("animComplete", empty.get(), &InteractiveObject::handleAnimComplete));
    // Whatever the removed animation does now reaches no spot.
    anim->dispatchEvent("animComplete");
    // Had the handler still been attached, the event would have sent the spot back to frame 1.
    EXPECT_EQ(empty->currentFrame(), 2);
    advance(3000);
    EXPECT_EQ(screenClass(), "Backyard2");
    EXPECT_EQ(count("MEOW"), 1);
}

// The city bedroom's curtain and painting (the clip named iObj) are spots the scene never marks:
// tapped, they play their empty animations and go idle again, and one still running when the cat
// is found changes nothing of the found sequence.
TEST_F(HidingSpotSceneTest, TheCityBedroomCurtainAndPaintingOnlyEverPlayEmpty) {
    playLevels({"BedroomMumbai1", "BedroomMumbai2", "BedroomMumbai3"});
    for (int n = 1; n <= 3; ++n) {
        std::string id = "BedroomMumbai" + std::to_string(n);
        SCOPED_TRACE(id);
        auto s = scene();
        ASSERT_EQ(s->className(), id);
        // "iObj" here is the name of a child of the scene; it is not the iObj() of a spot, which
        // gives the animation on the spot's current frame.
        for (const char* name : {"curtain", "iObj"}) {
            auto* o = spot(s, name);
            ASSERT_TRUE(o) << name;
            EXPECT_FALSE(o->showCat) << name;
            ASSERT_TRUE(tapReachable(*o)) << name;
            ASSERT_EQ(o->currentFrame(), 2) << name;
            EXPECT_TRUE(stepUntil([&] { return o->currentFrame() == 1; })) << name;
        }
        auto* curtain = spot(s, "curtain");
        ASSERT_TRUE(tapReachable(*curtain));
        frames(5);
        findCat(member(id));
        // The flow is not cleared between levels, so the count grows by one per level and reaches
        // 3.
        EXPECT_EQ(count("MEOW"), n);
    }
    advance(3000);
    EXPECT_EQ(count("MEOW"), 3);
    EXPECT_EQ(screenClass(), "EpisodeComplete");
}

}  // namespace
