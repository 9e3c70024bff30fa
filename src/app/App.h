#pragma once

#include "app/CommandLine.h"

namespace platform {
class ScriptRunner;
}

namespace app {

// Runs the game as the options say; returns the process exit code.
int run(const Options& options);

// The script commands of the game's own (`level`), added to a runner.
void addGameCommands(platform::ScriptRunner& runner);

}  // namespace app
