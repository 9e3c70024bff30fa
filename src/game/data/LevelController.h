#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ScreenKind.h"
#include "game/data/Values.h"

namespace pugi {
class xml_document;
}

namespace lurkpaw {

class LocallyStoredData;

struct MiniGameInfo {
    ScreenKind game;
    std::map<std::string, std::string> variables;
};

struct EpisodeRecord {
    ScreenKind icon;
    std::optional<MiniGameInfo> minigame;
    std::vector<ScreenKind> levels;
    std::optional<double> taps;  // absent while locked
};

// The episodes of "episodes.xml": their icons, levels and mini-games, each episode's tap budget
// (mirrored in the store key "ep_taps"), and the level sequence of the running episode.
class LevelController {
public:
    // Names that resolve to no class are left out with a console line each. The budgets are
    // mirrored into `store`, which must outlive the controller.
    LevelController(const pugi::xml_document& episodes, LocallyStoredData& store);

    void setEpTaps(const std::vector<double>& taps);
    // A stored "ep_taps" the game can use: a list of one or more finite numbers.
    static bool budgetsReadable(const Value& stored);
    void setEpisodeNum(int ep);
    // The next getNextLevel() gives the level at this position of the running episode.
    void setLevelPosition(int position);
    int episodeNum() const { return m_episode; }
    int currentLevel() const { return m_position + 1; }
    int levelPosition() const { return m_position; }

    ScreenKind getNextLevel();
    ScreenKind getCurrentLevel() const;
    std::optional<double> getTapsForEpisode(int ep) const;
    void unlockEpisode(int ep, double tapCount);
    void addNewTapsToLatestEpisode(double tapsToAdd);
    const std::vector<EpisodeRecord>& getEpisodeInfo() const { return m_episodes; }
    int episodeCount() const { return static_cast<int>(m_episodes.size()); }
    // An episode with at least one level that a class plays.
    bool hasPlayableEpisode(int ep) const {
        return ep >= 0 && ep < episodeCount() && !m_episodes[ep].levels.empty();
    }

private:
    LocallyStoredData& m_store;
    std::vector<EpisodeRecord> m_episodes;
    std::vector<double> m_epTaps;
    int m_episode = 0;
    std::vector<ScreenKind> m_levels;
    int m_position = 0;
};

}  // namespace lurkpaw
