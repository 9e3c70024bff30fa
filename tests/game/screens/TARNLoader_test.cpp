/*
 * Runs the game through its splash on a test clock and checks what that leaves behind: the stored
 * key values, the console lines and the screen shown. Tests with altered XML call makeOwnAssets
 * first, then write, rename or remove a file before the start that is to read it. Tests of an
 * existing store write lpw2.json before boot. A restart keeps the stored data and the earlier
 * console lines, so later checks either search from a noted index or count over both starts.
 */
#include "game/screens/TARNLoader.h"

#include <filesystem>
#include <fstream>

#include "game/app/GameSingleton.h"
#include "support/GameFixture.h"

namespace {

class TARNLoaderTest : public testsupport::GameFixture {
protected:
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next start reads it. Old content is replaced.
    void writeOwn(const std::string& name, const std::string& text) { std::ofstream(ownData(name)) << text; }
};

TEST_F(TARNLoaderTest, AFreshInstallationStoresExactlyTheFirstRunValues) {
    boot();
    advance(100);
    auto kv = storedKeyValue();
    ASSERT_TRUE(kv.is_object());
    ASSERT_TRUE(kv["first_play_timestamp"].is_string());
    EXPECT_FALSE(kv["first_play_timestamp"].get<std::string>().empty());
    // The time stamp differs from run to run, so it is taken out once checked; the rest can then
    // be compared whole, where an extra key fails too.
    kv.erase("first_play_timestamp");
    // Types count here: the multipliers are numbers and configured is a boolean, while the other
    // single values are text.
    EXPECT_EQ(kv, nlohmann::json::parse(R"({"ep_taps": [51], "ad_free": "false", "user_rated": "false",
        "minigame_cat_multiplier": 2, "minigame_dog_multiplier": -1, "taps_for_share": "10",
        "taps_for_invite": "30", "configured": true})"));
    EXPECT_EQ(countLines("_configData["), 8);
    EXPECT_EQ(lurkpaw::GameSingleton::getInstance().levelController()->getTapsForEpisode(0), 51);
    // ep_taps holds one budget, so index 1 has no value at all rather than a zero.
    EXPECT_FALSE(lurkpaw::GameSingleton::getInstance().levelController()->getTapsForEpisode(1).has_value());
}

TEST_F(TARNLoaderTest, ASecondStartReadsOnlyTheEpisodes) {
    makeOwnAssets();
    boot();
    advance(100);
    // A changed file must not matter any more.
    writeOwn("first-run.xml", R"(<config><con name="ep_0_tap_count" value="7"/></config>)");
    // The console still holds the first start's lines; searching from here sees just the second
    // start. A result below 0 means not found.
    int from = static_cast<int>(console.size());
    restart();
    advance(100);
    EXPECT_GE(lineIndex("==Loadig Episode==", from), 0);
    EXPECT_LT(lineIndex("==Loadig Config==", from), 0);
    EXPECT_LT(lineIndex("_configData", from), 0);
    EXPECT_GE(lineIndex("0) ep_tap 51", from), 0);
    // The file now says 7, so a 51 here can only come from the store.
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
}

struct SplashCase {
    const char* name;
    const char* firstRun;  // null: the file is missing
    const char* episodes;  // null: missing; "" keeps the shipped one
    // The mark expected in the store after the splash; a store without an object or without the
    // mark counts as false.
    bool configured;
    bool episodeModel;
};

// The base fixture already is a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SplashTimingTest : public TARNLoaderTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTimingTest, TheHomeScreenFollowsOnceAtFiveSeconds) {
    const SplashCase& c = GetParam();
    makeOwnAssets();
    // Null has to be ruled out before the next condition reads the first character.
    if (!c.firstRun)
        std::remove(ownData("first-run.xml").c_str());
    else if (*c.firstRun)
        writeOwn("first-run.xml", c.firstRun);
    if (!c.episodes)
        std::remove(ownData("episodes.xml").c_str());
    else if (*c.episodes)
        writeOwn("episodes.xml", c.episodes);
    boot();
    advance(4950);
    EXPECT_EQ(screenClass(), "TARNLoader");
    EXPECT_EQ(lineIndex("JUMPING"), -1);
    // 4950 + 75 = 5025 ms, so the checks stand closely on both sides of the five seconds.
    advance(75);
    EXPECT_EQ(screenClass(), "HomeScreen");
    advance(20000);
    EXPECT_EQ(countLines("JUMPING"), 1);
    EXPECT_EQ(countLines("FADE OUT"), 1);
    auto kv = storedKeyValue();
    // value() throws on anything but an object, so is_object() must come first: a failed first run
    // may have stored nothing.
    EXPECT_EQ(kv.is_object() && kv.value("configured", false), c.configured);
    EXPECT_EQ(game().getEpisodeData() != nullptr, c.episodeModel);
    // The splash's lines come in their order.
    EXPECT_LT(lineIndex("FADE IN"), lineIndex("FADE OUT"));
    EXPECT_LT(lineIndex("FADE OUT"), lineIndex("JUMPING"));
}

// A missing first-run.xml also leaves the episodes unloaded, while a malformed one still gets
// them. Well-formed XML with another root counts as configured, and unknown elements do not cost
// the episode model.
INSTANTIATE_TEST_SUITE_P(
    Files, SplashTimingTest,
    ::testing::Values(SplashCase{"Shipped", "", "", true, true},
                      SplashCase{"FirstRunMissing", nullptr, "", false, false},
                      SplashCase{"FirstRunMalformed", "<config><con name=", "", false, true},
                      SplashCase{"FirstRunOtherRoot", "<settings/>", "", true, true},
                      SplashCase{"EpisodesMissing", "", nullptr, true, false},
                      SplashCase{"EpisodesMalformed", "", "<episodes><episode", true, false},
                      SplashCase{"EpisodesUnknownContent", "",
                                 "<episodes><episode><level/><junk/>text</episode><other/></episodes>", true,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A browser still downloading the art, or decoding the home screen's (a piece placed inside a
// clip inside the home screen): the splash stays, and hands over once the home screen is whole.
TEST_F(TARNLoaderTest, TheSplashWaitsForTheHomeScreensArt) {
    // The first pass boots with no art arrived; the second restarts that same game with everything
    // arrived but one piece not ready.
    for (bool decoding : {false, true}) {
        if (decoding)
            platform.unready.insert(assetsDir + "/art/home/sofa.svg");
        else
            platform.arrived = false;
        decoding ? restart() : boot();
        // Taken after the start, so that the second pass does not find the first pass's jump.
        const int from = static_cast<int>(console.size());
        advance(9000);
        EXPECT_EQ(screenClass(), "TARNLoader") << decoding;
        platform.arrived = true;
        platform.unready.clear();
        advance(150);
        EXPECT_EQ(screenClass(), "HomeScreen") << decoding;
        advance(5000);
        const int jumped = lineIndex("JUMPING", from);
        EXPECT_GE(jumped, 0);
        EXPECT_EQ(lineIndex("JUMPING", jumped + 1), -1) << "the move home is asked once";
    }
}

TEST_F(TARNLoaderTest, AMissingFirstRunFileIsReportedAndTriedAgainNextStart) {
    makeOwnAssets();
    std::string saved = ownData("first-run.xml") + ".saved";
    std::rename(ownData("first-run.xml").c_str(), saved.c_str());
    boot();
    advance(100);
    auto err = linesWith("TARNLoader: 2032: ");
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(lineIndex(") ep_tap"), -1) << "the episodes are not loaded in this run";

    std::rename(saved.c_str(), ownData("first-run.xml").c_str());
    restart();
    advance(100);
    // One line from each start: the failed run left no configured mark, so the second start reads
    // the file again.
    EXPECT_EQ(countLines("==Loadig Config=="), 2);
    EXPECT_EQ(storedKeyValue()["configured"], true);
}

TEST_F(TARNLoaderTest, FirstRunValuesAreConvertedAsTheGameConverts) {
    makeOwnAssets();
    writeOwn("first-run.xml", R"(<config>
        <con name="ep_0_tap_count" value="lots"/>
        <con name="minigame_cat_multiplier" value=""/>
        <con name="minigame_dog_multiplier" value=" -3 "/>
        <con value="no name"/>
        <con name="user_rated" value="false"/>
        <con name="user_rated" value="true"/>
        <con name="extra" value="12"/>
      </config>)");
    boot();
    advance(100);
    auto kv = storedKeyValue();
    EXPECT_EQ(kv["ep_taps"], nlohmann::json::parse("[51]")) << "a budget that is no number is the default";
    EXPECT_EQ(
        countLines("first-run.xml: ep_0_tap_count \"lots\" is not a number; the first episode gets 51 taps"),
        1);
    // Empty text converts to 0, and the blanks around -3 are ignored. Neither falls back to a
    // default as the tap budget does.
    EXPECT_EQ(kv["minigame_cat_multiplier"], 0);
    EXPECT_EQ(kv["minigame_dog_multiplier"], -3);
    EXPECT_EQ(kv["user_rated"], "true") << "the later entry wins";
    // A name the game does not list is stored as well, as text and not as the number 12.
    EXPECT_EQ(kv["extra"], "12");
    // The entry without a name arrives as an empty key. The store refuses it with one console
    // line, and the entries after it are still stored.
    EXPECT_FALSE(kv.contains(""));
    EXPECT_EQ(countLines("LSD: ERROR: Invalid key ''"), 1);
    EXPECT_EQ(kv["configured"], true);

    // The store is sound: later starts neither blame it nor keep copies of it.
    restart();
    advance(100);
    restart();
    advance(100);
    EXPECT_EQ(countLines("is not a list of numbers"), 0);
    EXPECT_EQ(game().levelController()->getTapsForEpisode(0), 51);
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

// A "configured" mark that is not the boolean true beside progress must not reset the progress:
// it is said, and first-run.xml fills in only what is missing (nothing stored is written over).
class DoubtfulMark : public TARNLoaderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DoubtfulMark, KeepsTheProgressAndFillsInOnlyWhatIsMissing) {
    // These values differ from those in first-run.xml (user_rated "false", taps_for_share "10",
    // one budget), so writing over any of them would show.
    nlohmann::json keyValue = {{"ep_taps", {51, 40, 33}}, {"user_rated", "true"}, {"taps_for_share", "12"}};
    // An empty parameter stands for no mark at all; parsing it would throw.
    if (*GetParam()) keyValue["configured"] = nlohmann::json::parse(GetParam());
    std::filesystem::create_directories(dataDir);
    // The value of key_value is itself JSON kept as text, hence the two dumps, one inside the
    // other.
    std::ofstream(dataDir + "/lpw2.json") << nlohmann::json{{"key_value", keyValue.dump()}}.dump();

    boot();
    advance(100);
    auto kv = storedKeyValue();
    EXPECT_EQ(kv["ep_taps"], nlohmann::json::parse("[51, 40, 33]"));
    EXPECT_EQ(kv["user_rated"], "true");
    EXPECT_EQ(kv["taps_for_share"], "12");
    EXPECT_EQ(kv["taps_for_invite"], "30") << "what was missing comes from first-run.xml";
    EXPECT_EQ(kv["minigame_cat_multiplier"], 2);
    EXPECT_EQ(kv["configured"], true);
    EXPECT_EQ(game().levelController()->getTapsForEpisode(2), 33);
    // A stored null is reported like an absent mark. The text "true", the number 1 and false are
    // marks that are present but not accepted, and get the other message.
    const char* says = *GetParam() && std::string(GetParam()) != "null"
                           ? "the progress stored with it is kept"
                           : "the store holds progress but no";
    EXPECT_EQ(countLines(says), 1);

    restart();
    advance(100);
    // The first start stored a real true, so the count over both starts stays at 1.
    EXPECT_EQ(countLines(says), 1) << "the next start is quiet";
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51, 40, 33]"));
}

// Each parameter is JSON source: the first is the text "true" in quotes, not the boolean.
INSTANTIATE_TEST_SUITE_P(Marks, DoubtfulMark, ::testing::Values("\"true\"", "1", "false", "null", ""));

// A store that holds nothing but the mark is a first start: configured as one, without a word.
TEST_F(TARNLoaderTest, AMarkAloneIsAFirstStart) {
    std::filesystem::create_directories(dataDir);
    // The same false mark as in DoubtfulMark, but with no progress beside it, so nothing is
    // reported as kept.
    std::ofstream(dataDir + "/lpw2.json") << R"({"key_value": "{\"configured\": false}"})";
    boot();
    advance(100);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
    EXPECT_EQ(storedKeyValue()["configured"], true);
    EXPECT_EQ(countLines("is kept"), 0);
}

// pugixml lets bytes through that are not UTF-8; stored as they were, they made the JSON writer
// throw and the game end.
TEST_F(TARNLoaderTest, TextThatIsNotUtf8IsStoredReplacedRatherThanEndingTheGame) {
    makeOwnAssets();
    writeOwn("first-run.xml",
             "<config><con name=\"ep_0_tap_count\" value=\"51\"/><con name=\"ad_free\" "
             "value=\"f\xff\"/></config>");
    boot();
    advance(100);
    auto kv = storedKeyValue();
    // The byte FF cannot occur in UTF-8. It becomes the replacement character U+FFFD, three bytes
    // long, and the f before it stays.
    EXPECT_EQ(kv["ad_free"], "f\xEF\xBF\xBD");
    EXPECT_EQ(kv["configured"], true);
    EXPECT_EQ(lurkpaw::GameSingleton::getInstance().levelController()->getTapsForEpisode(0), 51);
}

}  // namespace
