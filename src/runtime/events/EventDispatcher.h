#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "runtime/events/Event.h"

namespace runtime {

class Object;

// One attached handler. Identity is (owner, member function); lambdas get a token instead.
struct Listener {
    const Object* owner = nullptr;
    std::type_index methodType = typeid(void);
    std::array<unsigned char, 32> method{};
    std::uint64_t token = 0;
    std::function<void(Event&)> call;
    std::weak_ptr<void> alive;       // expires with the owner
    std::shared_ptr<Object> strong;  // keeps the owner alive while attached outside its own subtree
    bool undecided = false;          // on a detached subtree: strength decided when it reaches the stage
    bool once = false;               // detached just before its first call
    bool spent = false;              // a once handler that has run: no snapshot runs it again

    bool sameHandler(const Listener& o) const {
        return owner == o.owner && methodType == o.methodType && method == o.method;
    }
};

// Base of everything that owns handlers: knows when it dies, and can be shared.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> aliveToken() const { return m_alive; }
    // Called once the object is owned by a shared_ptr (runtime::make does it): pins the handlers
    // attached from the constructor that must keep this object alive.
    void settle();
    void deferPin(const std::shared_ptr<Listener>& l) { m_pendingPins.push_back(l); }

private:
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
    std::vector<std::weak_ptr<Listener>> m_pendingPins;
};

// Creates an object owned by a shared_ptr and lets it finish what its constructor could not.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    p->afterConstruct();
    return p;
}

// How a handler is attached. `once`: it detaches itself just before its first call, so a
// dispatch made from inside that call, or one nested in an earlier handler of the same event,
// does not run it a second time.
struct ListenOptions {
    bool once = false;
};

class EventDispatcher : public Object {
public:
    using Token = std::uint64_t;

    // Attaching the same (owner, method) twice to the same type has no effect (the first
    // attachment's options stand).
    template <class Owner, class E>
    void addEventListener(const std::string& type, Owner* owner, void (Owner::*method)(E&),
                          ListenOptions options = {}) {
        static_assert(std::is_base_of_v<Object, Owner>, "listener owners derive from runtime::Object");
        static_assert(std::is_base_of_v<Event, E>, "handlers take an Event or a subclass");
        auto l = std::make_shared<Listener>();
        fillKey(*l, owner, method);
        l->once = options.once;
        l->call = [owner, method](Event& e) {
            if (auto* ev = dynamic_cast<E*>(&e)) (owner->*method)(*ev);
        };
        attach(type, owner, std::move(l));
    }
    template <class Owner, class E>
    void removeEventListener(const std::string& type, Owner* owner, void (Owner::*method)(E&)) {
        Listener key;
        fillKey(key, owner, method);
        detach(type, key);
    }
    template <class Owner, class E>
    bool hasListener(const std::string& type, Owner* owner, void (Owner::*method)(E&)) const {
        Listener key;
        fillKey(key, owner, method);
        return find(type, key) != nullptr;
    }

    // A free function or lambda; keeps nothing alive but what it captures.
    Token addListener(const std::string& type, std::function<void(Event&)> fn, ListenOptions options = {});
    void removeListener(const std::string& type, Token token);

    bool hasEventListener(const std::string& type) const;
    // True when a handler of `owner` is attached here, for any type.
    bool hasListenersOf(const Object* owner) const;
    void removeAllListeners();

    // Runs this object's own listeners (no bubbling: input bubbles through the stage).
    bool dispatchEvent(Event& e);
    void dispatchEvent(const std::string& type) {
        Event e(type);
        dispatchEvent(e);
    }

    // Runs the listeners for e at this object, from a snapshot taken now: one removed meanwhile
    // still runs (unless its owner is gone, or it was a once handler that has run), one added
    // meanwhile runs from the next dispatch.
    void invokeListeners(Event& e);

    virtual void afterConstruct() { settle(); }

protected:
    // True when this object is the owner or lies in the owner's display subtree.
    virtual bool isWithin(const Object* owner) const { return owner == this; }
    // Where a handler's strength is decided: now, or once a detached subtree reaches the stage.
    enum class Strength { Inside, Outside, Undecided };
    virtual Strength placementFor(const Object* owner) const {
        return isWithin(owner) ? Strength::Inside : Strength::Outside;
    }
    // Decides the undecided handlers of this object (the subtree has reached the stage).
    void decideListeners();

private:
    template <class Owner, class M>
    static void fillKey(Listener& l, Owner* owner, M method) {
        static_assert(sizeof(M) <= sizeof(l.method));
        l.owner = owner;
        l.methodType = typeid(M);
        std::memcpy(l.method.data(), &method, sizeof(M));
    }
    void attach(const std::string& type, Object* owner, std::shared_ptr<Listener> l);
    void detach(const std::string& type, const Listener& key);
    void detachExactly(const std::string& type, const Listener* l);
    const Listener* find(const std::string& type, const Listener& key) const;

    std::map<std::string, std::vector<std::shared_ptr<Listener>>> m_listeners;
    static inline Token s_nextToken = 1;
};

}  // namespace runtime
