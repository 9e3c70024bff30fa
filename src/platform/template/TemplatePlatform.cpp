#include "platform/template/TemplatePlatform.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/common/DateFormat.h"
#include "platform/common/Files.h"
#include "platform/common/SvgRasterizer.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/platform/KeyNames.h"

namespace platform {

// --- Sound ---------------------------------------------------------------------------------------

int TemplateAudio::loadSound(const std::string& path, std::string& error) {
    // Replace: decode with the device's audio library.
    if (!fileExists(path)) {
        error = "cannot load sound " + path + ": no such file";
        return -1;
    }
    m_sounds.push_back(path);
    return static_cast<int>(m_sounds.size()) - 1;
}

int TemplateAudio::play(int, double, int) {
    return -1;  // Replace: start a voice and give its channel; -1 says nothing plays
}

void TemplateAudio::stop(int) {}

void TemplateAudio::stopAll() {}

void TemplateAudio::setVolume(double) {}

bool TemplateAudio::isPlaying(int) const {
    return false;
}

double TemplateAudio::lengthMs(int) const {
    return 0;  // unknown
}

// --- Drawing -------------------------------------------------------------------------------------

namespace {
class TemplateTexture : public runtime::Texture {
public:
    TemplateTexture(int width, int height) : m_width(width), m_height(height) {}
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    using Texture::setCover;

private:
    int m_width, m_height;  // Replace: the GPU's handle too; alive() false once its context is lost
};
}  // namespace

std::shared_ptr<runtime::Texture> TemplateRenderer::createTexture(const runtime::Image& image) {
    auto texture = std::make_shared<TemplateTexture>(image.width, image.height);
    if (!image.empty()) texture->setCover(runtime::CoverMesh::of(image));
    return texture;
}

void TemplateRenderer::beginFrame() {
    ++m_frames;  // Replace: clear the output to black, clip to the letterbox's stage rectangle
}

void TemplateRenderer::drawTexture(const runtime::Texture& texture, const runtime::Matrix& imageToStage,
                                   double alpha) {
    const runtime::CoverMesh* cover = texture.cover();
    if (!(alpha > 0) || (cover && cover->empty())) return;  // it would change no pixel
    const runtime::Matrix toOutput = m_box.stageToOutput() * imageToStage;
    const bool nearest = runtime::texelForPixel(toOutput);
    // Replace: the cover's rectangles (or the whole texture), each corner through toOutput, sampled
    // nearest or linear, the colour times alpha.
    (void)nearest;
    ++m_quads;
}

void TemplateRenderer::endFrame() {}

// --- The platform --------------------------------------------------------------------------------

TemplatePlatform::TemplatePlatform()
    : m_epoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count()) {}

std::optional<runtime::Image> TemplatePlatform::rasterizeSvg(const std::string& path, double scale,
                                                             double& unitWidth, double& unitHeight,
                                                             std::string& error) {
    return rasterizeSvgFile(path, scale, unitWidth, unitHeight, error);  // librsvg, as on the desktop
}

runtime::Image TemplatePlatform::renderText(const std::string&, const runtime::TextStyle& style,
                                            double scale) {
    // Replace: draw the text (platform/common/TextRenderer does it with SDL_ttf).
    runtime::Image image;
    image.width = static_cast<int>(std::ceil(style.width * scale));
    image.height = static_cast<int>(std::ceil(style.height * scale));
    if (image.empty()) return {};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    return image;
}

std::optional<std::string> TemplatePlatform::readFile(const std::string& path, std::string& error) {
    return readWholeFile(path, error);
}

std::optional<std::vector<std::string>> TemplatePlatform::listFiles(const std::string& dir,
                                                                    const std::string& suffix,
                                                                    std::string& error) {
    return listFolder(dir, suffix, error);
}

bool TemplatePlatform::writeFileAtomic(const std::string& path, const std::string& content,
                                       std::string& error) {
    return platform::writeFileAtomic(path, content, error);
}

std::string TemplatePlatform::discardInterruptedWrite(const std::string& path) {
    return platform::discardInterruptedWrite(path);
}

bool TemplatePlatform::appendFile(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text;
    if (out) return true;
    error = path + ": cannot append";
    return false;
}

bool TemplatePlatform::renameFile(const std::string& from, const std::string& to) {
    return platform::renameFile(from, to);
}

bool TemplatePlatform::fileExists(const std::string& path) {
    return platform::fileExists(path);
}

bool TemplatePlatform::openUrl(const std::string& url) {
    runtime::Console::trace("cannot open " + url + ": this device has no browser yet");  // Replace
    return false;
}

std::string TemplatePlatform::formatDateTime(std::int64_t epochMs) {
    return formatLongDateTime(epochMs);  // ICU, as on the desktop
}

// --- The loop and the device's events --------------------------------------------------------------

void TemplatePlatform::frame(runtime::Runtime& rt, double elapsedMs) {
    m_front.advance(rt, elapsedMs);
    if (rt.quitRequested()) return;  // the entry point ends the session and the process
    m_front.draw(rt, m_renderer);
}

void TemplatePlatform::pointer(runtime::Runtime& rt, int kind, double px, double py) {
    const runtime::Point p = m_renderer.letterbox().toStage(px, py);
    if (kind == 0) m_front.press(rt, p.x, p.y);
    if (kind == 1) m_front.move(rt, p.x, p.y);  // true: over something a tap reaches (a hand cursor)
    if (kind == 2) m_front.release(rt, p.x, p.y);
}

void TemplatePlatform::key(runtime::Runtime& rt, const std::string& name, bool repeat) {
    // Replace: the device's keys to names (SdlKeys, WebKeys); a phone's back button is "back".
    if (const runtime::NamedKey* k = runtime::namedKey(name)) m_front.key(rt, *k, repeat);
}

void TemplatePlatform::focus(runtime::Runtime& rt, bool shown) {
    if (!shown) {
        // A phone may end an app in the background without a word: save on the way out.
        if (m_front.deactivate(rt)) rt.saveStores();
    } else if (m_front.activate(rt)) {
        m_front.redraw();
    }
}

void TemplatePlatform::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_renderer.setOutputSize(width, height);
    m_front.redraw();
}

}  // namespace platform
