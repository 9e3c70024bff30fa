#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/platform/Platform.h"

namespace runtime {

// One SVG file of the library. Its size comes from the file; pixels are made on first need:
// once per (renderer, scale) for drawing, once at scale 1 (less for a very big one) for hit testing. Pixels
// of art that no shape shows any more are let go, oldest first, beyond a budget (see ArtCache).
class ArtAsset {
public:
    const std::string& path() const { return m_path; }
    bool valid() const { return m_valid; }
    double unitWidth() const { return m_width; }
    double unitHeight() const { return m_height; }

    // Null when the file could not be rasterised (reported once). `made` (if given) receives the
    // scale the raster was made at, which is lower than asked where the raster would be too big.
    // `span` (if given) receives how many raster pixels across and down one texel stands for: 1,
    // or the whole raster for a picture of one colour (a dimmer), held as a single texel.
    const Texture* texture(Renderer& r, double scale, double* made = nullptr, Point* span = nullptr);
    // Whether the drawn pixel at a point in the art's own units takes a tap: it has at least
    // kHitAlpha of 255 (anti-aliased fringes do not). False outside the art.
    bool hitAt(double ux, double uy);
    static constexpr int kHitAlpha = 24;

private:
    friend class ArtCache;
    class ArtCache* m_cache = nullptr;
    std::string m_path;  // as named in the library, relative to the art folder
    std::string m_fullPath;
    bool m_valid = false;
    bool m_toldRasterFault = false;
    // Scales (keys) that could not be rasterised: a picture too big at one scale, or a file that
    // fails at every one, is not tried again at that scale, and other scales still are.
    std::set<int> m_failedKeys;
    double m_width = 0;
    double m_height = 0;
    using TextureKey = std::pair<const Renderer*, int>;  // the renderer, and the scale in 1/10000
    std::map<TextureKey, std::shared_ptr<Texture>> m_textures;
    std::map<TextureKey, std::size_t> m_textureBytes;
    std::map<TextureKey, Point> m_textureSpans;  // of textures held as one texel
    // Which pixels at scale 1 take a tap, a bit each (rows of whole bytes), made on the first hit
    // test: only the threshold is ever asked, and a byte a pixel was most of a long play's heap.
    std::vector<std::uint8_t> m_mask;
    int m_maskWidth = 0, m_maskHeight = 0, m_maskStride = 0;
    bool m_maskTried = false;
    std::size_t m_bytes = 0;      // pixels held, textures and mask
    std::uint64_t m_lastUse = 0;  // the cache's use counter when last drawn or hit
    double m_lastUsedAt = 0;      // and the runtime clock then

    void used();
    void keepMask(const Image& image);
    void dropTexture(TextureKey key);  // a copy: the key may be the erased entry's own
};

class ArtCache {
public:
    ArtCache(Platform& platform, std::string artDir) : m_platform(platform), m_artDir(std::move(artDir)) {}

    // The asset for a library path ("home/cat.svg"); reports a missing or broken file once.
    std::shared_ptr<ArtAsset> get(const std::string& path);
    // Drops the textures made by a renderer that is going away.
    void forgetRenderer(const Renderer* r);
    // How many rasterisations have happened: steady frames must not add any.
    int rasterCount() const { return m_rasterCount; }
    // Pixels held by art that no shape holds may add up to this; beyond it the least recently
    // used are let go (and made again if the art comes back). A long play visits every scene.
    static constexpr std::size_t kUnusedBytes = 8u << 20;
    std::size_t bytesHeld() const { return m_bytes; }
    // The clock that draws and hit tests are stamped with.
    void setNow(double ms) { m_now = ms; }
    // Lets go of the pixels of art last drawn or hit `idleMs` or more ago, held by a shape or not (a
    // screen left behind, which something may still keep), and of art that no shape holds any
    // more (its screen is gone) once `unusedIdleMs` have passed: drawn again, it is rasterised
    // again. How many pieces were let go.
    int releaseIdle(double idleMs, double unusedIdleMs);
    // How many pieces of art have been let go so far, either way.
    int releasedCount() const { return m_releasedCount; }
    Platform& platform() { return m_platform; }

    // Reads an SVG's size in units from its root element. False with a reason on failure.
    static bool readSvgSize(const std::string& svgText, double& w, double& h, std::string& error);

    // Art is a few stage sizes at most (800 x 480 units); past this a side it is refused.
    static constexpr double kMaxUnits = 32768;
    // A raster is made coarser rather than hold more pixels than this (a full background in a
    // screenshot at 8 pixels a unit holds 25 million): what it adds would lie off the screen.
    static constexpr double kMaxRasterPixels = 32e6;
    // Hit masks likewise: a tap needs no finer mask of a very big picture.
    static constexpr double kMaxMaskPixels = 16e6;

private:
    friend class ArtAsset;
    // Counts new pixels of `grown` and lets go of unused art beyond the budget.
    void held(ArtAsset& grown, std::size_t bytes);
    void release(ArtAsset& a);
    Platform& m_platform;
    std::string m_artDir;
    std::map<std::string, std::shared_ptr<ArtAsset>> m_assets;
    int m_rasterCount = 0;
    std::size_t m_bytes = 0;
    std::uint64_t m_uses = 0;
    double m_now = 0;
    int m_releasedCount = 0;
};

}  // namespace runtime
