/*
 * Checks a store that keeps its entries in memory and saves them as one JSON record with two
 * sections, key_value and complex_arr. A key_value write puts the whole record on disk at once; a
 * complex_arr write waits for the next such write or for the save at the regular end of a run. The
 * tests compare what read() answers with what the file holds, then start another run to see what
 * lasted. How a run ends therefore matters: end() saves what is pending, kill() loses it.
 */
#include "game/data/LocallyStoredData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include "game/core/Debug.h"

#include "platform/common/TempDir.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace {

using lurkpaw::LocallyStoredData;
using lurkpaw::Value;

// A store on its own: a runtime (for the record) and no game. run() starts a new run on the
// same data directory, as a restart of the application would.
class LocallyStoredDataTest : public ::testing::Test {
protected:
    LocallyStoredDataTest() {
        // Set before the first run, so that lines logged while the store is built are caught too.
        runtime::Console::setSink([this](const std::string& l) { console.push_back(l); });
        run();
    }
    ~LocallyStoredDataTest() override {
        // Ends the run by hand, since members are destroyed in reverse order and m_rt would go
        // before lsd. The sink is removed last because it writes to this object's console.
        end();
        runtime::Console::setSink({});
    }
    void run() {
        // Assigning to m_rt alone would build the new runtime while the old one still lived. On
        // the first call there is nothing to end.
        end();
        m_rt =
            std::make_unique<runtime::Runtime>(platform, runtime::RuntimeOptions{"", m_dir.path("data"), 1});
        lsd = std::make_unique<LocallyStoredData>("lpw2");
    }
    // Ends the run without saving the record (as if the application was killed).
    void kill() {
        lsd.reset();
        lurkpaw::DebugSingleton::resetForTests();
        m_rt.reset();
    }
    void end() {
        if (m_rt) m_rt->saveStores();
        kill();
    }
    std::string recordPath() const { return m_dir.path("data/lpw2.json"); }
    Value onDisk() {
        std::ifstream in(recordPath());
        // A missing file gives null, while text that does not parse gives a discarded value, which
        // is not null. So is_null() in the tests does not pass on a broken file.
        return in ? Value::parse(in, nullptr, false) : Value();
    }
    int count(const std::string& line) {
        // Matches whole lines, trailing blanks included, not parts of a line.
        return static_cast<int>(std::count(console.begin(), console.end(), line));
    }

    platform::HeadlessPlatform platform;
    std::vector<std::string> console;
    std::unique_ptr<LocallyStoredData> lsd;

private:
    TempDir m_dir;
    std::unique_ptr<runtime::Runtime> m_rt;
};

TEST_F(LocallyStoredDataTest, AnEmptyKeyIsRefused) {
    lsd->write("", 5, "key_value");
    EXPECT_EQ(count("Writting LSD "), 1);
    EXPECT_EQ(count("LSD: ERROR: Invalid key ''"), 1);
    EXPECT_TRUE(onDisk().is_null()) << "nothing was written";
    EXPECT_FALSE(lsd->read("key_value", "").has_value());
}

TEST_F(LocallyStoredDataTest, TheTypeIsMatchedWithoutCaseAndUnknownTypesGiveNothing) {
    lsd->write("taps", 7, "KEY_VALUE");
    ASSERT_TRUE(lsd->read("Key_Value", "taps").has_value());
    EXPECT_EQ(*lsd->read("key_value", "taps"), 7);
    EXPECT_EQ(count("After Writting LSD {\"taps\":7}"), 1);
    EXPECT_FALSE(lsd->read("keyvalue", "taps").has_value());
    lsd->write("taps", 8, "other");
    EXPECT_EQ(*lsd->read("key_value", "taps"), 7);

    // Two kinds of nothing: a known section without the key gives a value that is null, while an
    // unknown type or an empty key gives no value. A reader has to check for both.
    auto absent = lsd->read("key_value", "never");
    ASSERT_TRUE(absent.has_value());
    EXPECT_TRUE(absent->is_null());
}

TEST_F(LocallyStoredDataTest, NaNComesBackAsNullInALaterRun) {
    // JSON has no NaN, so the number is written as null and the other entries keep their places.
    Value arr = Value::array({1, std::nan(""), 3});
    lsd->write("ep_taps", arr, "key_value");
    run();
    EXPECT_EQ(*lsd->read("key_value", "ep_taps"), Value::parse("[1, null, 3]"));
}

TEST_F(LocallyStoredDataTest, KeyValueWritesReachStorageAtOnceAndComplexWritesWait) {
    lsd->write("a", "x", "complex_arr");
    EXPECT_TRUE(onDisk().is_null());
    lsd->write("b", true, "key_value");
    Value disk = onDisk();
    // A section is stored as text, so it is compared with a string and not with an object.
    EXPECT_EQ(disk["key_value"], "{\"b\":true}");
    EXPECT_EQ(disk["complex_arr"], "{\"a\":\"x\"}") << "the next forced write takes it along";
    lsd->write("c", Value::object({{"d", 1}}), "complex_arr");
    // Must come before run(), which would otherwise save "c" through end(). After kill() there is
    // no runtime left to save.
    kill();
    run();
    EXPECT_EQ(*lsd->read("complex_arr", "a"), "x");
    EXPECT_TRUE(lsd->read("complex_arr", "c")->is_null()) << "not forced before the run ended";
}

TEST_F(LocallyStoredDataTest, AfterAnEraseTheNextWriteStoresTheOldEntriesAgain) {
    lsd->write("a", 1, "key_value");
    lsd->write("b", 2, "key_value");
    lsd->eraseAllData();
    EXPECT_EQ(*lsd->read("key_value", "a"), 1) << "the same run still answers from memory";
    // The whole section is written from memory, so "a" and "b" go back to disk along with "c".
    lsd->write("c", 3, "key_value");
    run();
    EXPECT_EQ(*lsd->read("key_value", "a"), 1);
    EXPECT_EQ(*lsd->read("key_value", "b"), 2);
    EXPECT_EQ(*lsd->read("key_value", "c"), 3);
}

TEST_F(LocallyStoredDataTest, AnEraseLastsWhenTheRecordIsSavedBeforeAnotherWrite) {
    lsd->write("a", 1, "key_value");
    lsd->eraseAllData();
    // The save at the end of the run stores the erased record; with no write in between, nothing
    // brings "a" back.
    run();
    EXPECT_TRUE(lsd->read("key_value", "a")->is_null());
}

// Ignored, but what the file held is copied aside before the first write replaces it.
TEST_F(LocallyStoredDataTest, ADamagedSectionIsIgnoredAndTheFileKeptBeforeItIsWritten) {
    // Ended first, so that the save of the running store cannot overwrite the file written by hand
    // below.
    end();
    const std::string original = R"({"key_value": "{not json", "complex_arr": 5})";
    std::ofstream(recordPath()) << original;
    run();
    EXPECT_TRUE(lsd->read("key_value", "a")->is_null());
    EXPECT_EQ(count("LSD: the stored key_value text is not a JSON object; it is ignored"), 2);
    lsd->write("a", 1, "key_value");
    EXPECT_EQ(*lsd->read("key_value", "a"), 1);
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(recordPath()).parent_path()))
        if (e.path().filename().string().find("lpw2.json.corrupt-") == 0) {
            ++copies;
            std::ifstream in(e.path());
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, original);
        }
    EXPECT_EQ(copies, 1);
}

// Text nested far deeper than progress ever is would overflow the stack when written back: it is
// damage, ignored and kept aside like text that does not parse, and the next write is sound.
TEST_F(LocallyStoredDataTest, ASectionNestedTooDeeplyIsIgnoredAndTheFileKept) {
    end();
    // The brackets balance, so this is well-formed JSON and only its depth can get it refused.
    // Inside the record it is a plain string, so writing the file here nests nothing.
    const std::string deep = "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::ofstream(recordPath()) << Value{{"key_value", deep}}.dump();
    run();
    EXPECT_TRUE(lsd->read("key_value", "deep")->is_null());
    EXPECT_EQ(count("LSD: the stored key_value text is nested too deeply; it is ignored"), 2);
    lsd->write("a", 1, "key_value");
    // Nothing of the damaged section is carried over: it holds the new entry alone.
    EXPECT_EQ(onDisk()["key_value"], "{\"a\":1}");
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(recordPath()).parent_path()))
        copies += e.path().filename().string().find("lpw2.json.corrupt-") == 0;
    EXPECT_EQ(copies, 1);
}

}  // namespace
