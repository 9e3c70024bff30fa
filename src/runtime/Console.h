#pragma once

#include <functional>
#include <string>

namespace runtime {

// Where the game's console and debug lines go (standard output by default), and the "# " trace
// lines of the runtime's own effects when tracing is on. Tests swap the sink to read the lines.
class Console {
public:
    using Sink = std::function<void(const std::string&)>;

    static void line(const std::string& text);
    // A fault (a missing asset, a file that cannot be read): a console line, and on standard
    // error too, so that it is seen when the console is not read. Tests may silence the copy.
    static void fault(const std::string& text);
    static void setFaultsToStandardError(bool on);
    static void trace(const std::string& text);  // printed as "# " + text, only when tracing
    static bool tracing();
    static void setTracing(bool on);
    static void setSink(Sink sink);  // an empty sink restores standard output
};

}  // namespace runtime
