#pragma once

// The reference scene every renderer is measured on (the desktop window, the bare SDL floor, the
// browser): background.svg full screen under 60 sprites of 120 pixels drawn at 100 units on a
// 10 x 6 grid, each turning 0.05 rad a frame, at alpha 0.8. One definition, so the contenders
// draw the same frame.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/display/Shape.h"

namespace bench {

inline const char* kBackground = "bench/background.svg";
inline const char* kSprite = "bench/sprite.svg";
inline constexpr int kSprites = 60;
inline constexpr double kSpriteRaster = 120;  // the sprite's pixels across
inline constexpr double kSpriteDrawn = 100;   // units across

enum class Scene { Empty, Background, SpritesOnly, Reference };

// Sprite i at a frame: its centre, scale, turn (radians) and alpha.
struct SpritePose {
    double cx, cy, scale, angle, alpha;
};
inline SpritePose spritePose(int i, std::uint64_t frame) {
    return {50.0 + (i % 10) * 75, 60.0 + (i / 10) * 70, kSpriteDrawn / kSpriteRaster,
            0.05 * static_cast<double>(frame) + i, 0.8};
}

// The scene on a runtime's stage; place(frame) turns the sprites to that frame.
class ReferenceScene {
public:
    ReferenceScene(runtime::Runtime& rt, Scene scene) {
        if (scene == Scene::Background || scene == Scene::Reference) add(rt, kBackground);
        if (scene == Scene::SpritesOnly || scene == Scene::Reference)
            for (int i = 0; i < kSprites; ++i) m_sprites.push_back(add(rt, kSprite));
    }
    void place(std::uint64_t frame) {
        for (int i = 0; i < static_cast<int>(m_sprites.size()); ++i) placeOne(i, frame);
    }
    // Sprite i alone turned to that frame.
    void placeOne(int i, std::uint64_t frame) {
        if (i < 0 || i >= static_cast<int>(m_sprites.size())) return;
        const SpritePose p = spritePose(i, frame);
        const double cs = std::cos(p.angle), sn = std::sin(p.angle), half = kSpriteRaster / 2 * p.scale;
        // The art's origin is its top-left corner; move it so the centre stays on (cx, cy).
        runtime::DisplayObject& s = *m_sprites[static_cast<size_t>(i)];
        s.x = p.cx - half * (cs - sn);
        s.y = p.cy - half * (sn + cs);
        s.scaleX = s.scaleY = p.scale;
        s.rotation = p.angle * 180.0 / M_PI;
        s.alpha = p.alpha;
    }

private:
    static std::shared_ptr<runtime::Shape> add(runtime::Runtime& rt, const char* path) {
        auto s = runtime::make<runtime::Shape>(rt.art().get(path));
        rt.stage().addChild(s);
        return s;
    }
    std::vector<std::shared_ptr<runtime::Shape>> m_sprites;
};

}  // namespace bench
