/*
 * Checks that a load tells its outcome once, by an event on a later step and not from inside
 * load(). Success comes as COMPLETE with the text in data(), and the failures tried here come as
 * IO_ERROR. The tests attach their listeners, call load() and then run the fixture's clock to let
 * the event out.
 */
#include "runtime/io/FileLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using FileLoaderTest = testsupport::RuntimeFixture;

TEST_F(FileLoaderTest, CompletesOnALaterStepEvenIfNobodyKeepsTheLoader) {
    std::vector<std::string> got;
    auto loader = make<FileLoader>();
    loader->addListener(Event::COMPLETE,
                        [&](Event& e) { got.push_back(static_cast<FileLoader*>(e.target())->data()); });
    loader->load("hello.txt");
    // The test gives up its only shared pointer next, so the pending load has to keep the loader
    // alive until the listener has used e.target().
    std::weak_ptr<FileLoader> watch = loader;
    loader.reset();
    EXPECT_TRUE(got.empty());
    rt().step();
    EXPECT_EQ(got, (std::vector<std::string>{"hello from the data folder\n"}));
    rt().advance(100);
    // The extra time would bring out a second event if there were one.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(watch.expired());  // one-shot: done with once it has told
}

// A name that cannot be loaded, and a text that the error message must contain.
struct BadName {
    const char* name;
    const char* why;
};

void PrintTo(const BadName& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class FileLoaderFailure : public testsupport::RuntimeFixture, public testing::WithParamInterface<BadName> {};

TEST_P(FileLoaderFailure, GivesStreamError2032NamingTheFile) {
    auto loader = make<FileLoader>();
    std::vector<std::string> errors;
    int completes = 0, ids = 0;
    loader->addListener(Event::COMPLETE, [&](Event&) { ++completes; });
    loader->addListener(IOErrorEvent::IO_ERROR, [&](Event& e) {
        auto& io = static_cast<IOErrorEvent&>(e);
        errors.push_back(io.text);
        ids = io.errorID;
    });
    loader->load(GetParam().name);
    EXPECT_TRUE(errors.empty());  // never before the call returns
    rt().advance(50);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(ids, FileLoader::kStreamError);
    EXPECT_NE(errors[0].find("Error #2032"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string("URL: ") + GetParam().name), std::string::npos) << errors[0];
    // For the refused names this text tells a refusal from a file that was merely not found.
    EXPECT_NE(errors[0].find(GetParam().why), std::string::npos) << errors[0];
    EXPECT_EQ(completes, 0);
}

INSTANTIATE_TEST_SUITE_P(FileLoader, FileLoaderFailure,
                         testing::Values(BadName{"nope.xml", "nope.xml"},
                                         // Exists, one folder up: must not be reachable.
                                         BadName{"../library/basic.xml", "not a plain file name"},
                                         BadName{"a/b", "not a plain file name"},
                                         BadName{"..", "not a plain file name"},
                                         BadName{"", "not a plain file name"}));

}  // namespace
}  // namespace runtime
