#pragma once

namespace runtime {
class Library;
class Runtime;
}  // namespace runtime

namespace lurkpaw {

// Binds the game's classes to their library symbols.
void registerGame(runtime::Library& library);
// Creates the root clip "Main" on the stage: from here the game builds itself.
void startGame(runtime::Runtime& rt);
// Lets go of the controller and the debug hub while the runtime is still there.
void stopGame();

}  // namespace lurkpaw
