/*
 * Drives the episode model inside a booted game: which episodes the level list yields, which of
 * them are open, and how their levels are handed out in order. An episode counts as open when it
 * has a tap budget, so most checks ask for a budget or for its absence. Budgets are read both from
 * the model and from the stored ep_taps array, whose index is the episode number. Each test boots
 * first, on the shipped levels or on an episodes.xml written beforehand, and lets time pass before
 * it asks; a restart then shows what was stored.
 */
#include "game/data/LevelController.h"

#include <filesystem>
#include <fstream>

#include "game/app/GameSingleton.h"
#include "support/GameFixture.h"

namespace {

using testsupport::FixtureScene;

class LevelControllerTest : public testsupport::GameFixture {
protected:
    // Looked up on each call, so no reference to the model is held across a restart.
    lurkpaw::LevelController& model() { return *game().levelController(); }
    void bootWithScenes() {
        boot(FixtureScene::bindToShippedLevels);
        advance(100);
    }
};

TEST_F(LevelControllerTest, TheShippedFileGivesFourteenEpisodesOnlyTheFirstUnlocked) {
    bootWithScenes();
    auto& eps = model().getEpisodeInfo();
    ASSERT_EQ(eps.size(), 14u);
    size_t levels = 0;
    for (auto& e : eps) levels += e.levels.size();
    EXPECT_EQ(levels, 139u);
    EXPECT_EQ(eps[2].levels.size(), 9u);
    EXPECT_FALSE(eps[0].minigame.has_value());
    // The minigame variables compare as the text of the file, so this is ".7" and not "0.7".
    EXPECT_EQ(eps[3].minigame->variables.at("interval"), ".7");
    EXPECT_EQ(eps[13].levels.back().name, "CatPuzzle10");
    EXPECT_EQ(model().getTapsForEpisode(0), 51);
    for (int i = 1; i < 14; ++i) EXPECT_FALSE(model().getTapsForEpisode(i).has_value()) << i;
    // One past the last episode and one below the first: an index out of range gives no budget,
    // the same answer as a locked episode.
    EXPECT_FALSE(model().getTapsForEpisode(14).has_value());
    EXPECT_FALSE(model().getTapsForEpisode(-1).has_value());
}

TEST_F(LevelControllerTest, AnUnlockIsStoredAndSurvivesARestart) {
    bootWithScenes();
    game().unlockEpisodes(1, 40);
    // Position is the episode number: 51 is the first-run budget of episode 0, 40 the one just
    // given to episode 1.
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51, 40]"));
    restart(FixtureScene::bindToShippedLevels);
    advance(100);
    EXPECT_EQ(model().getTapsForEpisode(0), 51);
    EXPECT_EQ(model().getTapsForEpisode(1), 40);
    EXPECT_FALSE(model().getTapsForEpisode(2).has_value());
    EXPECT_GE(lineIndex("1) ep_tap 40"), 0);
}

TEST_F(LevelControllerTest, TopUpGoesToTheLatestUnlockedEpisode) {
    bootWithScenes();
    model().unlockEpisode(1, 40);
    // Makes the played episode differ from the latest open one. A top-up that followed the played
    // episode would store [61, 40] instead of [51, 50].
    model().setEpisodeNum(0);  // episode 0 is the one being played
    model().addNewTapsToLatestEpisode(10);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51, 50]"));
    EXPECT_EQ(model().getTapsForEpisode(1), 50);
    EXPECT_EQ(model().getTapsForEpisode(0), 51);
    EXPECT_EQ(model().episodeNum(), 0);
}

TEST_F(LevelControllerTest, AnEpisodeHandsOutItsLevelsThenTheEpisodeCompleteScreen) {
    bootWithScenes();
    auto ids = testsupport::shippedLevels()[2];
    model().setEpisodeNum(2);
    // Making an episode current selects no level yet; the first getNextLevel() does.
    EXPECT_TRUE(model().getCurrentLevel().empty());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(model().getNextLevel().name, ids[i]);
        EXPECT_EQ(model().getCurrentLevel().name, ids[i]);
        // The number runs one ahead of the level's place counted from 1: the first level handed
        // out gives 2, the ninth gives 10.
        EXPECT_EQ(model().currentLevel(), static_cast<int>(i) + 2);
    }
    // Asking beyond the end can be repeated: the position stays at 9, the number of levels, and
    // the last level stays the current one.
    for (int later = 0; later < 3; ++later)
        EXPECT_EQ(model().getNextLevel(), lurkpaw::screens::EpisodeComplete);
    EXPECT_EQ(model().levelPosition(), 9);
    EXPECT_EQ(model().getCurrentLevel().name, ids.back());
    model().setEpisodeNum(2);
    EXPECT_EQ(model().getNextLevel().name, ids[0]) << "making an episode current restarts it";
}

TEST_F(LevelControllerTest, AnIdThatNoClassAnswersIsLeftOutAndTheEpisodePlaysOn) {
    makeOwnAssets();
    std::ofstream(ownData("episodes.xml")) << R"(<episodes>
        <episode id="0" icon="MenuItem_1">
          <level id="Tutorial_01"/><level id="ZzNoSuchScene"/><level id="Level2"/>
        </episode>
        <episode id="1" icon="MenuItem_2"><level id="Level2"/></episode>
      </episodes>)";
    // Only two ids get a class, so the third id in the file has nothing to play it. The file has
    // to be written before this boot.
    boot([](runtime::Library& lib) { FixtureScene::bindTo(lib, {"Tutorial_01", "Level2"}); });
    advance(5100);
    auto lines = linesWith("ZzNoSuchScene");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(model().getEpisodeInfo()[0].levels.size(), 2u);

    game().startFromEpisode(0);
    EXPECT_EQ(screenClass(), "Tutorial_01");
    tap(400, 240);
    EXPECT_EQ(screenClass(), "Level2");
    tap(400, 240);
    EXPECT_EQ(game().currentScreen, lurkpaw::screens::EpisodeComplete);
    // Two cats were found but one tap was charged, 51 - 1 = 50: the tap that completes the episode
    // is free.
    EXPECT_EQ(game().clickCount, 50);
}

TEST_F(LevelControllerTest, MoreStoredBudgetsThanEpisodesAreHarmless) {
    bootWithScenes();
    // Stores 16 entries for 14 episodes; entries 14 and 15 belong to no episode.
    for (int ep = 1; ep < 16; ++ep) game().unlockEpisodes(ep, ep);
    restart(FixtureScene::bindToShippedLevels);
    advance(100);
    EXPECT_EQ(model().getTapsForEpisode(13), 13);
    EXPECT_FALSE(model().getTapsForEpisode(14).has_value());
    game().giveFreeTaps(5);
    // 15 + 5 = 20: the top-up goes by the length of the stored list, not by the number of
    // episodes.
    EXPECT_EQ(storedKeyValue()["ep_taps"].back(), 20) << "the stored list's last entry is topped up";
}

// A budget list the game cannot read would lock every episode: it is reported, the file kept
// aside as it was, and the first-run budget restored; the rest of the progress stays.
class DamagedBudgets : public LevelControllerTest, public testing::WithParamInterface<const char*> {};

TEST_P(DamagedBudgets, AreReportedKeptAsideAndRestoredFromTheFirstRun) {
    nlohmann::json keyValue = {{"configured", true}, {"user_rated", "true"}};
    keyValue["ep_taps"] = nlohmann::json::parse(GetParam());
    // The record holds each section as JSON text inside JSON, hence the two dumps. The exact text
    // is kept to compare with the copy set aside.
    const std::string original = nlohmann::json{{"key_value", keyValue.dump()}}.dump();
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir + "/lpw2.json") << original;

    bootWithScenes();
    EXPECT_EQ(countLines("the stored ep_taps " + keyValue["ep_taps"].dump() +
                         " is not a list of numbers; the first-run budgets are restored"),
              1);
    EXPECT_EQ(model().getTapsForEpisode(0), 51);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
    EXPECT_EQ(storedKeyValue()["user_rated"], "true");
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().find("lpw2.json.corrupt-") == 0) {
            ++copies;
            std::ifstream in(e.path());
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), original);
        }
    EXPECT_EQ(copies, 1);

    restart(FixtureScene::bindToShippedLevels);
    advance(100);
    // The count covers both runs: the 1 is the first start's report, and a second report would
    // make it 2.
    EXPECT_EQ(countLines("is not a list of numbers"), 1) << "once restored, the next start is quiet";
    EXPECT_EQ(model().getTapsForEpisode(0), 51);
}

INSTANTIATE_TEST_SUITE_P(LevelController, DamagedBudgets,
                         testing::Values("\"lots\"", "[51, \"many\"]", "{\"0\": 51}", "[null]", "7", "[]",
                                         "null"));

}  // namespace

namespace {

// An episode whose levels no class plays (a damaged episodes.xml) is never offered, and the
// episode before it ends the game as the last one does.
TEST_F(LevelControllerTest, AnEpisodeWithNothingToPlayIsNotOfferedAndTheOneBeforeItEndsTheGame) {
    makeOwnAssets();
    std::ofstream(ownData("episodes.xml")) << R"(<episodes>
        <episode id="0" icon="MenuItem_1"><level id="Tutorial_01"/></episode>
        <episode id="1" icon="MenuItem_2"><level id="ZzNoSuchScene"/></episode>
      </episodes>)";
    boot([](runtime::Library& lib) { FixtureScene::bindTo(lib, {"Tutorial_01"}); });
    advance(5100);
    EXPECT_FALSE(model().hasPlayableEpisode(1));
    // Gives the empty episode a budget, so that what keeps it locked in the menu is its lack of
    // levels and not a missing budget.
    game().unlockEpisodes(1, 20);
    game().changeScreenTo(lurkpaw::screens::MenuScreen);
    EXPECT_EQ(countLines("_episode_lock: 0,1"), 1) << "the empty episode shows locked";

    game().startFromEpisode(0);
    tap(400, 240);
    // With a playable episode after it, the same tap would lead to EpisodeComplete.
    EXPECT_EQ(screenClass(), "EndScreen");
    EXPECT_FALSE(game().game_on);
    EXPECT_EQ(game().clickCount, 51) << "the finding tap is not charged, as at the end of the game";
}

}  // namespace
