/*
 * Boots a complete game for one fuzz input and tears it down again. The platform, the scratch
 * folder and the loaded library are made on first use and shared by later inputs, while the data
 * folder is emptied and the runtime built anew. The data folder keeps one fixed path, so one game
 * must end before the next begins.
 */
#include "fuzz/FuzzGame.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/Game.h"
#include "runtime/Console.h"
#include "runtime/library/Library.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Removed at exit with everything in it.
struct Scratch {
    std::string path;
    Scratch() {
        std::error_code ec;
        std::string base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : fs::temp_directory_path().string();
        path = base + "/lurkpaw-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so path then holds the real name.
        if (!mkdtemp(path.data())) std::abort();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string& scratch() {
    static const Scratch dir;
    return dir.path;
}

const runtime::Library& shippedLibrary() {
    static const runtime::Library lib = [] {
        runtime::Library l;
        l.loadDirectory(headless(), LURKPAW_ASSETS_DIR "/library");
        lurkpaw::registerGame(l);
        return l;
    }();
    return lib;
}

}  // namespace

platform::HeadlessPlatform& headless() {
    static platform::HeadlessPlatform p;
    return p;
}

void quiet() {
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::setFaultsToStandardError(false);
}

std::string freshDataDir() {
    std::error_code ec;
    std::string dir = scratch() + "/data";
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

FuzzGame::FuzzGame(const std::optional<std::string>& store) {
    quiet();
    runtime::RuntimeOptions o;
    o.assetsDir = LURKPAW_ASSETS_DIR;
    o.dataDir = freshDataDir();
    // Must be on disk before the game starts; the temporary stream is flushed and closed at the
    // end of this statement.
    if (store) std::ofstream(o.dataDir + "/lpw2.json", std::ios::binary) << *store;
    o.seed = 1;
    const runtime::Library& lib = shippedLibrary();
    m_rt = std::make_unique<runtime::Runtime>(headless(), o);
    m_rt->library() = lib;
    lurkpaw::startGame(*m_rt);
    m_rt->activate();
}

FuzzGame::~FuzzGame() {
    // The game is stopped while the runtime it was started on still exists.
    lurkpaw::stopGame();
    m_rt.reset();
}

}  // namespace fuzz
