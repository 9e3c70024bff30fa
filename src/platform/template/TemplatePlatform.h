#pragma once

// The skeleton of a new back end (a phone, a console, another window system), in the manner of
// raylib's rcore_template.c: every operation the runtime asks of a platform, what it must do,
// and what the shared pieces already do so that the back end need not. Copy the two files to
// src/platform/NAME/, rename, and replace each body by the device's own; docs/PLATFORMS.md says
// the rest (the entry point in src/app/NAME/, the build).
//
// As it stands it compiles and runs, so a port starts from something that works: files on this
// machine's file system, SVG through the desktop's librsvg, blank text, no sound, and drawing
// that lands nowhere. Nothing in the game uses it; tests/platform/template runs a runtime on it.
//
// Already shared, whatever the device:
//   - app::GameSession (src/app): builds the runtime, reads the library, boots the game, and at
//     the end saves the stores and lets the game go. The back end's entry point makes one.
//   - platform::FrontEnd (platform/common): each frame the steps that real time holds (a stall
//     clamped) and a drawing only when the picture changed; pointer, keys and focus turned into
//     the runtime's calls; a recording of the player as a script; the `tree` and `store` answers.
//   - runtime::Letterbox (runtime/platform): the 800 x 480 stage fitted into the output, its
//     bars, output pixels back to stage units, and the texel-for-pixel rule.
//   - runtime::namedKeys (runtime/platform): the keys by name ("back", "m", "f11", the arrows,
//     "enter", "pause"); the back end only says which of its keys is which.
//   - runtime::CoverMesh, Image::opaque: what part of a texture a draw can change, and which
//     pictures need no blending.
//   - platform/common/Files: atomic writes, folder listings, file reads (POSIX).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/FrontEnd.h"
#include "runtime/platform/Letterbox.h"
#include "runtime/platform/Platform.h"

namespace platform {

// Sound. The runtime loads each sound once by path and plays it by the number loadSound gave.
class TemplateAudio : public runtime::Audio {
public:
    // Decode the file (OGG here; a phone may want its own format), keep it, give its number.
    int loadSound(const std::string& path, std::string& error) override;
    // Start it at startMs, `loops` times in all; a channel number, or -1 when it did not play.
    int play(int sound, double startMs, int loops) override;
    void stop(int channel) override;
    void stopAll() override;
    void setVolume(double volume) override;
    // Still sounding: the game asks to know when a meow has ended.
    bool isPlaying(int channel) const override;
    double lengthMs(int sound) const override;

private:
    std::vector<std::string> m_sounds;  // the loaded paths; a real one keeps decoded samples
};

// The GPU (or whatever draws). The runtime hands it textured quads in stage units; the letterbox
// says where the stage sits in the output.
class TemplateRenderer : public runtime::Renderer {
public:
    // Upload the premultiplied pixels. Keep image.opaque() (no blending needed at full alpha) and
    // runtime::CoverMesh::of(image) (setCover: fill only the covered part) for drawTexture.
    std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& image) override;
    // Clear the whole output, bars included, to black, and clip to the stage.
    void beginFrame() override;
    // Map with m_box.stageToOutput() * imageToStage; premultiplied blending (ONE,
    // ONE_MINUS_SRC_ALPHA); sample unfiltered where runtime::texelForPixel(matrix), linear elsewhere.
    void drawTexture(const runtime::Texture& texture, const runtime::Matrix& imageToStage,
                     double alpha) override;
    // Present (or leave it to the device, as a browser does when its frame callback returns).
    void endFrame() override;
    // The output's pixels per stage unit: art is rasterised at it, so keep it current.
    double pixelScale() const override { return m_box.scale; }
    std::string name() const override { return "template"; }

    // The output's size in device pixels changed (rotation, a resized window).
    void setOutputSize(int width, int height) { m_box = runtime::Letterbox::fit(width, height); }
    const runtime::Letterbox& letterbox() const { return m_box; }
    int framesDrawn() const { return m_frames; }
    int quadsDrawn() const { return m_quads; }

private:
    runtime::Letterbox m_box;
    int m_frames = 0, m_quads = 0;
};

class TemplatePlatform : public runtime::Platform {
public:
    TemplatePlatform();

    TemplateAudio& audio() override { return m_audio; }

    // Pixels of an SVG at `scale` pixels per unit, and its size in units. Synchronous: where the
    // device draws SVG only asynchronously (a browser), decode every file before the game starts.
    std::optional<runtime::Image> rasterizeSvg(const std::string& path, double scale, double& unitWidth,
                                               double& unitHeight, std::string& error) override;
    // A text field's pixels, exactly ceil(width * scale) x ceil(height * scale), with the game's
    // font (Quicksand, packed with the game where the device has none).
    runtime::Image renderText(const std::string& utf8, const runtime::TextStyle& style,
                              double scale) override;

    // Shipped files by path (the assets; on a phone inside the package) and the data folder's.
    std::optional<std::string> readFile(const std::string& path, std::string& error) override;
    std::optional<std::vector<std::string>> listFiles(const std::string& dir, const std::string& suffix,
                                                      std::string& error) override;
    // Old or new content after a crash at any moment, never a mix (temporary file, sync, rename).
    bool writeFileAtomic(const std::string& path, const std::string& content, std::string& error) override;
    std::string discardInterruptedWrite(const std::string& path) override;
    bool appendFile(const std::string& path, const std::string& text, std::string& error) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool fileExists(const std::string& path) override;

    // Hand the address to the device's browser or app; false when nothing took it.
    bool openUrl(const std::string& url) override;
    // The runtime has saved the stores already; end the loop once the current step returns.
    void requestQuit(int code) override { m_quitCode = code; }
    std::int64_t epochMsAtStart() const override { return m_epoch; }
    // The device locale's long date and time ("December 23, 2026 at 6:37:47 AM UTC").
    std::string formatDateTime(std::int64_t epochMs) override;

    // The back end's loop, one call per frame of the device (a vsync callback, a frame of the
    // activity): its events first, then this. `elapsedMs` is the real time since the last call.
    void frame(runtime::Runtime& rt, double elapsedMs);
    // The device's events, turned into the shared front end's calls. Positions in output pixels.
    void pointer(runtime::Runtime& rt, int kind, double px, double py);  // 0 down, 1 move, 2 up
    void key(runtime::Runtime& rt, const std::string& name, bool repeat);
    void focus(runtime::Runtime& rt, bool shown);  // to the background and back: save on leaving
    void resize(int width, int height);

    TemplateRenderer& renderer() { return m_renderer; }
    bool quitRequested() const { return m_quitCode >= 0; }

private:
    TemplateAudio m_audio;
    TemplateRenderer m_renderer;
    FrontEnd m_front;
    std::int64_t m_epoch;
    int m_quitCode = -1;
};

}  // namespace platform
