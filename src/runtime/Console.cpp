/*
 * Sends each line to the sink if one is set, else to standard output, flushed at once; faults and
 * traces pass through the same path.
 */
#include "runtime/Console.h"

#include <cstdio>

namespace runtime {

namespace {
// Built on first use, so it works even when called during static initialisation.
Console::Sink& sink() {
    static Console::Sink s;
    return s;
}
bool& faultsToStderr() {
    static bool on = true;
    return on;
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

void Console::fault(const std::string& text) {
    // With a sink set, the fault still reaches standard error unless that is switched off.
    line(text);
    if (!faultsToStderr()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void Console::setFaultsToStandardError(bool on) {
    faultsToStderr() = on;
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
