#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "game/core/ScreenKind.h"
#include "runtime/events/Event.h"

namespace lurkpaw {

// Screen and sound requests from the controller to the shell.
class ScreenEvent : public runtime::Event {
public:
    explicit ScreenEvent(std::string type, ScreenKind jump = {})
        : Event(std::move(type)), jumptToScreen(std::move(jump)) {}
    ScreenKind jumptToScreen;

    static inline const std::string CHANGE_SCREEN = "CHANGE_SCREEN";
    static inline const std::string PLAY_MUSIC = "PLAY_MUSIC";
    static inline const std::string STOP_MUSIC = "STOP_MUSIC";
    static inline const std::string MEOW = "MEOW";
};

// Play-state and tracking requests from the controller to the shell.
class GameEvent : public runtime::Event {
public:
    explicit GameEvent(std::string type) : Event(std::move(type)) {}
    std::string trackPage;
    std::string trackCategory;
    std::string trackAction;
    std::optional<std::string> trackLabel;
    double trackValue = std::nan("");

    static inline const std::string GAME_BEGIN = "GAME_BEGIN";
    static inline const std::string GAME_END = "GAME_END";
    static inline const std::string TRACK_PAGE = "TRACK_PAGE";
    // The system's own spelling: listeners register for this string.
    static inline const std::string TRACK_EVENT = "TRACK_EVENY";
};

}  // namespace lurkpaw
