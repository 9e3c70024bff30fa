/*
 * Reads the episode list into records, hands out the running episode's levels in order, and keeps
 * the tap budgets in step with the store. Budgets match episodes by index, so the last stored
 * budget belongs to the latest unlocked episode. Choosing an episode copies its levels and puts
 * the position at 0, and each level handed out moves it on by one. Unlocking and topping up read
 * the stored list afresh, change it and write it back whole.
 */
#include "game/data/LevelController.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "game/data/LocallyStoredData.h"
#include "game/data/Values.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
// A level or mini-game needs a class of its own; an icon may be a plain drawn symbol.
bool resolves(const std::string& name) {
    return runtime::Runtime::current().library().hasClass(name);
}
bool drawn(const std::string& name) {
    return runtime::Runtime::current().library().knows(name);
}

std::string trimmed(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
}  // namespace

LevelController::LevelController(const pugi::xml_document& doc, LocallyStoredData& store) : m_store(store) {
    int number = 0;
    for (auto ep : doc.child("episodes").children("episode")) {
        EpisodeRecord r;
        std::string icon = ep.attribute("icon").value();
        if (!drawn(icon))
            runtime::Console::line("episodes.xml: episode " + std::to_string(number) +
                                   ": no menu icon class \"" + icon + "\"");
        // An unknown icon is reported but kept, as is an unknown mini-game below; only a level
        // without a class is dropped.
        r.icon = ScreenKind::of(icon);
        if (auto mg = ep.child("minigame")) {
            MiniGameInfo info;
            std::string game = trimmed(mg.child_value("game"));
            if (!resolves(game))
                runtime::Console::line("episodes.xml: episode " + std::to_string(number) +
                                       ": no mini-game class \"" + game + "\"");
            info.game = ScreenKind::of(game);
            // Children that are not elements, such as stray text, are passed over. A repeated name
            // keeps its last value.
            for (auto v : mg.child("variables").children())
                if (v.type() == pugi::node_element) info.variables[v.name()] = trimmed(v.child_value());
            r.minigame = std::move(info);
        }
        for (auto lv : ep.children("level")) {
            std::string id = lv.attribute("id").value();
            if (!resolves(id)) {
                runtime::Console::line("episodes.xml: episode " + std::to_string(number) +
                                       ": no scene class \"" + id + "\"; the episode plays on without it");
                continue;
            }
            r.levels.push_back(ScreenKind::of(id));
        }
        // An episode is added even when no level is left in it, because dropping it would shift
        // the index by which later episodes find their budgets.
        m_episodes.push_back(std::move(r));
        ++number;
    }
}

bool LevelController::budgetsReadable(const Value& stored) {
    // No budget at all locks every episode, the first too: as damaged as a list of text.
    if (!stored.is_array() || stored.empty()) return false;
    return std::all_of(stored.begin(), stored.end(),
                       [](const Value& v) { return std::isfinite(asNumber(v)); });
}

// Episodes beyond the end of the list keep the budget they had, so a shorter list does not lock
// them again.
void LevelController::setEpTaps(const std::vector<double>& taps) {
    m_epTaps = taps;
    for (size_t i = 0; i < taps.size(); ++i) {
        runtime::Console::line(std::to_string(i) + ") ep_tap " + numberText(taps[i]));
        if (i < m_episodes.size()) m_episodes[i].taps = taps[i];
    }
    if (taps.size() > m_episodes.size())
        runtime::Console::line("ep_taps holds " + std::to_string(taps.size()) + " budgets for " +
                               std::to_string(m_episodes.size()) +
                               " episodes; the extra ones are kept but unused");
}

void LevelController::setEpisodeNum(int ep) {
    m_episode = ep;
    // A number outside the episodes leaves no levels, so the first getNextLevel() gives
    // EpisodeComplete.
    m_levels = ep >= 0 && ep < episodeCount() ? m_episodes[ep].levels : std::vector<ScreenKind>{};
    m_position = 0;
}

void LevelController::setLevelPosition(int position) {
    // The size itself is a valid position: it means that all levels have been handed out.
    m_position = std::clamp(position, 0, static_cast<int>(m_levels.size()));
}

ScreenKind LevelController::getNextLevel() {
    // The position counts the levels handed out. After the first call it is 1, and
    // getCurrentLevel() reads index 0. At the end it stays put, so further calls give
    // EpisodeComplete again.
    if (m_position < static_cast<int>(m_levels.size())) return m_levels[m_position++];
    return screens::EpisodeComplete;
}

ScreenKind LevelController::getCurrentLevel() const {
    // At position 0 no level has been handed out yet, and the answer is an empty kind.
    if (m_position < 1 || m_position > static_cast<int>(m_levels.size())) return {};
    return m_levels[m_position - 1];
}

std::optional<double> LevelController::getTapsForEpisode(int ep) const {
    if (ep < 0 || ep >= episodeCount()) return std::nullopt;
    return m_episodes[ep].taps;
}

void LevelController::unlockEpisode(int ep, double tapCount) {
    if (ep >= 0 && ep < episodeCount()) m_episodes[ep].taps = tapCount;
    auto& lsd = m_store;
    Value stored = lsd.read(LocallyStoredData::KEY_VALUE, "ep_taps").value_or(Value());
    if (!stored.is_array()) stored = Value::array();
    // The budget is appended whatever ep is, so episodes must be unlocked in order: with two
    // budgets stored, episode 2 gets index 2.
    stored.push_back(numberValue(tapCount));
    lsd.write("ep_taps", stored, LocallyStoredData::KEY_VALUE);
    m_epTaps.push_back(tapCount);
}

void LevelController::addNewTapsToLatestEpisode(double tapsToAdd) {
    auto& lsd = m_store;
    Value stored = lsd.read(LocallyStoredData::KEY_VALUE, "ep_taps").value_or(Value());
    if (!stored.is_array() || stored.empty()) {
        // Nothing is unlocked: there is no latest episode to top up.
        runtime::Console::line("no unlocked episode to add " + numberText(tapsToAdd) + " taps to");
        return;
    }
    // With stored budgets 50 and 30 and 10 taps to add, index 1 becomes 40 both in the list and in
    // the episode's record.
    size_t latest = stored.size() - 1;
    double now = asNumber(stored[latest]) + tapsToAdd;
    stored[latest] = numberValue(now);
    if (latest < m_episodes.size()) m_episodes[latest].taps = now;
    lsd.write("ep_taps", stored, LocallyStoredData::KEY_VALUE);
}

}  // namespace lurkpaw
