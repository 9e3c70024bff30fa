#pragma once

#include <cstdint>
#include <string>

#include "platform/web/WebAudio.h"
#include "runtime/platform/Platform.h"

namespace platform {

// The browser: assets are read from the packed files (Emscripten's in-memory file system), the
// files of the data folder live in localStorage (one item per file), SVG art and text are drawn
// by the browser's canvas, dates come from Intl and addresses open in a new tab.
//
// The runtime asks for pixels synchronously, and only a decoded SVG image can be drawn at once:
// the first screen's art is decoded before the game starts (library_lurkpaw.js, lk_prepare),
// the rest after it (and after it has downloaded), and art asked for before it is decoded is not
// ready yet (svgReady).
class WebPlatform : public runtime::Platform {
public:
    // Paths under dataDir (e.g. "/local") are kept in localStorage under "lurkpaw:" + the rest.
    explicit WebPlatform(std::string dataDir);

    WebAudio& audio() override { return m_audio; }
    std::optional<runtime::Image> rasterizeSvg(const std::string& path, double scale, double& unitWidth,
                                               double& unitHeight, std::string& error) override;
    runtime::Image renderText(const std::string& utf8, const runtime::TextStyle& style,
                              double scale) override;
    bool svgReady(const std::string& path) override;
    // False while the art and sounds fetched after the start are still downloading.
    bool assetsArrived() override;
    // How many times art was found not ready so far: a frame that raised it drew something as
    // nothing.
    std::uint64_t artNotReadyCount() const { return m_notReady; }

    std::optional<std::string> readFile(const std::string& path, std::string& error) override;
    std::optional<std::vector<std::string>> listFiles(const std::string& dir, const std::string& suffix,
                                                      std::string& error) override;
    // One setItem holds the whole new value: the browser keeps the old value or the new one.
    bool writeFileAtomic(const std::string& path, const std::string& content, std::string& error) override;
    // A write is one setItem, which leaves no temporary behind.
    std::string discardInterruptedWrite(const std::string&) override { return ""; }
    // Kept to the newest 256 KiB of whole lines: localStorage is small and shared by the page.
    bool appendFile(const std::string& path, const std::string& text, std::string& error) override;
    // Copies, then removes the old item: an interruption leaves both, never neither.
    bool renameFile(const std::string& from, const std::string& to) override;
    bool fileExists(const std::string& path) override;
    std::string whereKept(const std::string& path) override;

    bool openUrl(const std::string& url) override;
    void requestQuit(int code) override { m_quitCode = code; }
    std::int64_t epochMsAtStart() const override { return m_epoch; }
    std::string formatDateTime(std::int64_t epochMs) override;

    // The localStorage key of a data-folder path; empty for any other path.
    std::string storageKey(const std::string& path) const;

private:
    WebAudio m_audio;
    std::string m_dataDir;
    std::int64_t m_epoch;
    int m_quitCode = -1;
    std::uint64_t m_notReady = 0;
};

}  // namespace platform
