/*
 * Carries log lines from a component's logger to the console and, through one shared hub, to a
 * text window on the screen. The hub stores each line before it dispatches a plain event, because
 * the event carries no text and the window reads the line back from the hub. The hub is made on
 * first use; a window subscribed before a reset hears nothing from the hub made after it.
 */
#include "game/core/Debug.h"

#include "runtime/Console.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
std::shared_ptr<DebugSingleton>& hub() {
    static std::shared_ptr<DebugSingleton> h;
    return h;
}
}  // namespace

void Debug::show(const std::string& statement) const {
    if (!m_on) return;
    std::string line = source + ": " + statement;
    runtime::Console::line(line);
    DebugSingleton::getInstance().debugMessage(line);
}

DebugSingleton& DebugSingleton::getInstance() {
    if (!hub()) hub() = runtime::make<DebugSingleton>(DebugSingletonError{});
    return *hub();
}

void DebugSingleton::resetForTests() {
    hub().reset();
}

void DebugSingleton::debugMessage(const std::string& line) {
    _debugString = line;
    dispatchEvent(NEW_DEBUG);
}

DebugWindow::DebugWindow(runtime::Rect area, bool active) : m_area(area), m_active(active) {
    setClassName("DebugWindow");
}

void DebugWindow::afterConstruct() {
    Sprite::afterConstruct();
    // An inactive window subscribes to nothing and leaves both text fields null, so textArea()
    // gives null.
    if (!m_active) return;
    DebugSingleton::getInstance().addEventListener(DebugSingleton::NEW_DEBUG, this, &DebugWindow::onNewDebug);
    m_text = runtime::make<runtime::TextField>();
    runtime::TextStyle st;
    st.size = 12;
    st.wordWrap = true;
    st.width = m_area.width;
    st.height = m_area.height;
    m_text->setStyle(st);
    m_text->x = m_area.x;
    m_text->y = m_area.y;
    addChild(m_text);
    m_toggle = runtime::make<runtime::TextField>();
    runtime::TextStyle ts;
    ts.size = 5;
    ts.width = ts.height = 5;
    m_toggle->setStyle(ts);
    m_toggle->setText("\u25a0");
    m_toggle->x = m_area.x - 5;
    m_toggle->y = m_area.y;
    m_toggle->mouseEnabled = true;
    m_toggle->addEventListener(runtime::MouseEvent::CLICK, this, &DebugWindow::onToggle);
    addChild(m_toggle);
}

DebugWindow::~DebugWindow() = default;

void DebugWindow::onNewDebug(runtime::Event&) {
    // Keep the last lines that fit: the area scrolls to its end.
    std::string all = m_text->text() + DebugSingleton::getInstance()._debugString + "\n";
    size_t maxLines = static_cast<size_t>(std::max(1.0, m_area.height / 14));
    size_t lines = 0, cut = all.size();
    // Newlines are counted from the end, and the first one beyond maxLines closes the last line to
    // drop. With maxLines 2 and the lines a, b, c, the third newline from the end is the one after
    // a, so b and c stay.
    for (size_t i = all.size(); i-- > 0;)
        if (all[i] == '\n' && ++lines > maxLines) {
            cut = i + 1;
            break;
        }
    m_text->setText(lines > maxLines ? all.substr(cut) : all);
}

void DebugWindow::onToggle(runtime::Event&) {
    m_text->visible = !m_text->visible;
}

}  // namespace lurkpaw
