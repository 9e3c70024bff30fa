#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/platform/Platform.h"

namespace runtime {

// One SVG file of the library. Its size comes from the file; pixels are made on first need:
// once per (renderer, scale) for drawing, once at scale 1 for hit testing.
class ArtAsset {
public:
    const std::string& path() const { return m_path; }
    bool valid() const { return m_valid; }
    double unitWidth() const { return m_width; }
    double unitHeight() const { return m_height; }

    // Null when the file could not be rasterised (reported once).
    const Texture* texture(Renderer& r, double scale);
    // Alpha of the drawn pixel at a point in the art's own units (0 outside).
    int alphaAt(double ux, double uy);

private:
    friend class ArtCache;
    class ArtCache* m_cache = nullptr;
    std::string m_path;  // as named in the library, relative to the art folder
    std::string m_fullPath;
    bool m_valid = false;
    bool m_rasterFailed = false;
    double m_width = 0;
    double m_height = 0;
    std::map<std::pair<const Renderer*, int>, std::shared_ptr<Texture>> m_textures;
    std::optional<Image> m_mask;
    bool m_maskTried = false;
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
    Platform& platform() { return m_platform; }

    // Reads an SVG's size in units from its root element. False with a reason on failure.
    static bool readSvgSize(const std::string& svgText, double& w, double& h, std::string& error);

private:
    friend class ArtAsset;
    Platform& m_platform;
    std::string m_artDir;
    std::map<std::string, std::shared_ptr<ArtAsset>> m_assets;
    int m_rasterCount = 0;
};

}  // namespace runtime
