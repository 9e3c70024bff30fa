#include "runtime/Console.h"

#include <cstdio>

namespace runtime {

namespace {
Console::Sink& sink() {
    static Console::Sink s;
    return s;
}
bool& tracingFlag() {
    static bool on = false;
    return on;
}
}  // namespace

void Console::line(const std::string& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Console::trace(const std::string& text) {
    if (tracingFlag()) line("# " + text);
}

bool Console::tracing() {
    return tracingFlag();
}
void Console::setTracing(bool on) {
    tracingFlag() = on;
}
void Console::setSink(Sink s) {
    sink() = std::move(s);
}

}  // namespace runtime
