/*
 * Answers the runtime's platform calls, handing most of them to the free functions for files,
 * dates and SVG. Its own state is the start time, a text renderer made on first use, and a list of
 * SVGs rasterised ahead of time. prefetchSvg fills that list from any thread, rasterizeSvg takes
 * matching entries out of it, and dropPrefetched empties what is left; one mutex guards it.
 */
#include "platform/common/NativePlatform.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/common/DateFormat.h"
#include "platform/common/Files.h"
#include "platform/common/SvgRasterizer.h"

namespace platform {

NativePlatform::NativePlatform()
    : m_epoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count()) {}

std::optional<runtime::Image> NativePlatform::rasterizeSvg(const std::string& path, double scale, double& w,
                                                           double& h, std::string& error) {
    {
        // The lock covers only the search; the block ends before rasterising, so a slow SVG does
        // not hold up a prefetch that has finished.
        std::lock_guard<std::mutex> lock(m_prefetchLock);
        for (auto it = m_prefetched.begin(); it != m_prefetched.end(); ++it) {
            // The scale must match exactly: art prefetched at 2.0 does not serve a request at 1.5.
            if (it->path != path || it->scale != scale) continue;
            // Everything is taken out before the erase, which ends the entry's life. A failed
            // prefetch is handed over as a failure with its error, without a second try, and a
            // later request for the same art rasterises anew.
            auto image = std::move(it->image);
            w = it->unitWidth;
            h = it->unitHeight;
            error = it->error;
            m_prefetched.erase(it);
            return image;
        }
    }
    return rasterizeSvgFile(path, scale, w, h, error);
}

void NativePlatform::prefetchSvg(const std::string& path, double scale) {
    Prefetched p{path, scale, std::nullopt, 0, 0, {}};
    // Done outside the lock, so several threads can rasterise at once. A request that comes before
    // the push finds no entry and does the work itself; this one then stays until it is asked for
    // or dropped.
    p.image = rasterizeSvgFile(path, scale, p.unitWidth, p.unitHeight, p.error);
    std::lock_guard<std::mutex> lock(m_prefetchLock);
    m_prefetched.push_back(std::move(p));
}

void NativePlatform::dropPrefetched() {
    std::lock_guard<std::mutex> lock(m_prefetchLock);
    m_prefetched.clear();
}

void NativePlatform::closeFonts() {
    if (m_text) m_text->closeFonts();
}

runtime::Image NativePlatform::renderText(const std::string& utf8, const runtime::TextStyle& style,
                                          double scale) {
    // No lock guards m_text, unlike the prefetched list, so text calls and closeFonts belong on
    // one thread.
    if (!m_text) m_text = std::make_unique<TextRenderer>();
    return m_text->render(utf8, style, scale);
}

std::optional<std::string> NativePlatform::readFile(const std::string& path, std::string& error) {
    return readWholeFile(path, error);
}

std::optional<std::vector<std::string>> NativePlatform::listFiles(const std::string& dir,
                                                                  const std::string& suffix,
                                                                  std::string& error) {
    return listFolder(dir, suffix, error);
}

bool NativePlatform::writeFileAtomic(const std::string& path, const std::string& content,
                                     std::string& error) {
    // The namespace must be named: the bare name would find this method and call it without end.
    return platform::writeFileAtomic(path, content, error);
}

std::string NativePlatform::discardInterruptedWrite(const std::string& path) {
    return platform::discardInterruptedWrite(path);
}

bool NativePlatform::appendFile(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    // The result in ec is not looked at, because a folder that could not be made shows up as a
    // failed open below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text;
    if (!out) {
        error = path + ": cannot append";
        return false;
    }
    return true;
}

bool NativePlatform::renameFile(const std::string& from, const std::string& to) {
    return platform::renameFile(from, to);
}

bool NativePlatform::fileExists(const std::string& path) {
    return platform::fileExists(path);
}

std::optional<std::uint64_t> NativePlatform::fileSize(const std::string& path) {
    std::error_code ec;
    // The error_code form reports a missing file as an error here instead of throwing.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::string NativePlatform::formatDateTime(std::int64_t epochMs) {
    return formatLongDateTime(epochMs);
}

}  // namespace platform
