#include "game/levels/CatPuzzle.h"

#include "game/app/Main.h"
#include "game/levels/LevelRegistry.h"
#include "support/PuzzleFixture.h"

namespace {

using Clip = runtime::MovieClip;

// Which class plays each puzzle, and binds the clips the puzzles place.
TEST(CatPuzzleClasses, EachPuzzleAndClipIsPlayedByItsFamilysClass) {
    struct Case {
        const char* id;
        const char* className;
        bool level;
    };
    for (auto c : {Case{"CatPuzzle01", "PiecePuzzle", true}, Case{"CatPuzzle02", "PiecePuzzle", true},
                   Case{"CatPuzzle03", "RopePuzzle", true}, Case{"CatPuzzle04", "TwoAnswerPuzzle", true},
                   Case{"CatPuzzle05", "TwoAnswerPuzzle", true}, Case{"CatPuzzle06", "OrderPuzzle", true},
                   Case{"CatPuzzle07", "TwoAnswerPuzzle", true}, Case{"CatPuzzle08", "TwoAnswerPuzzle", true},
                   Case{"CatPuzzle09", "TwoAnswerPuzzle", true}, Case{"CatPuzzle10", "TwoAnswerPuzzle", true},
                   Case{"CatPuzzle11", "TwoAnswerPuzzle", true},
                   Case{"cutTheRope4b", "WrongAnswerClip", false}, Case{"cutTheRopeA", "CatClip", false}}) {
        auto* e = lurkpaw::findLevelClass(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_STREQ(e->className, c.className) << c.id;
        EXPECT_EQ(e->level, c.level) << c.id;
    }
}

// The puzzles where the shipped episodes put them: CatPuzzle10 ends the game, CatPuzzle01 its
// episode.
class PuzzleEndTest : public testsupport::PuzzleFixture {
protected:
    // Plays the level at its place in the shipped episodes, with `taps` to spend.
    std::shared_ptr<Clip> play(const std::string& id, double taps) {
        start();
        game().addListener(lurkpaw::GameEvent::GAME_END,
                           [this](runtime::Event&) { flow.push_back("GAME_END"); });
        std::string error;
        EXPECT_TRUE(game().playLevel(id, taps, error)) << error;
        flow.clear();
        auto* s = screen();
        return s ? std::dynamic_pointer_cast<Clip>(s->shared_from_this()) : nullptr;
    }
    bool counterShown() { return main().clicks() && main().clicks()->visible; }
    void waitForQuestion(const std::shared_ptr<Clip>& s) {
        ASSERT_TRUE(stepUntil([&] { return s->currentFrame() == 1 && s->getChildByName("trueBtn"); }, 400));
    }
    // CatPuzzle10 answered wrong once, then right, and its cat found.
    void finishTheGame() {
        auto s = play("CatPuzzle10", 20);
        ASSERT_TRUE(s);
        EXPECT_EQ(game().currentEpisode(), 13);
        EXPECT_TRUE(counterShown());
        ASSERT_TRUE(tapReachable(*part(s, "falseBtn")));
        waitForQuestion(s);
        ASSERT_TRUE(tapReachable(*part(s, "trueBtn")));
        EXPECT_EQ(clicks(), 18) << "the wrong and the right answer cost a tap each";
        auto* found = part<Clip>(s, "movFrame3");
        ASSERT_TRUE(found && stepUntil([&] { return !found->isPlaying(); }, 100));
        ASSERT_TRUE(tapReachable(*part(s, "movFrame3.catBtn")));
    }
};

TEST_F(PuzzleEndTest, FindingTheLastCatOfTheGameIsNotChargedAndShowsTheEndScreen) {
    finishTheGame();
    EXPECT_EQ(flow, (std::vector<std::string>{"MEOW", "GAME_END", "page GameEnd", "screen EndScreen"}));
    EXPECT_EQ(clicks(), 18) << "the finding tap is not charged";
    EXPECT_EQ(screenClass(), "EndScreen");
    EXPECT_FALSE(counterShown());
    EXPECT_FALSE(game().game_on);
}

// Share and rate keep the end screen and give nothing; restart plays the first episode again
// with the budget recorded for it, and every episode keeps its budget, stored as it was.
TEST_F(PuzzleEndTest, TheEndScreenSharesRatesAndRestartsFromTheFirstEpisodeKeepingTheProgress) {
    finishTheGame();
    game().unlockEpisodes(1, 40);
    const auto stored = storedKeyValue()["ep_taps"];
    ASSERT_EQ(stored, nlohmann::json::parse("[51, 40]"));
    advance(2250);
    auto* shown = screen();
    auto* end = part<Clip>(std::dynamic_pointer_cast<Clip>(shown->shared_from_this()), "endScreen");
    ASSERT_TRUE(end);
    ASSERT_EQ(end->currentFrame(), 89);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tapReachable(*end->child("share_btn")));
        ASSERT_TRUE(tapReachable(*end->child("rate_btn")));
    }
    EXPECT_EQ(screen(), shown);
    EXPECT_EQ(clicks(), 18) << "no tap is charged on the end screen";
    EXPECT_EQ(platform.openedUrls(),
              (std::vector<std::string>{game().game_market_url, game().game_market_url}));
    EXPECT_EQ(storedKeyValue()["user_rated"], "false");

    flow.clear();
    ASSERT_TRUE(tapReachable(*end->child("restart_btn")));
    EXPECT_EQ(screenClass(), "Tutorial_01");
    EXPECT_EQ(game().currentEpisode(), 0);
    EXPECT_EQ(game().clickCount, 51) << "the recorded budget, not the taps left";
    EXPECT_TRUE(game().game_on);
    EXPECT_TRUE(counterShown());
    EXPECT_EQ(storedKeyValue()["ep_taps"], stored);
    EXPECT_EQ(game().levelController()->getTapsForEpisode(1), 40) << "episode 2 stays open";
}

// The last level of an episode that is not the last one: its cat leads to the episode-complete
// screen, and the finding tap is not charged either.
TEST_F(PuzzleEndTest, ThePuzzleThatEndsAnEpisodeLeadsToTheEpisodeCompleteScreen) {
    auto s = play("CatPuzzle01", 20);
    ASSERT_TRUE(s);
    ASSERT_TRUE(tapReachable(*part(s, "puzzlePiece")));
    ASSERT_TRUE(stepUntil([&] { return !s->isPlaying(); }, 60));
    ASSERT_TRUE(tapReachable(*part(s, "catBtn")));
    EXPECT_EQ(screenClass(), "EpisodeComplete");
    EXPECT_EQ(count("screen EndScreen"), 0);
    EXPECT_EQ(clicks(), 19);
}

}  // namespace
