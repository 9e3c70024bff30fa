/*
 * Checks what a display tree reports when a subtree joins or leaves the stage, and how an object's
 * size is measured once it is scaled and turned. Recorded listeners append "type:name" to a shared
 * log, whose order shows that a parent is told before its children. Handlers that change the tree
 * in the middle of a removal are covered too: the outcome has to follow the tree as they left it.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using Log = std::vector<std::string>;

class ContainerTest : public testsupport::RuntimeFixture {
protected:
    std::shared_ptr<Sprite> named(const std::string& n) {
        auto s = make<Sprite>();
        s->name = n;
        return s;
    }
    void record(DisplayObject& o) {
        // The listener refers to o itself and reads its name when the event arrives, so o must
        // still exist whenever one of these events is sent to it.
        for (auto* type : {&Event::ADDED_TO_STAGE, &Event::REMOVED_FROM_STAGE})
            o.addListener(*type, [this, &o, type](Event&) { log.push_back(*type + ":" + o.name); });
    }
    Log log;
};

TEST_F(ContainerTest, JoiningAndLeavingTheStageReachesTheWholeSubtree) {
    auto screen = named("screen"), panel = named("panel"), button = named("button");
    panel->addChild(button);
    screen->addChild(panel);
    for (auto* o : {screen.get(), panel.get(), button.get()}) record(*o);
    auto offStage = named("off");
    offStage->addChild(screen);
    // Joining a parent that is itself off the stage sends neither event.
    EXPECT_TRUE(log.empty());

    // The screen still has offStage as its parent here. The move sends addedToStage alone, because
    // nothing in the subtree was on the stage before.
    stage().addChild(screen);
    EXPECT_EQ(log, (Log{"addedToStage:screen", "addedToStage:panel", "addedToStage:button"}));
    EXPECT_EQ(button->stage(), &stage());
    log.clear();
    stage().removeChild(screen.get());
    EXPECT_EQ(log, (Log{"removedFromStage:screen", "removedFromStage:panel", "removedFromStage:button"}));
    EXPECT_EQ(button->stage(), nullptr);
}

TEST_F(ContainerTest, WhatAHandlerDoesWhileASubtreeLeavesIsRespected) {
    // A scene that resets itself as it leaves makes new children meanwhile: they are off the stage too.
    auto door = clip("Door");
    stage().addChild(door);
    door->addListener(Event::REMOVED_FROM_STAGE, [&](Event&) { door->gotoAndStop("cat"); });
    stage().removeChild(door.get());
    auto* catBtn = door->child("iObj.catBtn");
    ASSERT_NE(catBtn, nullptr);
    EXPECT_EQ(catBtn->stage(), nullptr);
    EXPECT_FALSE(catBtn->visibleOnStage());

    // A piece the leaving screen hands to the stage stays displayed, and is told it left only once.
    auto screen = named("screen"), keep = named("keep");
    screen->addChild(keep);
    stage().addChild(screen);
    // Recording starts once keep is on the stage, so its first addedToStage is not in the log.
    record(*keep);
    screen->addListener(Event::REMOVED_FROM_STAGE, [&](Event&) { stage().addChild(keep); });
    stage().removeChild(screen.get());
    EXPECT_EQ(keep->parent(), &stage());
    EXPECT_EQ(keep->stage(), &stage());
    EXPECT_EQ(log, (Log{"removedFromStage:keep", "addedToStage:keep"}));
}

TEST_F(ContainerTest, WidthAndHeightAreDrawnBoundsInTheParentsSpace) {
    auto main = showMain();
    auto* door = main->getChildByName("door");
    EXPECT_DOUBLE_EQ(door->width(), 60);
    // The 60 x 40 box becomes 120 x 40 by the scale, and the quarter turn then swaps the sides to
    // 40 x 120.
    door->scaleX = 2;
    door->rotation = 90;
    EXPECT_NEAR(door->width(), 40, 1e-9);
    EXPECT_NEAR(door->height(), 120, 1e-9);
    // The door's origin is at (400, 200). The turn swings its height of 40 to the left, so the
    // left edge is 400 - 40 = 360 while the top stays at 200.
    Rect b = door->getBounds(nullptr);
    EXPECT_NEAR(b.x, 360, 1e-9);
    EXPECT_NEAR(b.y, 200, 1e-9);
}

}  // namespace
}  // namespace runtime
