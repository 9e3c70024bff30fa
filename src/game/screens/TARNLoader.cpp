/*
 * Runs two chains side by side from init: the caption's fades, which end in the move to the home
 * screen, and the file loads, where the first-run configuration, if needed, comes before the
 * episodes. Neither chain waits for the other; jump asks only whether the home screen can be
 * shown. Each load hands its result to a listener, so m_config carries the purpose of the
 * first-run file from the request to onConfig.
 */
#include "game/screens/TARNLoader.h"

#include <pugixml.hpp>

#include <optional>

#include "game/app/GameSingleton.h"
#include "game/data/StoredProgress.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/io/FileLoader.h"

namespace lurkpaw {

TARNLoader::TARNLoader() : Scene("TARNLoader") {}

void TARNLoader::init() {
    runtime::Console::line("FADE IN");
    // The fade waits 1000 ms and takes 1000 ms; without a caption a plain 2000 ms timer keeps the
    // same pace.
    if (auto* presents = child("presents"))
        tween(presents, 1000,
              {{{runtime::TweenProp::Alpha, 1}}, 1000, runtime::Ease::QuadOut, [this] { fadeOut(); }});
    else
        after(2000, [this] { fadeOut(); });
    auto& game = GameSingleton::getInstance();
    auto state = firstRunState(game.lsd());
    // A doubtful store is configured with its progress kept, any other unconfigured one in full. A
    // configured store needs the file only when its budgets cannot be read.
    if (state != FirstRunState::Configured) {
        runtime::Console::line("==Loadig Config==");
        loadConfig(state == FirstRunState::Doubtful ? Config::KeepingProgress : Config::All);
    } else if (!game.storedBudgetsReadable()) {
        loadConfig(Config::BudgetsOnly);
    } else {
        runtime::Console::line("==Loadig Episode==");
        loadEpisodes();
    }
}

void TARNLoader::fadeOut() {
    runtime::Console::line("FADE OUT");
    // 2000 ms of rest and 1000 ms of fading, or 3000 ms without a caption: with the 2000 ms before
    // it, jump first runs at 5000 ms.
    if (auto* presents = getChildByName("presents"))
        tween(presents, 1000,
              {{{runtime::TweenProp::Alpha, 0}}, 2000, runtime::Ease::QuadOut, [this] { jump(); }});
    else
        after(3000, [this] { jump(); });
}

void TARNLoader::jump() {
    // A browser may still be downloading or decoding the home screen's art: the splash stays
    // until the home screen can be shown whole.
    if (!runtime::Runtime::current().readyToShow(screens::HomeScreen.name)) {
        // Asks again every 100 ms, with no limit on the number of tries.
        after(kReadyCheckMs, [this] { jump(); });
        return;
    }
    runtime::Console::line("JUMPING");
    GameSingleton::getInstance().changeScreenTo(screens::HomeScreen);
}

void TARNLoader::loadConfig(Config what) {
    m_config = what;
    auto loader = runtime::make<runtime::FileLoader>();
    loader->addEventListener(runtime::Event::COMPLETE, this, &TARNLoader::onConfig);
    loader->addEventListener(runtime::IOErrorEvent::IO_ERROR, this, &TARNLoader::onError);
    loader->load("first-run.xml");
}

void TARNLoader::loadEpisodes() {
    auto loader = runtime::make<runtime::FileLoader>();
    loader->addEventListener(runtime::Event::COMPLETE, this, &TARNLoader::onEpisodes);
    loader->addEventListener(runtime::IOErrorEvent::IO_ERROR, this, &TARNLoader::onError);
    loader->load("episodes.xml");
}

void TARNLoader::onConfig(runtime::Event& e) {
    auto* loader = static_cast<runtime::FileLoader*>(e.target());
    pugi::xml_document doc;
    auto res = doc.load_string(loader->data().c_str());
    if (!res) {
        // Nothing is stored, so the next start tries again; the episodes still load.
        m_debug.show("first-run.xml is not well-formed XML (" + std::string(res.description()) + " at byte " +
                     std::to_string(res.offset) + "); nothing configured");
    } else if (m_config == Config::BudgetsOnly) {
        GameSingleton::getInstance().restoreFirstRunBudgets(doc);
    } else {
        auto& game = GameSingleton::getInstance();
        // The guard exists only when progress is kept, and spans gameConfig alone: it is reset
        // before the budgets are checked, so restoreFirstRunBudgets runs without it.
        std::optional<LocallyStoredData::KeepStored> keep;
        if (m_config == Config::KeepingProgress) keep.emplace(game.lsd());
        game.gameConfig(doc);
        keep.reset();
        if (m_config == Config::KeepingProgress && !game.storedBudgetsReadable())
            game.restoreFirstRunBudgets(doc);
    }
    // Requested only now, so that configureEpisodes runs after the configuration has been applied.
    loadEpisodes();
}

void TARNLoader::onEpisodes(runtime::Event& e) {
    auto* loader = static_cast<runtime::FileLoader*>(e.target());
    pugi::xml_document doc;
    auto res = doc.load_string(loader->data().c_str());
    if (!res) {
        m_debug.show("episodes.xml is not well-formed XML (" + std::string(res.description()) + " at byte " +
                     std::to_string(res.offset) + "); no episodes in this run");
        return;
    }
    GameSingleton::getInstance().configureEpisodes(doc);
}

void TARNLoader::onError(runtime::IOErrorEvent& e) {
    m_debug.show(std::to_string(e.errorID) + ": " + e.text);
}

}  // namespace lurkpaw
