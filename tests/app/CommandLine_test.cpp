/*
 * Checks the command-line parser from both sides: argument lists it has to accept, read back field
 * by field from Options, and argument lists it has to refuse, each with a piece of the message it
 * must give. The accepted lists go through one helper that also expects parsing to succeed, and
 * the refused ones form a table run through one parameterised test. The last test skips parsing
 * and fills Options by hand, to check where the data folder is looked up and in what order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using app::Options;

Options parsed(const std::vector<std::string>& args) {
    // A fatal assertion cannot be used in a function that returns a value, so a refused list is
    // only reported, with the parser's message, and the caller still gets whatever was filled in.
    Options o;
    std::string error;
    EXPECT_TRUE(app::parseCommandLine(args, o, error)) << error;
    return o;
}

TEST(CommandLine, TakesEveryOptionWithItsValue) {
    Options o = parsed({"--data-dir", "/tmp/d", "--assets", "/a", "--seed", "42", "--headless", "--script",
                        "-", "--screenshot-scale", "2.5", "--trace", "--fullscreen", "--simulate-adverts"});
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    // Stops here if the seed is unset, since the next line dereferences it.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_DOUBLE_EQ(o.screenshotScale, 2.5);
    EXPECT_TRUE(o.trace && o.fullscreen && o.simulateAdverts);
    EXPECT_FALSE(o.version || o.help);
    EXPECT_TRUE(parsed({"--record", "out.txt"}).record == "out.txt");
    EXPECT_TRUE(parsed({"-h"}).help);
    EXPECT_TRUE(parsed({"--quiet"}).quiet);
    EXPECT_TRUE(parsed({"--quit-after-first-frame"}).quitAfterFirstFrame);
    EXPECT_TRUE(parsed({"--version"}).version);
    EXPECT_TRUE(parsed({"--simulate-facebook"}).simulateFacebook);
    EXPECT_TRUE(parsed({"--no-facebook"}).noFacebook);
    EXPECT_FALSE(o.simulateFacebook || o.noFacebook) << "by default the platform decides";
}

struct Refused {
    std::vector<std::string> args;
    const char* says;  // part of the message
};

class CommandLineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefuses, WithAMessageNamingTheFault) {
    Options o;
    std::string error;
    EXPECT_FALSE(app::parseCommandLine(GetParam().args, o, error));
    // The fragment may stand anywhere in the message, so the wording around it can change without
    // touching the table.
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// An empty value counts as a missing one. The row of nines is far past the 64-bit range, so it
// must be refused and not wrapped or cut. "nan" compares false with every number, so a plain "at
// or below 0" check would let it through.
INSTANTIATE_TEST_SUITE_P(
    Faults, CommandLineRefuses,
    ::testing::Values(
        Refused{{"--bogus"}, "unknown option \"--bogus\""}, Refused{{"--seed"}, "--seed needs a value"},
        Refused{{"--data-dir"}, "--data-dir needs a value"},
        Refused{{"--data-dir", ""}, "--data-dir needs a value"}, Refused{{"--seed", "-3"}, "whole number"},
        Refused{{"--seed", "12x"}, "whole number"},
        Refused{{"--seed", "99999999999999999999999"}, "whole number"},
        Refused{{"--screenshot-scale", "0"}, "above 0"}, Refused{{"--screenshot-scale", "9"}, "at most 8"},
        Refused{{"--screenshot-scale", "nan"}, "above 0"}, Refused{{"--headless"}, "needs --script"},
        Refused{{"--headless", "--script", "s.txt", "--record", "r.txt"}, "does not go with"},
        Refused{{"--headless", "--script", "s.txt", "--quit-after-first-frame"}, "does not go with"},
        Refused{{"--simulate-facebook", "--no-facebook"}, "do not go together"}));

TEST(CommandLine, TheDataFolderComesFromTheOptionThenTheEnvironment) {
    Options o;
    o.dataDir = "/given";
    EXPECT_EQ(app::resolveDataDir(o), "/given");
    // With the option empty the variables are consulted; the first is unset again before the
    // second is tried, so that the last check sees the fallback with its own subfolder added.
    o.dataDir.clear();
    setenv("LURKPAW_DATA_DIR", "/from-env", 1);
    EXPECT_EQ(app::resolveDataDir(o), "/from-env");
    unsetenv("LURKPAW_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(app::resolveDataDir(o), "/xdg/lurkpaw");
}

}  // namespace
