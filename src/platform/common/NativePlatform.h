#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/common/TextRenderer.h"
#include "runtime/platform/Platform.h"

namespace platform {

// The native base of the desktop window and the headless platform (the web has its own): SVG
// through librsvg, text through SDL_ttf, POSIX files, ICU dates.
class NativePlatform : public runtime::Platform {
public:
    NativePlatform();

    std::optional<runtime::Image> rasterizeSvg(const std::string& path, double scale, double& unitWidth,
                                               double& unitHeight, std::string& error) override;
    runtime::Image renderText(const std::string& utf8, const runtime::TextStyle& style,
                              double scale) override;
    std::optional<std::string> readFile(const std::string& path, std::string& error) override;
    std::optional<std::vector<std::string>> listFiles(const std::string& dir, const std::string& suffix,
                                                      std::string& error) override;
    bool writeFileAtomic(const std::string& path, const std::string& content, std::string& error) override;
    bool appendFile(const std::string& path, const std::string& text, std::string& error) override;
    std::string discardInterruptedWrite(const std::string& path) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool fileExists(const std::string& path) override;
    std::optional<std::uint64_t> fileSize(const std::string& path) override;
    std::int64_t epochMsAtStart() const override { return m_epoch; }
    std::string formatDateTime(std::int64_t epochMs) override;
    void requestQuit(int code) override { m_quitCode = code; }
    bool quitRequested() const { return m_quitCode >= 0; }

    void setEpochMsAtStart(std::int64_t ms) { m_epoch = ms; }

    // Rasterises now, on any thread, what rasterizeSvg is about to be asked for (the first
    // screen's art while the window is being made); that request then takes these pixels.
    void prefetchSvg(const std::string& path, double scale);
    // Lets go of prefetched pixels nobody asked for (the window came up at another scale).
    void dropPrefetched();
    // Closes the text renderer's fonts: text is rendered once into a texture, only when it changes.
    void closeFonts();

private:
    struct Prefetched {
        std::string path;
        double scale;
        std::optional<runtime::Image> image;
        double unitWidth, unitHeight;
        std::string error;
    };
    std::mutex m_prefetchLock;
    std::vector<Prefetched> m_prefetched;
    std::unique_ptr<TextRenderer> m_text;
    std::int64_t m_epoch;
    int m_quitCode = -1;
};

}  // namespace platform
