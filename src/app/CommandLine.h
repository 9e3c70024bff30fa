#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string script;  // a file, or "-" for standard input
    std::string record;
    double screenshotScale = 1;
    bool trace = false;
    bool fullscreen = false;
    bool simulateAdverts = false;
    bool simulateFacebook = false;  // else the web pages in the window, nothing headless
    bool noFacebook = false;
    bool quiet = false;  // no console lines on standard output; errors still on standard error
    bool version = false;
    bool help = false;
};

// Parses the command line; false with a message on a bad option.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
std::string helpText();
// --data-dir, else $LURKPAW_DATA_DIR, else $XDG_DATA_HOME/lurkpaw, else ~/.local/share/lurkpaw.
std::string resolveDataDir(const Options& o);

}  // namespace app
