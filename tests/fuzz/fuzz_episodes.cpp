// "episodes.xml" and "first-run.xml" into the episode model: an input is the episodes file, a
// NUL byte, then the first-run file. The game takes both as the splash does, then every episode
// is asked for, walked level by level, unlocked and topped up, and its mini-game shown.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzGame.h"
#include "game/app/GameSingleton.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string episodesText = input.substr(0, split);
    std::string firstRunText = split == std::string::npos ? "" : input.substr(split + 1);

    fuzz::FuzzGame g;
    g.rt().advance(100);  // the splash's own loads are in
    auto& game = lurkpaw::GameSingleton::getInstance();
    pugi::xml_document firstRun, episodes;
    if (firstRun.load_string(firstRunText.c_str())) game.gameConfig(firstRun);
    if (!episodes.load_string(episodesText.c_str())) return 0;
    game.configureEpisodes(episodes);
    int count = game.levelController()->episodeCount();
    for (int ep = 0; ep < count && ep < 32; ++ep) {
        auto* model = game.levelController();
        model->getTapsForEpisode(ep);
        model->setEpisodeNum(ep);
        for (int i = 0; i < 64 && model->getNextLevel() != lurkpaw::screens::EpisodeComplete; ++i) {
        }
        game.unlockEpisodes(ep + 1, 10);
        game.giveFreeTaps(3);
    }
    for (int ep = 0; ep < count && ep < 4; ++ep) {
        if (!game.levelController()->hasPlayableEpisode(ep)) continue;
        game.startFromEpisode(ep);
        g.rt().advance(200);
        game.loadMiniGame();
        g.rt().advance(200);
    }
    return 0;
}
