/*
 * Exercises whole-file reading, atomic writing, renaming and the existence check on real files in
 * a TempDir. Reads return an optional and writes a bool, and both explain a failure through an
 * error string that names the path. The atomic write goes through a ".tmp" sibling and can be made
 * to fail at a chosen step by a test hook. The parameterized suite uses that hook to show that a
 * failure at Open, Write, Sync or Rename leaves the target as it was.
 */
#include "platform/common/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/common/TempDir.h"

namespace {

// Turns a failed read into text that holds the reason, so a comparison in a test fails with that
// reason on display instead of needing its own check.
std::string readBack(const std::string& path) {
    std::string error;
    return platform::readWholeFile(path, error).value_or("<unreadable: " + error + ">");
}

TEST(Files, ReadWholeFileKeepsEveryByte) {
    TempDir dir;
    // The explicit length of 12 keeps the bytes after the NUL; without it the string would end
    // after "lpw2". The 0xff byte and the mixed line endings would show any text conversion.
    const std::string bytes("lpw2\0\xff\n\r\nend", 12);
    const std::string path = dir.write("store.json", bytes);
    std::string error;
    EXPECT_EQ(platform::readWholeFile(path, error), bytes);
    // An empty file is a successful read of an empty string, distinct from the empty optional of a
    // failure.
    EXPECT_EQ(platform::readWholeFile(dir.write("empty", ""), error), "");
}

TEST(Files, ReadingAMissingFileNamesIt) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(platform::readWholeFile(dir.path("nope.json"), error));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(error.rfind(dir.path("nope.json") + ": ", 0), 0u) << error;
}

TEST(Files, ReadingADirectoryOrAPipeSaysWhatItIsWithoutBlocking) {
    TempDir dir;
    std::filesystem::create_directory(dir.path("library.xml"));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
    // The file's kind has to be found out before that.
    ASSERT_EQ(mkfifo(dir.path("fifo.xml").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(platform::readWholeFile(dir.path("library.xml"), error));
    EXPECT_EQ(error, dir.path("library.xml") + ": cannot read: is a directory");
    EXPECT_FALSE(platform::readWholeFile(dir.path("fifo.xml"), error));
    EXPECT_EQ(error, dir.path("fifo.xml") + ": cannot read: is not a regular file");
}

TEST(Files, AtomicWriteCreatesDirectoriesAndReplaces) {
    TempDir dir;
    // Neither "data" nor "lurkpaw" exists yet, so the first write has to create both levels.
    const std::string path = dir.path("data/lurkpaw/lpw2.json");
    std::string error;
    ASSERT_TRUE(platform::writeFileAtomic(path, "first", error)) << error;
    EXPECT_EQ(readBack(path), "first");
    ASSERT_TRUE(platform::writeFileAtomic(path, "second, longer", error)) << error;
    // Shorter than the text it replaces: bytes left over from "second, longer" would show up in
    // the next read.
    ASSERT_TRUE(platform::writeFileAtomic(path, "3rd", error)) << error;
    EXPECT_EQ(readBack(path), "3rd");
    EXPECT_FALSE(platform::fileExists(path + ".tmp"));
}

TEST(Files, AtomicWriteFailsCleanlyWhenTheDirectoryCannotBeMade) {
    TempDir dir;
    // A plain file stands where a directory is needed, which makes the failure independent of the
    // user's permissions.
    const std::string blocker = dir.write("plain-file", "x");
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomic(blocker + "/lpw2.json", "data", error));
    EXPECT_NE(error.find(blocker), std::string::npos) << error;
    EXPECT_EQ(readBack(blocker), "x");
}

class AtomicWriteFault : public testing::TestWithParam<platform::AtomicWriteStep> {
protected:
    // The hook is set through a free function and outlives the test body, while the lambdas
    // capture locals by reference. Clearing it here also covers a test that a failed ASSERT ended
    // early.
    void TearDown() override { platform::setAtomicWriteFaultForTest({}); }
};

TEST_P(AtomicWriteFault, LeavesTheOldContentAndNoTempFile) {
    const platform::AtomicWriteStep failing = GetParam();
    TempDir dir;
    const std::string path = dir.path("lpw2.json");
    std::string error;
    // The old content is written before the hook is installed, so this write cannot be hit by the
    // fault.
    ASSERT_TRUE(platform::writeFileAtomic(path, "old content", error)) << error;

    std::vector<platform::AtomicWriteStep> asked;
    // Returning true makes the step fail. The list records each step asked about: with Sync
    // failing, its last entry must be Sync, which proves that Rename was not tried afterwards.
    platform::setAtomicWriteFaultForTest([&](platform::AtomicWriteStep step) {
        asked.push_back(step);
        return step == failing;
    });
    error.clear();
    EXPECT_FALSE(platform::writeFileAtomic(path, "new content", error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(readBack(path), "old content");
    EXPECT_FALSE(platform::fileExists(path + ".tmp"));
    EXPECT_EQ(asked.back(), failing) << "no step runs after the one that failed";

    // With the fault gone the same path must be writable again, so the failed attempt left nothing
    // in the way.
    platform::setAtomicWriteFaultForTest({});
    ASSERT_TRUE(platform::writeFileAtomic(path, "new content", error)) << error;
    EXPECT_EQ(readBack(path), "new content");
}

TEST_P(AtomicWriteFault, AFirstWriteThatFailsLeavesNoFile) {
    TempDir dir;
    const std::string path = dir.path("lpw2.json");
    platform::setAtomicWriteFaultForTest([&](platform::AtomicWriteStep step) { return step == GetParam(); });
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomic(path, "content", error));
    EXPECT_FALSE(platform::fileExists(path));
    EXPECT_FALSE(platform::fileExists(path + ".tmp"));
}

std::string stepName(const testing::TestParamInfo<platform::AtomicWriteStep>& info) {
    // Indexed by the enum's numeric value, so the names must stay in the order of the enumerators.
    static const char* const names[] = {"Open", "Write", "Sync", "Rename"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicWriteFault,
                         testing::Values(platform::AtomicWriteStep::Open, platform::AtomicWriteStep::Write,
                                         platform::AtomicWriteStep::Sync, platform::AtomicWriteStep::Rename),
                         stepName);

TEST(Files, RenameMovesAFileAsideAndFileExistsSeesIt) {
    TempDir dir;
    const std::string from = dir.write("lpw2.json", "{broken");
    const std::string to = dir.path("lpw2.json.corrupt");
    EXPECT_TRUE(platform::fileExists(from));
    EXPECT_FALSE(platform::fileExists(to));
    EXPECT_TRUE(platform::renameFile(from, to));
    EXPECT_FALSE(platform::fileExists(from));
    EXPECT_EQ(readBack(to), "{broken");
    // The source has already moved away, so a second rename reports failure.
    EXPECT_FALSE(platform::renameFile(from, dir.path("again")));
}

}  // namespace
