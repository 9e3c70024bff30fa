/*
 * Keeps the handlers of each event type in one list, in the order attached, and runs them from a
 * copy of that list. A method handler gets a strong link to its owner unless the owner already
 * holds this object, or that cannot be told yet, in which case decideListeners settles it later. A
 * link needed before the owner has a shared_ptr waits in the owner until settle runs. Handlers
 * added as plain functions skip all this and are known by token alone.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

namespace runtime {

void Object::settle() {
    if (m_pendingPins.empty()) return;
    auto self = shared_from_this();
    // A listener detached and freed in the meantime no longer locks, and its pin is simply
    // dropped.
    for (auto& w : m_pendingPins)
        if (auto l = w.lock()) l->strong = self;
    m_pendingPins.clear();
}

void EventDispatcher::attach(const std::string& type, Object* owner, std::shared_ptr<Listener> l) {
    auto& list = m_listeners[type];
    for (auto& existing : list)
        if (existing->sameHandler(*l)) return;
    l->alive = owner->aliveToken();
    switch (placementFor(owner)) {
        case Strength::Inside:
            break;  // the owner holds this object already: a strong link would be a cycle
        case Strength::Undecided:
            l->undecided = true;
            break;
        case Strength::Outside:
            if (auto sp = owner->weak_from_this().lock())
                l->strong = std::move(sp);
            else
                owner->deferPin(l);  // attached from the owner's constructor
            break;
    }
    list.push_back(std::move(l));
}

void EventDispatcher::decideListeners() {
    for (auto& [type, list] : m_listeners) {
        for (auto& l : list) {
            if (!l->undecided) continue;
            l->undecided = false;
            if (isWithin(l->owner)) continue;
            auto* owner = const_cast<Object*>(l->owner);
            // The owner is a raw pointer that may dangle by now, so the token is tested before
            // anything is called through it.
            if (l->alive.expired()) continue;
            if (auto sp = owner->weak_from_this().lock())
                l->strong = std::move(sp);
            else
                owner->deferPin(l);
        }
    }
}

void EventDispatcher::detach(const std::string& type, const Listener& key) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& l) { return l->sameHandler(key); }),
               list.end());
}

// Matches by address: function handlers all share the same empty owner and method, so sameHandler
// would take them off together.
void EventDispatcher::detachExactly(const std::string& type, const Listener* l) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return;
    std::erase_if(it->second, [&](auto& x) { return x.get() == l; });
}

const Listener* EventDispatcher::find(const std::string& type, const Listener& key) const {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return nullptr;
    for (auto& l : it->second)
        if (l->sameHandler(key)) return l.get();
    return nullptr;
}

EventDispatcher::Token EventDispatcher::addListener(const std::string& type, std::function<void(Event&)> fn,
                                                    ListenOptions options) {
    auto l = std::make_shared<Listener>();
    // Counting starts at 1, so a token of 0 marks a handler attached by owner and method.
    l->token = s_nextToken++;
    l->once = options.once;
    l->call = std::move(fn);
    Token t = l->token;
    m_listeners[type].push_back(std::move(l));
    return t;
}

void EventDispatcher::removeListener(const std::string& type, Token token) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& l) { return l->token == token; }),
               list.end());
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = m_listeners.find(type);
    return it != m_listeners.end() && !it->second.empty();
}

bool EventDispatcher::hasListenersOf(const Object* owner) const {
    for (auto& [type, list] : m_listeners)
        for (auto& l : list)
            if (l->owner == owner) return true;
    return false;
}

void EventDispatcher::removeAllListeners() {
    m_listeners.clear();
}

// False once the default of a cancelable event is prevented. The flag is not cleared here, so it
// lasts if the same event is dispatched again.
bool EventDispatcher::dispatchEvent(Event& e) {
    e.setTarget(this);
    invokeListeners(e);
    return !e.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(Event& e) {
    auto it = m_listeners.find(e.type());
    if (it == m_listeners.end() || it->second.empty()) return;
    // This object, its listeners and their owners may all be dropped by a handler: hold on.
    auto self = weak_from_this().lock();
    std::vector<std::shared_ptr<Listener>> snapshot = it->second;
    e.setCurrentTarget(this);
    for (auto& l : snapshot) {
        // A function handler has no owner token, which reads as expired, so that test is kept to
        // handlers whose token is 0.
        if (l->spent || (l->token == 0 && l->alive.expired())) continue;
        if (l->once) {
            // Off the list before it runs: it may attach itself again, or dispatch this event anew.
            l->spent = true;
            // The snapshot still holds the listener, so its function outlives this removal and can
            // be called below.
            detachExactly(e.type(), l.get());
        }
        l->call(e);
        if (e.immediatePropagationStopped()) break;
    }
}

}  // namespace runtime
