/*
 * Checks the layer that passes a back end's input and time to the runtime, decides when a frame
 * has to be drawn, and answers questions about the store and the display tree as text. The fixture
 * notes the key codes that reach the stage, so a test can compare them with the recorded script
 * and with what each call returned.
 */
#include "platform/common/FrontEnd.h"

#include <sstream>
#include <vector>

#include "runtime/events/Event.h"
#include "support/CountingRenderer.h"
#include "support/RuntimeFixture.h"

namespace platform {
namespace {

using runtime::KeyboardEvent;
using runtime::namedKey;

class FrontEndTest : public testsupport::RuntimeFixture {
protected:
    FrontEndTest() {
        stage().addListener(KeyboardEvent::KEY_DOWN, [this](runtime::Event& e) {
            keys.push_back(static_cast<KeyboardEvent&>(e).keyCode);
        });
    }
    FrontEnd front;
    std::vector<int> keys;  // what reached the stage
};

// A recording replays headless what the player did: pointer at whole units, held keys as the
// game took them, a focus change once, the waits between on the game clock.
TEST_F(FrontEndTest, TheRecordingIsTheScriptOfWhatTheGameReceived) {
    std::ostringstream out;
    front.record(&out);
    front.move(rt(), 5, 5);  // a hover: nothing a replay needs
    rt().advance(100);
    // Rounded to the nearest unit before the stage sees it: 10.4, 20.6 becomes 10, 21, and the
    // 30.5 below becomes 31. The script therefore holds the same numbers the game got.
    front.press(rt(), 10.4, 20.6);
    EXPECT_EQ(stage().pointer().x, 10);
    EXPECT_EQ(stage().pointer().y, 21);
    front.move(rt(), 30.5, 20);
    front.release(rt(), 30.5, 20);
    // No button is down any more, so this move leaves no line, just like the hover.
    front.move(rt(), 40, 40);
    EXPECT_FALSE(front.key(rt(), *namedKey("back"), false));
    EXPECT_FALSE(front.key(rt(), *namedKey("back"), true));  // held: once a press
    // A repeat of M without a first press is neither recorded nor passed on; the M in keys comes
    // from the press after recording stops.
    EXPECT_FALSE(front.key(rt(), *namedKey("m"), true));
    rt().advance(50);
    // Both left presses are recorded because each one moves the focus ring, yet neither shows up
    // in keys.
    EXPECT_FALSE(front.key(rt(), *namedKey("left"), false));
    EXPECT_FALSE(front.key(rt(), *namedKey("left"), true));  // held: the ring moves on
    EXPECT_TRUE(rt().focusRing().shown());
    EXPECT_TRUE(front.key(rt(), *namedKey("f11"), false)) << "full screen is the back end's";
    EXPECT_TRUE(front.key(rt(), *namedKey("f11"), true));
    front.otherKey(rt(), 'q', false);
    front.otherKey(rt(), 'q', true);
    EXPECT_TRUE(front.deactivate(rt()));
    EXPECT_FALSE(front.deactivate(rt())) << "focus lost and minimised: one deactivation";
    EXPECT_TRUE(front.activate(rt()));
    EXPECT_FALSE(front.activate(rt()));
    // Ends the recording: the next key still reaches the stage but adds no line.
    front.record(nullptr);
    front.key(rt(), *namedKey("m"), false);

    EXPECT_EQ(out.str(),
              "wait 100\npress 10 21\nmove 31 20\nrelease 31 20\nkey back\nwait 50\nkey left\nkey left\n"
              "key f11\ndeactivate\nactivate\n");
    EXPECT_EQ(keys, (std::vector<int>{KeyboardEvent::BACK, 'q', KeyboardEvent::M}));
}

TEST_F(FrontEndTest, AFrameIsDrawnWhenThePictureChangedOrTheOutputMustBeDrawnAnew) {
    auto main = showMain();
    testsupport::CountingRenderer r;
    EXPECT_TRUE(front.draw(rt(), r)) << "the first frame";
    front.advance(rt(), 100);
    EXPECT_FALSE(front.draw(rt(), r));
    // Asks for a single frame: the draw after it uses the request up, and the one after that has
    // nothing to do.
    front.redraw();
    EXPECT_TRUE(front.draw(rt(), r)) << "resized or uncovered";
    EXPECT_FALSE(front.draw(rt(), r));
    main->x += 1;
    EXPECT_TRUE(front.draw(rt(), r));
    EXPECT_EQ(r.frames, 3);
}

TEST_F(FrontEndTest, AStallIsNotReplayedFrameByFrame) {
    front.advance(rt(), 60000);
    EXPECT_LE(rt().now(), FrontEnd::kMaxFrameMs);
    // The clock moves in whole frames, so it may stop short of the cap, but by less than one
    // frame.
    EXPECT_GT(rt().now(), FrontEnd::kMaxFrameMs - rt().frameMs());
}

TEST_F(FrontEndTest, TheStoreAnswerIsOneLineOfJsonEvenForTextThatIsNotUtf8) {
    EXPECT_EQ(storeAnswer(rt()), "{}") << "before the game opened its store";
    // A lone E9 byte is not valid UTF-8; the answer carries U+FFFD in its place instead of
    // failing.
    rt().store("lpw2")->data()["name"] = std::string("caf\xe9");
    rt().store("other")->data()["x"] = 1;
    EXPECT_EQ(storeAnswer(rt()), "{\"name\":\"caf\xef\xbf\xbd\"}") << "the first store opened, the game's";
}

TEST_F(FrontEndTest, TheTreeAnswerEndsWithoutANewlineAndMarksTheFocusedObject) {
    auto button = library().create("CatButton");
    button->addListener(runtime::MouseEvent::CLICK, [](runtime::Event&) {});
    stage().addChild(button);
    std::string tree = treeAnswer(rt());
    // Must stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(tree.empty());
    EXPECT_NE(tree.back(), '\n');
    EXPECT_EQ(tree.find("focused"), std::string::npos);
    front.key(rt(), *namedKey("down"), false);
    ASSERT_EQ(rt().focusRing().focused(), button.get());
    EXPECT_NE(treeAnswer(rt()).find("focused"), std::string::npos);
}

}  // namespace
}  // namespace platform
