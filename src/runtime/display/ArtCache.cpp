/*
 * Measures SVG art, rasterises it at the scales it is drawn at, and keeps the textures and hit
 * masks within bounds. get() hands out one shared asset per path, whose texture() and hitAt() make
 * pixels on demand and report their size to held(). Each asset's byte count and the cache's total
 * must move together: held() adds to both, while release() and dropTexture() take from both. A use
 * count of 1 means that only the cache's own map holds the asset, which lets its pixels go sooner.
 * Released art keeps its measured size and is rasterised again at its next use.
 */
#include "runtime/display/ArtCache.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/Console.h"
#include "runtime/library/Library.h"

namespace runtime {

namespace {
// Compares each texel with the first. An empty image would pass as well, so the caller checks the
// size beforehand.
bool oneColour(const Image& image) {
    const auto* p = image.pixels.data();
    for (std::size_t i = 4; i < image.pixels.size(); i += 4)
        if (std::memcmp(p, p + i, 4) != 0) return false;
    return true;
}

// Reads the leading number and ignores what follows, so "120px" gives 120. Text without a number
// gives 0, which sends readSvgSize() to the viewBox.
double parseLength(const char* s) {
    if (!s || !*s) return 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    return end == s ? 0 : v;
}
}  // namespace

bool ArtCache::readSvgSize(const std::string& svgText, double& w, double& h, std::string& error) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(svgText.data(), svgText.size(), pugi::parse_default & ~pugi::parse_escapes);
    if (!res) {
        error = std::string("malformed SVG: ") + res.description() + " at byte " + std::to_string(res.offset);
        return false;
    }
    auto svg = doc.child("svg");
    if (!svg) {
        error = "no <svg> root element";
        return false;
    }
    w = parseLength(svg.attribute("width").value());
    h = parseLength(svg.attribute("height").value());
    // If either side is missing, both are taken from the viewBox: a width of 50 with no height and
    // a viewBox of "0 0 200 100" gives 200 x 100.
    if ((w <= 0 || h <= 0) && svg.attribute("viewBox")) {
        double vx, vy, vw, vh;
        if (std::sscanf(svg.attribute("viewBox").value(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) == 4 ||
            std::sscanf(svg.attribute("viewBox").value(), "%lf,%lf,%lf,%lf", &vx, &vy, &vw, &vh) == 4) {
            w = vw;
            h = vh;
        }
    }
    // The conversion accepts "nan" and "inf" as numbers. The negated test catches the first and
    // isfinite the second.
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) {
        error = "no width and height";
        return false;
    }
    if (w > kMaxUnits || h > kMaxUnits) {
        // Rounded up so that a side just over the limit is not reported as equal to it.
        auto units = [](double v) { return std::to_string(static_cast<long long>(std::ceil(v))); };
        error = units(w) + " x " + units(h) + " units is bigger than art can be (" + units(kMaxUnits) +
                " units a side)";
        return false;
    }
    return true;
}

// Never returns null: art that fails a check is cached as an invalid asset, so its fault is told
// once and it then draws nothing and is never hit.
std::shared_ptr<ArtAsset> ArtCache::get(const std::string& path) {
    auto it = m_assets.find(path);
    if (it != m_assets.end()) return it->second;
    auto a = std::make_shared<ArtAsset>();
    a->m_cache = this;
    a->m_path = path;
    a->m_fullPath = m_artDir + "/" + path;
    std::string error;
    if (!path.empty() && !Library::staysInside(path)) {
        Console::fault("art: " + path + ": art paths stay inside the art folder");
    } else if (!m_platform.fileExists(a->m_fullPath)) {
        Console::fault("art: " + a->m_fullPath + ": file not found");
    } else if (auto text = m_platform.readFile(a->m_fullPath, error); !text) {
        Console::fault("art: " + error);  // through the platform, which refuses a folder or a pipe
    } else if (readSvgSize(*text, a->m_width, a->m_height, error)) {
        a->m_valid = true;
    } else {
        Console::fault("art: " + a->m_fullPath + ": " + error);
    }
    m_assets[path] = a;
    return a;
}

void ArtCache::forgetRenderer(const Renderer* r) {
    for (auto& [path, a] : m_assets) {
        // Keys are gathered first because dropTexture() erases from the map being walked.
        std::vector<ArtAsset::TextureKey> made;
        for (const auto& [key, tex] : a->m_textures)
            if (key.first == r) made.push_back(key);
        for (const auto& key : made) a->dropTexture(key);
    }
}

// Books new bytes, then trims art that nobody but the cache holds, least recently used first. The
// asset that grew is spared, since its caller is about to use the pixels. Art in use does not
// count towards the limit. Were the limit 5 MB, unused art of 4, 3 and 2 MB from oldest to newest
// would lose only the first.
void ArtCache::held(ArtAsset& grown, std::size_t bytes) {
    grown.m_bytes += bytes;
    m_bytes += bytes;
    std::vector<ArtAsset*> unused;
    std::size_t unusedBytes = 0;
    for (auto& [path, a] : m_assets)
        if (a.get() != &grown && a.use_count() == 1 && a->m_bytes) {
            unused.push_back(a.get());
            unusedBytes += a->m_bytes;
        }
    if (unusedBytes <= kUnusedBytes) return;
    std::sort(unused.begin(), unused.end(), [](auto* a, auto* b) { return a->m_lastUse < b->m_lastUse; });
    for (ArtAsset* a : unused) {
        if (unusedBytes <= kUnusedBytes) break;
        // Subtracted before release(), which sets the asset's own count to zero.
        unusedBytes -= a->m_bytes;
        release(*a);
    }
}

// Size, validity and failed scales survive; only pixels and their bookkeeping go.
void ArtCache::release(ArtAsset& a) {
    m_bytes -= a.m_bytes;
    a.m_bytes = 0;
    a.m_textures.clear();
    a.m_textureBytes.clear();
    a.m_textureSpans.clear();
    // Swapped out rather than cleared: `= {}` keeps the vector's storage, and the pixels with it.
    std::vector<std::uint8_t>().swap(a.m_mask);
    // Lets hitAt() build the mask again; otherwise the art would never be hit after a release.
    a.m_maskTried = false;
    ++m_releasedCount;
}

// With limits of 10000 and 1000 ms, art last used at 4000 is let go at 6000 if only the cache
// holds it, and kept if a display object does.
int ArtCache::releaseIdle(double idleMs, double unusedIdleMs) {
    int released = 0;
    for (auto& [path, a] : m_assets) {
        if (!a->m_bytes || m_now - a->m_lastUsedAt < (a.use_count() == 1 ? unusedIdleMs : idleMs)) continue;
        release(*a);
        ++released;
    }
    return released;
}

// The key is taken by value because texture() passes the one inside the map entry, which the erase
// destroys.
void ArtAsset::dropTexture(TextureKey key) {
    const std::size_t bytes = m_textureBytes[key];
    m_textureBytes.erase(key);
    m_textureSpans.erase(key);
    m_textures.erase(key);
    m_bytes -= bytes;
    m_cache->m_bytes -= bytes;
}

// The counter orders uses that fall at the same clock time, for the sort in held(). The time
// serves releaseIdle().
void ArtAsset::used() {
    m_lastUse = ++m_cache->m_uses;
    m_lastUsedAt = m_cache->m_now;
}

// Packs one bit per pixel, each row rounded up to whole bytes. An image 10 wide has rows of 2
// bytes, and pixel 9 is bit 1 of the second.
void ArtAsset::keepMask(const Image& image) {
    m_maskWidth = image.width;
    m_maskHeight = image.height;
    m_maskStride = (image.width + 7) / 8;
    m_mask.assign(static_cast<size_t>(m_maskStride) * image.height, 0);
    const std::uint8_t* alpha = image.pixels.data() + 3;
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = m_mask.data() + static_cast<size_t>(y) * m_maskStride;
        for (int x = 0; x < image.width; ++x, alpha += 4)
            if (*alpha >= kHitAlpha) row[x / 8] |= static_cast<std::uint8_t>(1u << (x % 8));
    }
}

// Null means there is nothing to draw now: invalid art, an SVG not ready yet, a scale too small or
// a failed raster. `made` receives the scale really used, which may be below the one asked for,
// and `span` the raster size that a one-texel texture stands for, or 1 x 1 for an ordinary one.
const Texture* ArtAsset::texture(Renderer& r, double scale, double* made, Point* span) {
    if (!m_valid) return nullptr;
    used();
    if (m_textures.empty() && !m_cache->m_platform.svgReady(m_fullPath)) return nullptr;
    // Pixels grow with the square of the scale, hence the root. Art of 2000 x 1000 under a limit
    // of 8,000,000 pixels would stop at scale 2.
    scale = std::min(scale, std::sqrt(ArtCache::kMaxRasterPixels / (m_width * m_height)));
    // A window shrunk to a few pixels: nothing to see, and nothing wrong with the art.
    if (!(scale >= 0.5 / 10000)) return nullptr;
    // Scales are kept to ten-thousandths, so 1.33333 and 1.33334 share key 13333 and one texture.
    // The raster is made from the key, not from the scale asked for.
    int key = static_cast<int>(std::lround(scale * 10000));
    if (m_failedKeys.count(key)) return nullptr;
    if (made) *made = key / 10000.0;
    auto spanOf = [&](TextureKey k) {
        if (!span) return;
        auto found = m_textureSpans.find(k);
        *span = found == m_textureSpans.end() ? Point{1, 1} : found->second;
    };
    auto it = m_textures.find({&r, key});
    if (it != m_textures.end()) {
        // A null texture counts as an answer too, so the art is not rasterised again at each draw.
        if (!it->second || it->second->alive()) {
            spanOf(it->first);
            return it->second.get();
        }
        dropTexture(it->first);  // its context is gone: rasterised and uploaded again below
    }
    double w, h;
    std::string error;
    auto img = m_cache->m_platform.rasterizeSvg(m_fullPath, key / 10000.0, w, h, error);
    m_cache->m_rasterCount++;
    if (!img) {
        // This scale is not tried again, while another scale still may be. The fault is told once
        // for the whole asset.
        m_failedKeys.insert(key);
        if (!m_toldRasterFault) Console::fault("art: " + error);
        m_toldRasterFault = true;
        return nullptr;
    }
    // A picture of one colour (a dimmer over the stage) is held as one texel stretched over the
    // raster: the same pixels drawn, from four bytes rather than a stage's worth.
    if (img->pixels.size() > 4 && oneColour(*img)) {
        m_textureSpans[{&r, key}] = {static_cast<double>(img->width), static_cast<double>(img->height)};
        img->width = img->height = 1;
        img->pixels.resize(4);
        img->pixels.shrink_to_fit();
    }
    auto tex = r.createTexture(*img);
    m_textures[{&r, key}] = tex;
    // Must be the same size that held() is given, because dropTexture() later subtracts this
    // figure.
    m_textureBytes[{&r, key}] = img->pixels.size();
    m_cache->held(*this, img->pixels.size());
    spanOf({&r, key});
    return tex.get();
}

bool ArtAsset::hitAt(double ux, double uy) {
    // Written so that NaN (a point mapped through a broken transform) falls outside as well.
    if (!m_valid || !(ux >= 0 && uy >= 0 && ux < m_width && uy < m_height)) return false;
    used();
    // The try is marked only once the SVG is ready. Until then each call misses and asks again.
    if (!m_maskTried && m_cache->m_platform.svgReady(m_fullPath)) {
        m_maskTried = true;
        double w, h;
        std::string error;
        // The mask never has more than one pixel per unit, and large art gets a coarser one.
        const double scale = std::min(1.0, std::sqrt(ArtCache::kMaxMaskPixels / (m_width * m_height)));
        auto image = m_cache->m_platform.rasterizeSvg(m_fullPath, scale, w, h, error);
        m_cache->m_rasterCount++;
        if (image) {
            keepMask(*image);
            m_cache->held(*this, m_mask.size());
        } else {
            Console::fault("art: " + error);
        }
    }
    if (m_mask.empty()) return false;
    // In art 300 wide with a mask of 150 pixels, ux 101 falls on pixel 50, which is bit 2 of byte
    // 6 in its row.
    int px = std::clamp(static_cast<int>(ux * m_maskWidth / m_width), 0, m_maskWidth - 1);
    int py = std::clamp(static_cast<int>(uy * m_maskHeight / m_height), 0, m_maskHeight - 1);
    return (m_mask[static_cast<size_t>(py) * m_maskStride + px / 8] >> (px % 8)) & 1;
}

}  // namespace runtime
