// The scenes that run their own timers and tweens (blinking, moving, the doorbell, place
// cycling): once another screen has taken the display, nothing of theirs acts any more.

#include <functional>
#include <sstream>

#include "support/SceneFixture.h"

namespace {

using ClipPtr = std::shared_ptr<runtime::MovieClip>;

struct Member {
    const char* id;
    // Brings the scene to where its timers are running (after placement, most are already).
    std::function<bool(runtime::MovieClip&)> running;
};

void PrintTo(const Member& m, std::ostream* os) {
    *os << m.id;
}

const std::vector<Member>& members() {
    auto wait = [](double ms) {
        return [ms](runtime::MovieClip&) {
            runtime::Runtime::current().advance(ms);
            return true;
        };
    };
    static const std::vector<Member> all = {
        {"Level7", wait(1100)},   // eyes open, the closing pending
        {"Level25", wait(1100)},  // the same
        {"Level40", wait(300)},   // shown from the start, the first opening pending
        {"Level10", wait(500)},   // mid-glide
        {"Level27", wait(700)},   // between jumps
        {"Level37", wait(400)},   // between moves
        {"Level30", wait(1200)},  // past its opening, the cycle running
        {"Level9",
         [](runtime::MovieClip& s) {
             auto& rt = runtime::Runtime::current();
             rt.advance(800);  // the door shut
             auto* ring = s.child("ringBtn");
             auto* cat = s.child("level9.kittyBtn");
             if (!ring || !cat) return false;
             runtime::Rect b = ring->getBounds(nullptr);
             rt.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
             rt.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
             for (int i = 0; i < 10 && !cat->visible; ++i) rt.advance(rt.frameMs());
             return cat->visible;  // open, its closing pending
         }},
    };
    return all;
}

// What a timer or tween would change: each piece's frame, place, visibility and opacity.
void describe(const runtime::DisplayObject& o, std::ostream& out, int depth) {
    out << std::string(depth, ' ') << o.name << " " << o.className() << " " << o.x << "," << o.y << " "
        << o.visible << " " << o.alpha;
    if (auto* c = dynamic_cast<const runtime::MovieClip*>(&o)) out << " frame " << c->currentFrame();
    out << "\n";
    if (auto* box = dynamic_cast<const runtime::DisplayObjectContainer*>(&o))
        for (auto& c : box->children()) describe(*c, out, depth + 1);
}
std::string state(const runtime::DisplayObject& o) {
    std::ostringstream out;
    describe(o, out, 0);
    return out.str();
}

class TimedSceneTest : public testsupport::SceneFixture,
                       public ::testing::WithParamInterface<std::tuple<Member, std::string>> {};

TEST_P(TimedSceneTest, NothingActsOnTheSceneOnceItHasLeftTheDisplay) {
    auto& [member, exit] = GetParam();
    start();
    if (!drawn(member.id)) GTEST_SKIP() << member.id << " is not drawn";
    ClipPtr s = show(member.id);
    ASSERT_TRUE(s);
    ASSERT_TRUE(member.running(*s));
    int position = game().levelController()->levelPosition();
    if (exit == "back") {
        backOutOfLevel();
    } else {
        game().clickCount = 1;
        tap(790, 470);  // the last tap of the budget, on the scene
    }
    const std::string shown = exit == "back" ? "HomeScreen" : "GameOver";
    ASSERT_EQ(screenClass(), shown);
    std::string left = state(*s);
    advance(6000);
    EXPECT_EQ(state(*s), left) << "something acted on the scene after it had gone";
    EXPECT_EQ(screenClass(), shown);
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(screenChanges(), 1);
    EXPECT_EQ(game().levelController()->levelPosition(), position) << "a next level was loaded";
}

INSTANTIATE_TEST_SUITE_P(Timed, TimedSceneTest,
                         ::testing::Combine(::testing::ValuesIn(members()),
                                            ::testing::Values(std::string("back"), std::string("gameover"))),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).id) + "_" + std::get<1>(p.param);
                         });

}  // namespace
