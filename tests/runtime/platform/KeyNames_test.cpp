/*
 * Pins the table of named keys: every expected row is looked up by name and compared in code and
 * repeat flag, then names that must miss and the readable list are checked.
 */
#include "runtime/platform/KeyNames.h"

#include <gtest/gtest.h>

#include "runtime/events/Event.h"

namespace runtime {
namespace {

// The names scripts and recordings use, and what each sends: a script written for one back end
// replays on every other.
TEST(KeyNamesTest, EachNameSendsItsKeyAndOnlyTheRingRepeats) {
    struct Case {
        const char* name;
        int code;
        bool repeats;
    };
    const Case cases[] = {{"back", KeyboardEvent::BACK, false},
                          {"escape", KeyboardEvent::ESCAPE, false},
                          {"phoneback", KeyboardEvent::PHONE_BACK, false},
                          {"m", KeyboardEvent::M, false},
                          {"f11", 0, true},
                          {"left", KeyboardEvent::LEFT, true},
                          {"right", KeyboardEvent::RIGHT, true},
                          {"up", KeyboardEvent::UP, true},
                          {"down", KeyboardEvent::DOWN, true},
                          {"enter", KeyboardEvent::ENTER, true},
                          {"pause", KeyboardEvent::PAUSE, false}};
    // The loop only notices rows that are missing or changed; a key added to the table but not
    // here is caught by this size check.
    ASSERT_EQ(namedKeys().size(), std::size(cases));
    for (const Case& c : cases) {
        const NamedKey* k = namedKey(c.name);
        // Stops the test on a miss, because the next lines read through k.
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_EQ(k->code, c.code) << c.name;
        EXPECT_EQ(k->repeats, c.repeats) << c.name;
    }
    EXPECT_EQ(namedKey("esc"), nullptr);
    EXPECT_EQ(namedKey(""), nullptr);
    EXPECT_EQ(namedKey("Back"), nullptr) << "names are lower case, as scripts write them";
    // The names stand in the order of the rows above.
    EXPECT_EQ(namedKeyList(), "back, escape, phoneback, m, f11, left, right, up, down, enter or pause");
}

}  // namespace
}  // namespace runtime
