/*
 * Runs one-shot callbacks from a queue sorted by due time and then by a rising sequence number.
 * Scheduling queues a shared entry and hands back a weak handle, and each step takes out and calls
 * what is due. The queue owns the entries, so a handle whose timer is gone fails to lock and
 * reports nothing pending.
 */
#include "runtime/time/Timers.h"

#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime {

void TimerHandle::cancel() {
    if (auto e = m_entry.lock()) {
        e->cancelled = true;
        e->fn = nullptr;  // let go of what it held now, not when it would have fired
    }
}

bool TimerHandle::pending() const {
    auto e = m_entry.lock();
    return e && !e->cancelled;
}

TimerHandle Timers::schedule(double now, double delayMs, std::function<void()> fn,
                             std::weak_ptr<DisplayObject> owner) {
    auto e = std::make_shared<TimerEntry>();
    e->owner = std::move(owner);
    e->due = now + (delayMs > 0 ? delayMs : 0);
    e->seq = ++m_seq;
    e->fn = std::move(fn);
    m_queue.emplace(std::make_pair(e->due, e->seq), e);
    return TimerHandle(e);
}

void Timers::fireDue(double now) {
    // Timers set by a callback get a seq above this mark: with last = 3, a 0 ms timer set during
    // the loop becomes 4 and is stepped over.
    std::uint64_t last = m_seq;
    while (!m_queue.empty()) {
        auto it = m_queue.begin();
        if (it->first.first > now) break;
        // Later-set timers that are already due keep their place for the next step.
        auto found = it;
        while (found != m_queue.end() && found->first.first <= now && found->second->seq > last) ++found;
        if (found == m_queue.end() || found->first.first > now) break;
        auto e = found->second;
        m_queue.erase(found);
        if (e->cancelled) continue;
        // Moved out first, so a callback that cancels its own handle doesn't destroy the function
        // being run.
        auto fn = std::move(e->fn);
        e->cancelled = true;  // fired: no longer pending
        if (fn) fn();
    }
}

void Timers::postpone(double ms, const std::function<bool(const DisplayObject*)>& held) {
    // Collected first and reinserted after the scan; putting them back during it could meet the
    // same entry again and delay it twice.
    std::vector<std::shared_ptr<TimerEntry>> moved;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        auto owner = it->second->owner.lock();
        if (owner && !it->second->cancelled && held(owner.get())) {
            moved.push_back(it->second);
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& e : moved) {
        e->due += ms;
        m_queue.emplace(std::make_pair(e->due, e->seq), e);
    }
}

void Timers::clear() {
    m_queue.clear();
}

}  // namespace runtime
