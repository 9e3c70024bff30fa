#pragma once

#include <memory>
#include <string>

namespace runtime {
class DisplayObject;
}

namespace lurkpaw {

// A screen or level scene class, by its library name: each create() makes a fresh instance.
struct ScreenKind {
    std::string name;

    bool empty() const { return name.empty(); }
    std::shared_ptr<runtime::DisplayObject> create() const;
    bool operator==(const ScreenKind& o) const { return name == o.name; }

    static ScreenKind of(std::string n) { return ScreenKind{std::move(n)}; }
};

namespace screens {
inline const ScreenKind TARNLoader{"TARNLoader"};
inline const ScreenKind HomeScreen{"HomeScreen"};
inline const ScreenKind MenuScreen{"MenuScreen"};
inline const ScreenKind GameOver{"GameOver"};
inline const ScreenKind StoreScreen{"StoreScreen"};
inline const ScreenKind EpisodeComplete{"EpisodeComplete"};
inline const ScreenKind EndScreen{"EndScreen"};
inline const ScreenKind CatNDogRain{"CatNDogRain"};
inline const ScreenKind AboutScreen{"AboutScreen"};

// The screens outside the levels (every other kind is a level scene or a mini-game).
inline bool isFixed(const ScreenKind& k) {
    for (auto* f : {&TARNLoader, &HomeScreen, &MenuScreen, &GameOver, &StoreScreen, &EpisodeComplete,
                    &EndScreen, &AboutScreen})
        if (k == *f) return true;
    return false;
}
}  // namespace screens

}  // namespace lurkpaw
