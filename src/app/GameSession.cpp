/*
 * Fills the runtime's library before the game is registered, started and activated on it; the
 * destructor saves and stops the game before m_rt is destroyed.
 */
#include "app/GameSession.h"

#include "game/Game.h"
#include "runtime/Console.h"

namespace app {

GameSession::GameSession(runtime::Platform& platform, runtime::RuntimeOptions options,
                         runtime::Library* library)
    : m_rt(std::make_unique<runtime::Runtime>(platform, std::move(options))) {
    auto& rt = *m_rt;
    // The options parameter was moved from above, so paths are read through rt.options().
    runtime::Console::trace("assets " + rt.options().assetsDir);
    if (library)
        rt.library() = std::move(*library);
    else
        rt.library().loadDirectory(rt.platform(), rt.options().assetsDir + "/library");
    lurkpaw::registerGame(rt.library());
    lurkpaw::startGame(rt);
    rt.activate();
}

GameSession::~GameSession() {
    if (!m_rt->quitRequested()) m_rt->saveStores();
    lurkpaw::stopGame();
}

}  // namespace app
