#include "game/core/LevelScene.h"

#include "support/SceneFixture.h"

namespace {

using lurkpaw::AfterCat;

// A level on a real drawing whose cat the test finds.
class FoundLevel : public lurkpaw::LevelScene {
public:
    explicit FoundLevel(AfterCat after) : LevelScene("Backyard", after) {}
    using LevelScene::found;
};

class LevelSceneTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        start([](runtime::Library& lib) {
            lib.bindClass("FoundLevel", [] { return runtime::make<FoundLevel>(AfterCat::NextLevel); });
            lib.bindClass("LastLevel", [] { return runtime::make<FoundLevel>(AfterCat::EndOfGame); });
        });
        // What the scene still shows when the shell hears of it.
        game().addListener(lurkpaw::ScreenEvent::MEOW,
                           [this](runtime::Event&) { childrenAtMeow = level ? level->numChildren() : -1; });
    }
    std::shared_ptr<FoundLevel> level;
    int childrenAtMeow = -1;
};

// Found, the level clears itself and says so; the shell meows and moves on, once, however often
// the level says it.
TEST_F(LevelSceneTest, FoundClearsTheSceneThenTheShellMeowsAndMovesOnOnce) {
    level = show<FoundLevel>("FoundLevel");
    ASSERT_TRUE(level);
    ASSERT_GT(level->numChildren(), 0);
    level->found();
    level->found();
    EXPECT_EQ(childrenAtMeow, 0);
    EXPECT_EQ(flow, kEnded);
    EXPECT_NE(screen(), level.get());
}

TEST_F(LevelSceneTest, TheLastLevelOfTheGameEndsOnTheEndScreen) {
    level = show<FoundLevel>("LastLevel");
    ASSERT_TRUE(level);
    level->found();
    EXPECT_EQ(flow, (std::vector<std::string>{"MEOW", "page GameEnd", "screen EndScreen"}));
}

// A level that no shell shows (made by hand) clears itself and asks for nothing.
TEST_F(LevelSceneTest, ALevelNobodyShowsOnlyClearsItself) {
    auto alone = runtime::make<FoundLevel>(AfterCat::NextLevel);
    flow.clear();
    alone->found();
    EXPECT_EQ(alone->numChildren(), 0);
    EXPECT_TRUE(flow.empty());
}

}  // namespace
