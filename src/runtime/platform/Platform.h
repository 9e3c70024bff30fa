#pragma once

// What the runtime needs from the machine it runs on. A new back end (desktop, headless, web, a
// phone) implements these three interfaces and drives Runtime::advance and Runtime::render;
// src/platform/template is the skeleton to start from, and docs/PLATFORMS.md what is shared.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/geom/Matrix.h"
#include "runtime/platform/CoverMesh.h"

namespace runtime {

// A picture in memory: premultiplied RGBA, 8 bits per channel, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a

    bool empty() const { return width <= 0 || height <= 0; }
    // 0 outside the picture.
    std::uint8_t alphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
    // Every pixel fully opaque: drawn at full alpha it needs no blending.
    bool opaque() const {
        for (size_t i = 3; i < pixels.size(); i += 4)
            if (pixels[i] != 255) return false;
        return true;
    }
};

// A picture uploaded to a renderer. Only the renderer that made it may draw it.
class Texture {
public:
    Texture() : m_serial(nextSerial()) {}
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Unique over the run: a new texture never passes for an old one at the same address.
    std::uint64_t serial() const { return m_serial; }
    // Where a draw of this texture can change the frame, if its renderer worked that out from the
    // image (null: anywhere in its rectangle; empty: nowhere, the image is all transparent).
    const CoverMesh* cover() const { return m_cover ? &*m_cover : nullptr; }
    // False once the GPU context it lived in is gone (a browser may take WebGL away, a renderer may
    // be closed): it draws nothing, and whoever keeps it makes it again.
    virtual bool alive() const { return true; }

protected:
    void setCover(CoverMesh cover) { m_cover = std::move(cover); }

private:
    static std::uint64_t nextSerial() {
        static std::uint64_t n = 0;
        return ++n;
    }
    std::uint64_t m_serial;
    std::optional<CoverMesh> m_cover;
};

// Draws one frame of the display tree. Coordinates are stage units (800 x 480); the renderer
// maps them to its own pixels (letterboxed in a window, or scaled for a screenshot).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;
    // Clears the frame to black.
    virtual void beginFrame() = 0;
    // Draws the whole texture; imageToStage maps texture pixel coordinates to stage units.
    virtual void drawTexture(const Texture& texture, const Matrix& imageToStage, double alpha) = 0;
    virtual void endFrame() = 0;
    // Partial redraw, for a renderer that can keep the frame it drew (all of this is optional).
    // Begins a frame that changes only `area` (stage units) of the last frame drawn: the pixels
    // outside it stay, the area is cleared and the draws that follow are clipped to it; called
    // again before endFrame, it adds another area to the same frame (the draws that follow go
    // to that one), and endFrame shows them all. The renderer may widen `area` to its own pixels
    // (by two at most), and says where it clips. False when it kept no frame (none yet, a
    // resize, a lost context, or it never keeps them): begin the frame whole instead, which
    // beginFrame may do even after a part was begun.
    virtual bool beginFrameIn(Rect& area) {
        (void)area;
        return false;
    }
    // Whether the whole frames begun from now on should be kept for beginFrameIn: a renderer for
    // which keeping costs something (a copy through a texture of its own) keeps only when asked.
    virtual void keepFrames(bool on) { (void)on; }
    // False when a draw of `texture` cut by beginFrameIn's clip would not give the same pixels
    // as drawn whole (the area is then widened to hold all of it).
    virtual bool clipsExactly(const Texture& texture, const Matrix& imageToStage) const {
        (void)texture, (void)imageToStage;
        return true;
    }
    // Device pixels per stage unit: art is rasterised at this scale so it stays sharp.
    virtual double pixelScale() const = 0;
    // Short name for reports ("opengl", "software").
    virtual std::string name() const = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    double size = 20;                // in stage units
    std::uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool wordWrap = false;
    double width = 100;  // the text box, in stage units
    double height = 30;
    double outline = 0;  // outline thickness in stage units, 0 for none
    std::uint32_t outlineColor = 0x000000;
};

// Sound output. Channels are small integers handed out by play(); -1 means "did not play".
class Audio {
public:
    virtual ~Audio() = default;
    virtual int loadSound(const std::string& path, std::string& error) = 0;  // -1 on failure
    // Plays from startMs, loops times in all (0 and 1 both mean once).
    virtual int play(int sound, double startMs, int loops) = 0;
    virtual void stop(int channel) = 0;
    virtual void stopAll() = 0;
    virtual void setVolume(double volume) = 0;  // 0..1, for every channel
    virtual bool isPlaying(int channel) const = 0;
    // Length of a loaded sound in milliseconds (0 if unknown).
    virtual double lengthMs(int sound) const = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual Audio& audio() = 0;

    // Rasterises an SVG file at `scale` pixels per SVG unit. On failure returns nothing and sets
    // error to a line naming the file and the fault. Also reports the SVG's own size in units.
    virtual std::optional<Image> rasterizeSvg(const std::string& path, double scale, double& unitWidth,
                                              double& unitHeight, std::string& error) = 0;
    // False while the device is still preparing this SVG (a browser decoding it after the
    // first frame): the art draws nothing and takes no taps yet, and is asked for again later.
    virtual bool svgReady(const std::string& path) {
        (void)path;
        return true;
    }
    // False while the device is still fetching assets that came after the start (a browser
    // downloading the rest of the art and the sounds while the game runs).
    virtual bool assetsArrived() { return true; }
    // Renders text into an image of exactly ceil(style.width * scale) x ceil(style.height * scale).
    virtual Image renderText(const std::string& utf8, const TextStyle& style, double scale) = 0;

    virtual std::optional<std::string> readFile(const std::string& path, std::string& error) = 0;
    // The names (not paths) of the files in a folder that end in `suffix`, sorted; nothing and
    // an error line when the folder cannot be read. A browser back end lists its packed files.
    virtual std::optional<std::vector<std::string>> listFiles(const std::string& dir,
                                                              const std::string& suffix,
                                                              std::string& error) = 0;
    // Replaces the file so that a crash at any moment leaves the old or the new content.
    virtual bool writeFileAtomic(const std::string& path, const std::string& content, std::string& error) = 0;
    // Removes what a write of this file that a crash cut short left behind (its temporary file);
    // the name of what was removed, empty if there was nothing.
    virtual std::string discardInterruptedWrite(const std::string& path) = 0;
    // Adds text at the end of a file, creating it (and its folder) if needed.
    virtual bool appendFile(const std::string& path, const std::string& text, std::string& error) = 0;
    // Moves a file aside; false if it could not be moved.
    virtual bool renameFile(const std::string& from, const std::string& to) = 0;
    virtual bool fileExists(const std::string& path) = 0;
    // Where a player finds a file of the data folder, in words: its path on a desktop; a
    // browser back end says where the browser keeps it.
    virtual std::string whereKept(const std::string& path) { return path; }
    // The size of a file in bytes, found without reading it; nothing when unknown.
    virtual std::optional<std::uint64_t> fileSize(const std::string& path) {
        (void)path;
        return std::nullopt;
    }

    // Hands the address to the device (its browser or app); false when it could not.
    virtual bool openUrl(const std::string& url) = 0;
    // Ends the run with this exit code once the current step returns.
    virtual void requestQuit(int code) = 0;

    // Milliseconds since 1970 when the run started; the game's "now" is this plus the runtime clock.
    virtual std::int64_t epochMsAtStart() const = 0;
    // The default locale's long date and long time, e.g. "December 23, 2026 at 6:37:47 AM UTC".
    virtual std::string formatDateTime(std::int64_t epochMs) = 0;
};

}  // namespace runtime
