/*
 * Answers help and version requests itself and passes any other valid command line to the app,
 * whose result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "game/app/Version.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::parseCommandLine(args, options, error)) {
        std::cerr << "lurkpaw: " << error << "\n";
        return 2;
    }
    // Tested before the version, so asking for both prints the help.
    if (options.help) {
        std::cout << app::helpText();
        return 0;
    }
    if (options.version) {
        std::cout << "lurkpaw " << lurkpaw::kVersion << "\n";
        return 0;
    }
    return app::run(options);
}
