/*
 * Checks how saved data survives restarts, failed writes and damaged files. The fixture gives
 * direct access to the files on disk, so a test can plant a bad one, open the store through the
 * runtime or directly, and then compare bytes, leftover names and console lines. Write failures
 * come from a hook that refuses a chosen step of the atomic write. The rule throughout is that
 * existing content is kept, moved aside or copied before anything new may replace it.
 */
#include "runtime/io/LocalStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/Files.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

namespace fs = std::filesystem;

class LocalStoreTest : public testsupport::RuntimeFixture {
protected:
    // The fault hook is global and would outlast a test that stopped at a failed assertion. It is
    // cleared before the base teardown, so nothing done there meets the fault.
    void TearDown() override {
        platform::setAtomicWriteFaultForTest({});
        RuntimeFixture::TearDown();
    }
    std::string storeFile() const { return dataPath("data/lpw2.json"); }
    // The temporary stream closes at the end of its statement, so the content is on disk when this
    // returns. Binary mode keeps the bytes exact for later comparison.
    void writeStoreFile(const std::string& content) const {
        fs::create_directories(dataPath("data"));
        std::ofstream(storeFile(), std::ios::binary) << content;
    }
    // Matches part of the file name, not of the directory path. The data folder must already
    // exist, since iterating a missing one throws, and the order of the results is unspecified.
    std::vector<std::string> filesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (auto& e : fs::directory_iterator(dataPath("data")))
            if (e.path().filename().string().find(part) != std::string::npos)
                found.push_back(e.path().string());
        return found;
    }
    // A file that cannot be opened gives an empty string and not an error, so a comparison with
    // known text is what proves it is there.
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(LocalStoreTest, WhatIsFlushedIsReadByTheNextRun) {
    auto* store = rt().store("lpw2");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->data().empty());
    store->data()["clicks"] = 51;
    store->data()["found"] = {"Backyard1", "Kitchen2"};
    ASSERT_TRUE(store->flush());
    // A copy, so the comparison after the restart does not depend on the old store object still
    // existing.
    const nlohmann::json saved = store->data();
    EXPECT_EQ(store->path(), storeFile());

    restart();
    EXPECT_EQ(rt().store("lpw2")->data(), saved);

    // Quitting flushes every open store.
    rt().store("lpw2")->data()["clicks"] = 52;
    // There is no explicit flush for the 52, so it can only have reached the disk through quit.
    rt().quit(0);
    restart();
    EXPECT_EQ(rt().store("lpw2")->data()["clicks"], 52);
}

// A run killed between creating the temporary file and renaming it leaves both; the next start
// reads the whole store and removes the leftover, with or without a store beside it.
TEST_F(LocalStoreTest, ATemporaryFileLeftByAKilledWriteIsRemovedAtTheNextStart) {
    for (bool withStore : {true, false}) {
        SCOPED_TRACE(withStore ? "beside a store" : "alone");
        fs::remove_all(dataPath("data"));
        if (withStore) writeStoreFile(R"({"clicks": 7})");
        fs::create_directories(dataPath("data"));
        // The leftover is cut off in the middle of a key and holds a newer count. Expecting 7
        // beside a store, or 0 alone, shows that it is never used in place of the store.
        std::ofstream(storeFile() + ".tmp", std::ios::binary) << R"({"clicks": 8, "fou)";
        restart();
        // Cleared after the restart, so the one line expected below must come from opening the
        // store.
        console.clear();
        auto* store = rt().store("lpw2");
        EXPECT_EQ(store->data().value("clicks", 0), withStore ? 7 : 0);
        EXPECT_FALSE(fs::exists(storeFile() + ".tmp"));
        EXPECT_EQ(console, (std::vector<std::string>{"store: removed " + storeFile() +
                                                     ".tmp, left by a run that ended while writing"}));
        // A leftover is simply deleted; it is not treated as a damaged store and kept.
        EXPECT_TRUE(filesWith("corrupt").empty());
    }
}

TEST_F(LocalStoreTest, ANameThatCannotBeAFileNameIsRefused) {
    // A caller gives a bare name and the store adds the folder and the extension itself, as lpw2
    // becomes data/lpw2.json. Names with a separator or an extension of their own get a null store
    // and one console line.
    for (const char* name : {"../lpw2", "a/b", "", "lpw2.json"}) {
        console.clear();
        EXPECT_EQ(rt().store(name), nullptr) << name;
        EXPECT_EQ(consoleWith("cannot be a store name").size(), 1u) << name;
    }
}

class StoreWriteFault : public LocalStoreTest,
                        public testing::WithParamInterface<platform::AtomicWriteStep> {};

// Whichever step fails, flush reports false, the old file stays byte for byte and no temporary
// file remains.
TEST_P(StoreWriteFault, LeavesTheOldContent) {
    auto* store = rt().store("lpw2");
    store->data()["version"] = 1;
    ASSERT_TRUE(store->flush());
    const std::string before = contentOf(storeFile());

    const auto failing = GetParam();
    // The hook is asked at the steps of a write and fails only the chosen one, so the steps before
    // it really happen and have to be cleaned up after.
    platform::setAtomicWriteFaultForTest([failing](platform::AtomicWriteStep s) { return s == failing; });
    store->data()["version"] = 2;
    EXPECT_FALSE(store->flush());
    platform::setAtomicWriteFaultForTest({});
    EXPECT_EQ(consoleWith("store: could not write " + storeFile()).size(), 1u);
    EXPECT_EQ(contentOf(storeFile()), before);
    EXPECT_TRUE(filesWith(".tmp").empty());

    // The 2 lives only in memory after the failed flush, so the next run must come back with the 1
    // on disk.
    restart();
    EXPECT_EQ(rt().store("lpw2")->data()["version"], 1);
}

// The player is told (the stage hears it) once a run, between steps, however many writes fail.
TEST_F(LocalStoreTest, ARefusedWriteIsToldToTheStageOnceAtTheNextStep) {
    int told = 0;
    stage().addListener(Event::STORE_REFUSED, [&](Event&) { ++told; });
    auto* store = rt().store("lpw2");
    ASSERT_TRUE(store->flush());
    rt().step();
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(rt().storeRefused());
    // Refuses whichever step is tried, so from here no write succeeds.
    platform::setAtomicWriteFaultForTest([](platform::AtomicWriteStep) { return true; });
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(told, 0) << "not from inside the write";
    // Two writes have failed by now, but the event is sent from the step, and only once.
    rt().step();
    EXPECT_EQ(told, 1);
    // A third failure in the same run sends nothing more, although storeRefused stays true.
    EXPECT_FALSE(store->flush());
    rt().step();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(rt().storeRefused());
}

INSTANTIATE_TEST_SUITE_P(LocalStore, StoreWriteFault,
                         testing::Values(platform::AtomicWriteStep::Open, platform::AtomicWriteStep::Write,
                                         platform::AtomicWriteStep::Sync, platform::AtomicWriteStep::Rename));

class CorruptStore : public LocalStoreTest, public testing::WithParamInterface<const char*> {};

// The file is renamed and not copied, so its old place is free and the new empty store can be
// flushed there.
TEST_P(CorruptStore, IsMovedAsideAndTheStoreStartsEmpty) {
    writeStoreFile(GetParam());
    auto* store = rt().store("lpw2");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->data().is_object());
    EXPECT_TRUE(store->data().empty());

    auto aside = filesWith(".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(contentOf(aside[0]), GetParam());
    EXPECT_FALSE(fs::exists(storeFile()));
    EXPECT_EQ(consoleWith("moved aside to " + aside[0]).size(), 1u);

    store->data()["fresh"] = true;
    ASSERT_TRUE(store->flush());
    restart();
    EXPECT_EQ(rt().store("lpw2")->data()["fresh"], true);
}

// Nested past what the writer can recurse through (prefs.json or the store, 200 KB of brackets).
const std::string kDeep = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";

// The cases cover a cut-off object, sound JSON that is not an object, plain text and excessive
// depth. A parameter keeps only the pointer, so kDeep has to be a global that lives as long as the
// tests.
INSTANTIATE_TEST_SUITE_P(LocalStore, CorruptStore,
                         testing::Values("{\"clicks\": 5", "[1, 2]", "", "lpw2", kDeep.c_str()));

// Judged by its size alone: even sound JSON is damage past the bound, and is never read.
TEST_F(LocalStoreTest, AFileTooBigToBeAStoreIsMovedAsideUnread) {
    std::string big = R"({"key_value": "{\"ep_taps\": [51]}"})";
    // Trailing spaces keep the JSON sound while taking the file exactly one byte over the limit.
    big.resize(LocalStore::kMaxFileBytes + 1, ' ');
    writeStoreFile(big);
    auto* store = rt().store("lpw2");
    EXPECT_TRUE(store->data().empty());
    // Moving the file aside leaves a store that may save, unlike a file that cannot be read at
    // all.
    EXPECT_FALSE(store->readOnly());
    auto aside = filesWith(".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), big.size());
    EXPECT_EQ(consoleWith("bytes, more than a store can hold").size(), 1u);
    EXPECT_FALSE(fs::exists(storeFile()));
}

TEST_F(LocalStoreTest, BracketsInsideTextAreNoNesting) {
    // 200 brackets, then a backslash, a quote and a brace. A depth check that counted brackets
    // inside strings, or took the escaped quote for the end of the string, would judge this file
    // too deep.
    const std::string text = std::string(200, '[') + "\\\"{";
    writeStoreFile(nlohmann::json{{"key_value", text}, {"a", {{"b", {1, {2}}}}}}.dump());
    EXPECT_EQ(rt().store("lpw2")->data()["key_value"], text);
    EXPECT_TRUE(filesWith(".corrupt-").empty());
}

TEST_F(LocalStoreTest, ACorruptStoreMetTwiceKeepsBothCopies) {
    // Runs with the same start time (a fixed clock) must not overwrite the first copy.
    platform.setEpochMsAtStart(1700000000000);
    writeStoreFile("first {");
    rt().store("lpw2");
    restart();
    writeStoreFile("second {");
    rt().store("lpw2");
    auto aside = filesWith(".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{contentOf(aside[0]), contentOf(aside[1])};
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first {", "second {"}));
}

}  // namespace
}  // namespace runtime

namespace runtime {
namespace {

// A store file that is there but cannot be read is never replaced: the run plays without saving.
TEST_F(LocalStoreTest, AStoreThatCannotBeReadIsLeftUntouchedAndNeverWritten) {
    fs::create_directories(storeFile());  // a folder where the file should be: unreadable as a file
    fs::path inside = fs::path(storeFile()) / "keep.txt";
    std::ofstream(inside) << "mine";
    console.clear();
    LocalStore s(platform, dataPath("data"), "lpw2");
    EXPECT_TRUE(s.readOnly());
    ASSERT_EQ(consoleWith("plays without saving").size(), 1u);
    // The data can still be changed in memory; it is only the flush that is refused.
    s.data()["key_value"] = "{\"ep_taps\":[51]}";
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(consoleWith("is not written").size(), 1u) << "said once";
    EXPECT_TRUE(fs::is_directory(storeFile()));
    EXPECT_EQ(contentOf(inside.string()), "mine");
}

// A store that parses but holds a part the game cannot use is copied aside before any write.
TEST_F(LocalStoreTest, ACopyOfTheFileAsReadIsKeptOnceBeforeItIsWrittenOver) {
    // The file itself is sound JSON, and the damage is inside a string value. The store therefore
    // opens normally, and it is the caller who asks for the copy.
    const std::string original = R"({"key_value":"{broken","complex_arr":null})";
    writeStoreFile(original);
    LocalStore s(platform, dataPath("data"), "lpw2");
    EXPECT_FALSE(s.readOnly());
    ASSERT_TRUE(s.keepCopyAside("the stored key_value could not be read"));
    // A second request succeeds without making another copy, whatever reason is given.
    ASSERT_TRUE(s.keepCopyAside("again"));
    auto copies = filesWith(".corrupt-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(contentOf(copies[0]), original);
    s.data()["key_value"] = "{}";
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(contentOf(copies[0]), original) << "the copy survives the write";
}

// Damage a start cannot mend is met again at every start: it is kept once, not once a start.
TEST_F(LocalStoreTest, TheSameDamageMetAgainIsNotCopiedAgain) {
    platform.setEpochMsAtStart(1700000000000);
    writeStoreFile(R"({"key_value":"{broken"})");
    for (int start = 0; start < 3; ++start) {
        LocalStore s(platform, dataPath("data"), "lpw2");
        EXPECT_TRUE(s.keepCopyAside("the stored key_value could not be read"));
        // Moves the clock for the next start, so the three stores open at 1700000000000, then 1
        // and 2 ms later. A copy named after the start time would not clash, so a single copy
        // means the damage itself was recognised.
        platform.setEpochMsAtStart(1700000000000 + start + 1);
    }
    EXPECT_EQ(filesWith(".corrupt-").size(), 1u);
    writeStoreFile(R"({"key_value":"{broken differently"})");
    LocalStore s(platform, dataPath("data"), "lpw2");
    EXPECT_TRUE(s.keepCopyAside("the stored key_value could not be read"));
    // Different damage is a new copy beside the first, not a replacement for it.
    EXPECT_EQ(filesWith(".corrupt-").size(), 2u);
}

}  // namespace
}  // namespace runtime
