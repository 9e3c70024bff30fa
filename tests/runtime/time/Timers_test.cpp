/*
 * Checks timeouts on a clock the tests move by hand with advance and step, so firing times are
 * exact. Callbacks made by note append their name and the firing time to a shared log, and
 * comparing that log checks order and timing together. One step is 25 ms, as the expected times
 * show.
 */
#include "runtime/time/Timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using Log = std::vector<std::string>;

class TimersTest : public testsupport::RuntimeFixture {
protected:
    std::function<void()> note(const std::string& name) {
        // The clock is read when the timer fires, not when it is set, so the log shows the step
        // that ran it.
        return [this, name] { log.push_back(name + "@" + std::to_string(static_cast<int>(rt().now()))); };
    }
    Log log;
};

TEST_F(TimersTest, FireInDueOrderThenInSettingOrderAndCancelledOnesNever) {
    rt().setTimeout(50, note("b"));
    rt().setTimeout(25, note("a"));
    rt().setTimeout(50, note("c"));
    auto d = rt().setTimeout(60, note("d"));
    rt().setTimeout(60, note("e"));
    EXPECT_TRUE(d.pending());
    d.cancel();
    d.cancel();
    EXPECT_FALSE(d.pending());
    rt().advance(100);
    // Due between steps means the first step at or after the due time.
    EXPECT_EQ(log, (Log{"a@25", "b@50", "c@50", "e@75"}));
}

TEST_F(TimersTest, ATimerSetWhileTimersFireWaitsForTheNextStep) {
    rt().setTimeout(25, [this] {
        note("first")();
        // Even a zero delay must not join the round now firing, so this entry comes at 50, not 25.
        rt().setTimeout(0, note("set inside"));
    });
    rt().setTimeout(25, note("second"));
    rt().step();
    EXPECT_EQ(log, (Log{"first@25", "second@25"}));
    rt().step();
    EXPECT_EQ(log, (Log{"first@25", "second@25", "set inside@50"}));
}

TEST_F(TimersTest, ATimerHoldsWhatItCapturedUntilItFiresOrIsCancelled) {
    auto kept = make<Sprite>(), cancelled = make<Sprite>();
    std::weak_ptr<Sprite> watchKept = kept, watchCancelled = cancelled;
    auto fired = rt().setTimeout(50, [kept] {});
    auto h = rt().setTimeout(50, [cancelled] {});
    // With the locals reset, the pointers captured by the lambdas are the only owners left.
    kept.reset();
    cancelled.reset();
    EXPECT_FALSE(watchKept.expired());
    h.cancel();
    EXPECT_TRUE(watchCancelled.expired());
    rt().advance(50);
    EXPECT_FALSE(fired.pending());
    EXPECT_TRUE(watchKept.expired());
}

}  // namespace
}  // namespace runtime
