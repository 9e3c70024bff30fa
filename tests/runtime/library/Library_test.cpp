#include "runtime/library/Library.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/common/TempDir.h"
#include "runtime/display/Shape.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using LibraryTest = testsupport::RuntimeFixture;

TEST_F(LibraryTest, MalformedXmlIsOneLineNamingFileAndLineAndTheRestIsKept) {
    TempDir dir;
    dir.write("a_broken.xml",
              "<library fps=\"40\">\n"
              "  <symbol name=\"Half\">\n"
              "    <svg src=\"basic/box.svg\">\n"
              "  </symbol>\n"
              "</library>\n");
    dir.write("b_good.xml", "<library fps=\"40\"><symbol name=\"Whole\"/></library>\n");
    console.clear();
    library().loadDirectory(runtime::Runtime::current().platform(), dir.path(""));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].rfind("library: " + dir.path("a_broken.xml") + ":4: malformed XML", 0), 0u)
        << console[0];
    EXPECT_EQ(library().symbol("Half"), nullptr);
    EXPECT_NE(library().symbol("Whole"), nullptr);
}

struct ProblemCase {
    const char* name;
    const char* symbolBody;  // starts on line 3 of the file
    const char* message;
};

void PrintTo(const ProblemCase& c, std::ostream* os) {
    *os << c.name;
}

class LibraryProblem : public testsupport::RuntimeFixture, public testing::WithParamInterface<ProblemCase> {};

TEST_P(LibraryProblem, IsReportedAtItsLine) {
    std::string xml = std::string("<library fps=\"40\">\n<symbol name=\"Odd\" frames=\"4\">\n") +
                      GetParam().symbolBody + "\n</symbol>\n</library>\n";
    console.clear();
    EXPECT_TRUE(library().loadText(xml, "odd.xml"));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0], std::string("library: odd.xml:3: ") + GetParam().message);
    EXPECT_NE(library().symbol("Odd"), nullptr);  // what could be read is kept
}

INSTANTIATE_TEST_SUITE_P(
    Library, LibraryProblem,
    testing::Values(ProblemCase{"NotANumber", "<svg src=\"basic/box.svg\" x=\"ten\"/>",
                                "attribute x=\"ten\" is not a number"},
                    ProblemCase{"UnknownElement", "<picture src=\"basic/box.svg\"/>",
                                "unknown element <picture> in symbol Odd"},
                    ProblemCase{"SpanOutside", "<clip symbol=\"Ring\" from=\"3\" to=\"9\"/>",
                                "span 3..9 lies outside frames 1..4 of Odd"},
                    ProblemCase{"UnknownEase",
                                "<clip symbol=\"Ring\"><key frame=\"2\" ease=\"bouncy\"/></clip>",
                                "unknown ease \"bouncy\""},
                    ProblemCase{"DefinedAgain", "</symbol><symbol name=\"Main\">",
                                "symbol Main is defined again (first in " LURKPAW_FIXTURES_DIR
                                "/library/basic.xml:3); this one is ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryTest, MissingArtAndUnknownSymbolsDrawNothingAndSayWhatIsMissing) {
    console.clear();
    auto broken = clip("Broken");
    ASSERT_TRUE(broken);
    stage().addChild(broken);
    EXPECT_EQ(consoleWith("art: " LURKPAW_FIXTURES_DIR "/art/basic/missing.svg: file not found").size(), 1u);
    EXPECT_EQ(consoleWith("library: unknown symbol \"NoSuchSymbol\": drawn as nothing").size(), 1u);
    auto* ghost = broken->getChild<MovieClip>("ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->numChildren(), 0);

    broken->gotoAndStop(2);
    stage().addChild(clip("Broken"));
    EXPECT_EQ(console.size(), 2u);  // each fault is told once

    Image img = platform.draw(rt(), 1);
    ASSERT_FALSE(img.empty());
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        ASSERT_EQ(img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2], 0) << "pixel " << i / 4;
    EXPECT_EQ(stage().hitTarget({5, 5}), &stage());
}

TEST_F(LibraryTest, AnUnknownNameMakesAnEmptyClip) {
    console.clear();
    auto made = library().create("Nope");
    auto* empty = dynamic_cast<MovieClip*>(made.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->numChildren(), 0);
    EXPECT_EQ(empty->totalFrames(), 1);
    EXPECT_EQ(empty->className(), "Nope");
    empty->gotoAndStop("nowhere");
    EXPECT_EQ(empty->currentFrame(), 1);
    library().create("Nope");
    EXPECT_EQ(consoleWith("unknown symbol \"Nope\"").size(), 1u);

    // A strict lookup that misses names the path and where it started.
    EXPECT_EQ(clip("Door")->child("iObj.catBtn"), nullptr);
    EXPECT_EQ(consoleWith("Node not found: \"iObj.catBtn\" (relative to \"Door\")").size(), 1u);
}

}  // namespace
}  // namespace runtime
