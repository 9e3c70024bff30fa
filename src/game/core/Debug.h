#pragma once

#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Matrix.h"

namespace runtime {
class TextField;
}

namespace lurkpaw {

// A component's logger: "source: statement" to the console and to the debug hub, when on.
class Debug {
public:
    explicit Debug(std::string source, bool on = false) : source(std::move(source)), m_on(on) {}
    void show(const std::string& statement) const;
    std::string source;

private:
    bool m_on;
};

// The debug hub: relays every logged line to its subscribers ("newDebug").
class DebugSingleton : public runtime::EventDispatcher {
    struct DebugSingletonError {};

public:
    explicit DebugSingleton(DebugSingletonError) {}
    static DebugSingleton& getInstance();
    void debugMessage(const std::string& line);
    std::string _debugString;

    static inline const std::string NEW_DEBUG = "newDebug";
    // Tests start each case with a fresh hub.
    static void resetForTests();
};

// An on-screen list of the relayed lines, with a small square that shows and hides it.
class DebugWindow : public runtime::Sprite {
public:
    explicit DebugWindow(runtime::Rect area, bool active = true);
    ~DebugWindow() override;
    void afterConstruct() override;
    const runtime::TextField* textArea() const { return m_text.get(); }

private:
    void onNewDebug(runtime::Event&);
    void onToggle(runtime::Event&);
    runtime::Rect m_area;
    bool m_active;
    std::shared_ptr<runtime::TextField> m_text;
    std::shared_ptr<runtime::TextField> m_toggle;
};

}  // namespace lurkpaw
