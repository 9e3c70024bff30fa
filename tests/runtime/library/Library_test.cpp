/*
 * Feeds small XML libraries to the loader and checks both what it reports and what it still
 * builds. Problems arrive as console lines with a file and line number, so a test clears the
 * console, loads, and compares the exact text. Clips are then created from the result to show that
 * a fault costs only the part it touches, except that malformed XML costs the whole file. The
 * later tests cover symbols that would grow without bound, and names or art that do not exist.
 */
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
    // Searching backwards from position 0 makes this a prefix test, so the parser's own wording
    // after it is left open.
    EXPECT_EQ(console[0].rfind("library: " + dir.path("a_broken.xml") + ":4: malformed XML", 0), 0u)
        << console[0];
    // Nothing is kept from the malformed file, while the sound file in the same folder loads as
    // usual.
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
    // A reported problem does not make the load fail; true is still returned.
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
                    ProblemCase{"FrameOutOfRange", "<clip symbol=\"Ring\" frame=\"2.2e70\"/>",
                                "attribute frame=\"2.2e70\" is out of range (0..100000)"},
                    ProblemCase{"SpanOutOfRange", "<clip symbol=\"Ring\" to=\"-1e300\"/>",
                                "attribute to=\"-1e300\" is out of range (0..100000)"},
                    ProblemCase{"KeyFrameOutOfRange",
                                "<clip symbol=\"Ring\"><key frame=\"3e9\" x=\"1\"/></clip>",
                                "attribute frame=\"3e9\" is out of range (0..100000)"},
                    ProblemCase{"FrameNotWhole", "<label frame=\"2.5\" name=\"half\"/>",
                                "attribute frame=\"2.5\" is not a whole number"},
                    ProblemCase{"PositionInfinite", "<svg src=\"basic/box.svg\" x=\"inf\"/>",
                                "attribute x=\"inf\" is out of range (-100000..100000)"},
                    ProblemCase{"PositionNan", "<svg src=\"basic/box.svg\" y=\"nan\"/>",
                                "attribute y=\"nan\" is not a number"},
                    ProblemCase{"ScaleOutOfRange", "<svg src=\"basic/box.svg\" scale=\"1e9\"/>",
                                "attribute scale=\"1e9\" is out of range (-1000..1000)"},
                    ProblemCase{"AlphaOutOfRange", "<svg src=\"basic/box.svg\" alpha=\"2\"/>",
                                "attribute alpha=\"2\" is out of range (0..1)"},
                    ProblemCase{"TextBoxOutOfRange", "<text width=\"1e12\">big</text>",
                                "attribute width=\"1e12\" is out of range (0..10000)"},
                    ProblemCase{"DefinedAgain", "</symbol><symbol name=\"Main\">",
                                "symbol Main is defined again (first in " LURKPAW_FIXTURES_DIR
                                "/library/basic.xml:3); this one is ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryTest, ATimelineLengthOutOfRangeIsRefusedAndTheSymbolHasOneFrame) {
    console.clear();
    library().loadText("<library>\n<symbol name=\"Long\" frames=\"2.2e70\"/>\n</library>", "long.xml");
    EXPECT_EQ(console, (std::vector<std::string>{
                           "library: long.xml:2: attribute frames=\"2.2e70\" is out of range (1..100000)"}));
    ASSERT_NE(library().symbol("Long"), nullptr);
    // The refused length is not clamped to the nearest bound, 100000, but replaced by 1.
    EXPECT_EQ(library().symbol("Long")->frames, 1);
    EXPECT_EQ(clip("Long")->totalFrames(), 1);
}

// A symbol that contains itself would be built without end: the placement that closes the
// cycle is left out, the cycle named, and the rest of each symbol still draws.
TEST_F(LibraryTest, SymbolCyclesAreRefusedNamingTheCycle) {
    TempDir dir;
    dir.write("a.xml",
              "<library>\n"
              "<symbol name=\"Self\"><svg src=\"basic/box.svg\"/>\n<clip symbol=\"Self\"/></symbol>\n"
              "<symbol name=\"Outer\"><clip symbol=\"Middle\" name=\"mid\"/></symbol>\n"
              "</library>\n");
    dir.write(
        "b.xml",
        "<library>\n"
        "<symbol name=\"Middle\" frames=\"3\">\n<clip symbol=\"Inner\" name=\"in\" from=\"3\"/></symbol>\n"
        "<symbol name=\"Inner\"><svg src=\"basic/dot.svg\"/>\n<clip symbol=\"Outer\"/></symbol>\n"
        "</library>\n");
    console.clear();
    library().loadDirectory(runtime::Runtime::current().platform(), dir.path(""));
    EXPECT_EQ(console,
              (std::vector<std::string>{"library: " + dir.path("a.xml") +
                                            ":3: symbol Self contains itself (Self -> Self); its clip "
                                            "Self is left out",
                                        "library: " + dir.path("b.xml") +
                                            ":5: symbol Inner contains itself (Outer -> Middle -> Inner "
                                            "-> Outer); its clip Outer is left out"}));
    // The same faults are also kept in the library's own list, not just printed.
    EXPECT_EQ(library().problems().size(), 2u);

    auto self = clip("Self");
    EXPECT_EQ(self->numChildren(), 1);  // the box is still drawn
    auto outer = clip("Outer");
    stage().addChild(outer);
    auto* mid = outer->getChildByName<MovieClip>("mid");
    ASSERT_NE(mid, nullptr);
    // Inner is placed from frame 3 onwards, so the clip has to stand there before its child can be
    // looked up.
    mid->gotoAndStop(3);
    auto* inner = mid->getChildByName<MovieClip>("in");
    ASSERT_NE(inner, nullptr);
    // Only the dot is left, because the clip leading back to Outer was dropped.
    EXPECT_EQ(inner->numChildren(), 1);
    rt().advance(100);
}

// Counts the object itself and everything below it, so a lone shape or an empty clip is 1.
int objectsIn(const DisplayObject& o) {
    int n = 1;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) n += objectsIn(*child);
    return n;
}

// Symbols that each place the next twice would build 2^n objects: past a bound the placements
// are left out, so one instance stays within it.
TEST_F(LibraryTest, ASymbolThatWouldBuildTooManyObjectsIsCut) {
    std::string xml = "<library>\n";
    for (int i = 0; i < 13; ++i)
        xml += "<symbol name=\"L" + std::to_string(i) + "\"><clip symbol=\"L" + std::to_string(i + 1) +
               "\"/><clip symbol=\"L" + std::to_string(i + 1) + "\"/></symbol>\n";
    xml += "<symbol name=\"L13\"/>\n</library>\n";
    console.clear();
    library().loadText(xml, "wide.xml");
    EXPECT_EQ(console, (std::vector<std::string>{"library: wide.xml:2: symbol L0 would build more than 10000 "
                                                 "objects; its child L1 is left out"}));
    EXPECT_EQ(objectsIn(*clip("L1")), 8191);
    EXPECT_EQ(objectsIn(*clip("L0")), 8192);
}

TEST_F(LibraryTest, MissingArtAndUnknownSymbolsDrawNothingAndSayWhatIsMissing) {
    console.clear();
    auto broken = clip("Broken");
    ASSERT_TRUE(broken);
    stage().addChild(broken);
    EXPECT_EQ(consoleWith("art: " LURKPAW_FIXTURES_DIR "/art/basic/missing.svg: file not found").size(), 1u);
    EXPECT_EQ(consoleWith("library: unknown symbol \"NoSuchSymbol\": drawn as nothing").size(), 1u);
    // The unknown symbol still yields a named, empty clip, so code that looks the child up by name
    // finds it.
    auto* ghost = broken->getChildByName<MovieClip>("ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->numChildren(), 0);

    broken->gotoAndStop(2);
    // A second instance of the same broken symbol must not repeat the two messages.
    stage().addChild(clip("Broken"));
    EXPECT_EQ(console.size(), 2u);  // each fault is told once

    Image img = platform.draw(rt(), 1);
    ASSERT_FALSE(img.empty());
    // Four bytes a pixel; the first three must add up to 0, meaning black, and the fourth is not
    // checked.
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        ASSERT_EQ(img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2], 0) << "pixel " << i / 4;
    // With nothing drawn there is nothing to hit, so the point falls through to the stage.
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
    // A label that does not exist leaves the clip on its current frame.
    empty->gotoAndStop("nowhere");
    EXPECT_EQ(empty->currentFrame(), 1);
    library().create("Nope");
    EXPECT_EQ(consoleWith("unknown symbol \"Nope\"").size(), 1u);

    // A strict lookup that misses names the path and where it started.
    EXPECT_EQ(clip("Door")->child("iObj.catBtn"), nullptr);
    // The message quotes the whole dotted path as it was asked for, not just the part that was
    // missing.
    EXPECT_EQ(consoleWith("Node not found: \"iObj.catBtn\" (relative to \"Door\")").size(), 1u);
}

}  // namespace
}  // namespace runtime
