// The "not this" of a prop: a tap on it plays its short reaction, charged like any tap, and
// nothing else happens. Each case plays its scene twice from the same start, once untouched and
// once with the prop tapped: when the reaction is over the two scenes are the same in every
// frame and every piece, and on the way no more of the cat was ever in sight than untouched.

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "game/levels/LevelRegistry.h"
#include "runtime/display/Stage.h"
#include "support/LevelFixture.h"

namespace {

using Clip = runtime::MovieClip;
using runtime::DisplayObject;
using Kind = lurkpaw::Reaction::Kind;

struct ReactionCase {
    std::string level;
    const lurkpaw::Reactions* table;
    const lurkpaw::Reaction* row;
};

void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << c.level << "." << c.row->prop;
}

// Every reaction of every scene; a family's once, on its first member.
std::vector<ReactionCase> allReactions() {
    std::vector<ReactionCase> out;
    std::vector<const lurkpaw::Reactions*> seen;
    for (auto& e : lurkpaw::levelClasses()) {
        if (!e.reactions || std::count(seen.begin(), seen.end(), e.reactions)) continue;
        seen.push_back(e.reactions);
        for (auto& r : e.reactions->props) out.push_back({e.id, e.reactions, &r});
    }
    return out;
}

bool holdsCat(const DisplayObject& o) {
    if (lurkpaw::catNames().count(o.name)) return true;
    if (auto* box = const_cast<DisplayObject&>(o).asContainer())
        for (auto& c : box->children())
            if (holdsCat(*c)) return true;
    return false;
}

class ReactionTest : public testsupport::LevelFixture, public ::testing::WithParamInterface<ReactionCase> {
protected:
    // Everything the scene shows, a line a piece: where it is, how, and on which frame.
    std::string snapshot(DisplayObject& o, int depth = 0) {
        std::ostringstream out;
        out << std::string(depth, ' ') << o.name << "/" << o.className() << " " << o.x << "," << o.y << " "
            << o.scaleX << "," << o.scaleY << " " << o.rotation << " " << o.alpha
            << (o.visible ? "" : " hidden");
        if (auto* c = dynamic_cast<Clip*>(&o))
            out << " f" << c->currentFrame() << (c->isPlaying() ? ">" : "");
        out << "\n";
        if (auto* box = o.asContainer())
            for (auto& c : box->children()) out << snapshot(*c, depth + 1);
        return out.str();
    }
    std::vector<DisplayObject*> cats(DisplayObject& o) {
        std::vector<DisplayObject*> out;
        std::function<void(DisplayObject&)> walk = [&](DisplayObject& d) {
            if (!d.visible) return;
            if (lurkpaw::catNames().count(d.name)) out.push_back(&d);
            if (auto* box = d.asContainer())
                for (auto& c : box->children()) walk(*c);
        };
        walk(o);
        return out;
    }
    // How many pixels of each cat are in sight: drawn alone with what lies over it (everything
    // drawn under it is put out of the picture), then without it.
    int catPixels(DisplayObject& scene) {
        int n = 0;
        for (auto* cat : cats(scene)) {
            std::vector<DisplayObject*> under;
            for (auto* o = cat; o && o != &scene; o = o->parent())
                for (auto& sibling : o->parent()->children()) {
                    if (sibling.get() == o) break;
                    if (sibling->visible) under.push_back(sibling.get());
                }
            for (auto* u : under) u->visible = false;
            auto with = platform.draw(rt(), 0.5);
            cat->visible = false;
            auto without = platform.draw(rt(), 0.5);
            cat->visible = true;
            for (auto* u : under) u->visible = true;
            for (size_t i = 0; i + 3 < with.pixels.size(); i += 4) {
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(with.pixels[i + k] - without.pixels[i + k]));
                n += d > 24;
            }
        }
        return n;
    }

    struct Run {
        std::vector<int> catSeen;  // every second frame of the reaction
        std::string end;           // the scene once the reaction is over
    };
    // Plays the scene to where it waits, then, tapped or not, through the reaction's length.
    Run play(bool tapped) {
        auto& c = GetParam();
        playLevels({c.level});
        frames(60);
        auto s = scene();
        auto* prop = s->child(c.row->prop);
        EXPECT_TRUE(prop);
        if (!prop) return {};
        auto at = reachablePoint(*prop);
        EXPECT_TRUE(at) << "the prop can be tapped";
        Run run;
        int length = lurkpaw::reactionFrames(c.row->kind);
        double taps = game().clickCount;
        auto rest = snapshot(*prop);
        if (tapped && at) tap(at->x, at->y);
        for (int f = 1; f <= length + 1; ++f) {
            frames(1);
            if (tapped && at && f == 2) {
                EXPECT_NE(snapshot(*prop), rest) << "the prop moves";
                tap(at->x, at->y);  // a second tap while it plays starts nothing new
            }
            if (f % 2 == 0) run.catSeen.push_back(catPixels(*s));
        }
        EXPECT_EQ(game().clickCount, taps - (tapped ? 2 : 0)) << "each tap is charged";
        EXPECT_EQ(screen(), s.get());
        EXPECT_EQ(count("MEOW"), 0);
        run.end = snapshot(*s);
        return run;
    }
};

TEST_P(ReactionTest, PlaysOnceMovesOnlyThePropAndShowsNoMoreOfTheCat) {
    auto& c = GetParam();
    {
        playLevels({c.level});
        auto s = scene();
        std::vector<const char*> pieces = {c.row->prop};
        pieces.insert(pieces.end(), c.row->with.begin(), c.row->with.end());
        pieces.insert(pieces.end(), c.row->carries.begin(), c.row->carries.end());
        for (const char* p : pieces) {
            auto* piece = s->child(p);
            ASSERT_TRUE(piece) << p;
            EXPECT_FALSE(holdsCat(*piece)) << p << " holds the cat: its reaction would move it";
        }
    }
    Run untouched = play(false);
    Run tapped = play(true);
    EXPECT_EQ(tapped.end, untouched.end) << "back at rest, and nothing else changed";
    ASSERT_EQ(tapped.catSeen.size(), untouched.catSeen.size());
    for (size_t i = 0; i < tapped.catSeen.size(); ++i)
        EXPECT_LE(tapped.catSeen[i], untouched.catSeen[i] + 4)
            << "frame " << 2 * (i + 1) << " shows more cat";
}

// The trick's clip owns its pieces once it plays: a reaction caught by it gives way, and a prop
// tapped while it plays does not react.
class ReactionAndTrickTest : public testsupport::LevelFixture {
protected:
    std::string sceneAfter(const std::vector<std::pair<int, const char*>>& taps, int total) {
        playLevels({"Level19"});
        frames(60);
        auto s = scene();
        for (int f = 0; f <= total; ++f) {
            for (auto& [at, what] : taps) {
                if (at != f) continue;
                EXPECT_TRUE(tapReachable(*s->child(what))) << what;
            }
            frames(1);
        }
        std::ostringstream out;
        auto* teddy = s->child("level.teddy");
        auto* clip = s->child<Clip>("level");
        out << teddy->x << "," << teddy->y << " " << teddy->rotation << " f" << clip->currentFrame();
        return out.str();
    }
};

TEST_F(ReactionAndTrickTest, TheRevealOwnsThePropsItMoves) {
    std::string reveal = sceneAfter({{0, "ratBtn"}}, 100);
    EXPECT_EQ(sceneAfter({{0, "level.teddy"}, {1, "ratBtn"}}, 100), reveal)
        << "a wobble gives way to the reveal";
    EXPECT_EQ(sceneAfter({{0, "ratBtn"}, {50, "level.teddy"}}, 100), reveal) << "no wobble while it plays";
    EXPECT_EQ(sceneAfter({{0, "ratBtn"}, {50, "level.teddy"}}, 51), sceneAfter({{0, "ratBtn"}}, 51));
}

// Level16's horn shows the cat in the cart's box, which hides it again and goes back to rest:
// the box then rattles again.
TEST_F(ReactionAndTrickTest, PropsAnswerAgainOnceTheTrickIsBackAtRest) {
    playLevels({"Level16"});
    frames(10);
    auto s = scene();
    auto* clip = s->child<Clip>("level");
    ASSERT_TRUE(tapReachable(*s->child("hornBtn")));
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 1 && !clip->isPlaying(); }, 200));
    auto* box = s->child("level.cartBox");
    double x = box->x;
    ASSERT_TRUE(tapReachable(*box));
    frames(2);
    EXPECT_NE(box->x, x);
    frames(lurkpaw::reactionFrames(Kind::Rattle));
    EXPECT_EQ(box->x, x);
}

INSTANTIATE_TEST_SUITE_P(Props, ReactionTest, ::testing::ValuesIn(allReactions()), [](const auto& info) {
    std::string name = info.param.level + "_" + info.param.row->prop;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

}  // namespace
