#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>

namespace runtime {
class Runtime;
class ChangedFrames;
}  // namespace runtime

namespace platform {

// What a script needs from the platform it drives: time passing, and pictures.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual runtime::Runtime& runtime() = 0;
    // Lets `ms` of game time pass: virtual steps headless, the real window's loop otherwise.
    virtual void wait(double ms) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    // The window was closed (or the game quit): stop reading.
    virtual bool finished() = 0;
    // F11: full screen on or off (nothing without a window).
    virtual void toggleFullscreen() {}
    // The frames drawn so far (the window's, or headless the screenshots'), for `frames`.
    virtual const runtime::ChangedFrames* drawnFrames() const { return nullptr; }
};

// Runs a script, one command a line, as each line arrives; output is flushed after every
// command so another program can converse with the game through pipes.
//
//   wait MS | wait title | tap X Y | tap @path | press X Y | move X Y | release X Y | key NAME
//   deactivate | activate | turn portrait|landscape | screenshot FILE.png | tree | store | echo TEXT
//   frames | quit
class ScriptRunner {
public:
    ScriptRunner(ScriptHost& host, std::istream& in, std::string sourceName);
    // 0 when the script ran to its end (or the game quit with 0); the game's own exit code when
    // it quit otherwise; 2 after a script error, reported on standard error with its line.
    int run();

    // A command of the program's own (the game adds `level`): it gets the rest of the line and
    // gives false with an error to stop the script.
    using Command = std::function<bool(const std::string& args, std::string& error)>;
    void addCommand(const std::string& name, Command command) { m_commands[name] = std::move(command); }
    // The longest `wait` (a day of game time unless set; a fuzzer keeps its inputs quick).
    void setMaxWaitMs(double ms) { m_maxWaitMs = ms; }

    // How long `wait title` waits for the title's buttons before it is a script error.
    static constexpr double kTitleWaitMs = 60 * 1000.0;

private:
    bool execute(const std::string& line, std::string& error);
    bool waitForTitle(std::string& error);
    ScriptHost& m_host;
    std::istream& m_in;
    std::string m_source;
    std::map<std::string, Command> m_commands;
    double m_maxWaitMs = 24 * 60 * 60 * 1000.0;
};

}  // namespace platform
