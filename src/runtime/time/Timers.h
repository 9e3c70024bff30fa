#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace runtime {

class DisplayObject;
struct TimerEntry;

// A pending one-shot timer. Cancelling twice, or after it fired, does nothing.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<TimerEntry> e) : m_entry(std::move(e)) {}
    void cancel();
    bool pending() const;

private:
    std::weak_ptr<TimerEntry> m_entry;
};

struct TimerEntry {
    double due = 0;
    std::uint64_t seq = 0;
    std::function<void()> fn;  // holds whatever it captured (a scene, a screen) until it fires
    bool cancelled = false;
    std::weak_ptr<DisplayObject> owner;  // whose time it runs on (see postpone); none: the game's
};

// One-shot timers on the runtime clock. Due timers fire in order of due time, then of setting;
// a timer set while timers are firing waits for the next step even if it is already due.
class Timers {
public:
    TimerHandle schedule(double now, double delayMs, std::function<void()> fn,
                         std::weak_ptr<DisplayObject> owner = {});
    void fireDue(double now);
    // Moves the timers whose owner is `held` `ms` later, keeping their order: their owner's time
    // stood still for that long.
    void postpone(double ms, const std::function<bool(const DisplayObject* owner)>& held);
    void clear();
    size_t pendingCount() const { return m_queue.size(); }

private:
    std::multimap<std::pair<double, std::uint64_t>, std::shared_ptr<TimerEntry>> m_queue;
    std::uint64_t m_seq = 0;
};

}  // namespace runtime
