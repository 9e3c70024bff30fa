/*
 * Answers the runtime's requests for files, pictures, text and dates, largely by calling the lk_
 * functions on the JavaScript side. For reads, writes, renames and existence checks storageKey
 * picks the route: a path with a key goes to the browser's storage, while one without is a packed
 * file that can be read but not written. Pictures and text are drawn into a buffer sized here and
 * premultiplied before they are returned. Strings handed back by JavaScript belong to this side,
 * which frees them through take or std::free.
 */
#include "platform/web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/common/Files.h"
#include "runtime/display/ArtCache.h"

extern "C" {
// C linkage keeps these names unmangled, so they can be matched by name to the JavaScript
// functions.
int lk_svg_ready(const char* path);
int lk_assets_arrived();
int lk_coming(const char* path, char** svg);
int lk_svg_raster(const char* path, double drawWidth, double drawHeight, int width, int height,
                  std::uint8_t* out, char** why);
void lk_text(const char* utf8, int px, int bold, int color, int align, int wrap, int width, int height,
             int outline, int outlineColor, std::uint8_t* out);
char* lk_store_get(const char* key, int* status);
char* lk_store_set(const char* key, const char* value);
int lk_store_remove(const char* key);
int lk_open_url(const char* url);
double lk_epoch_ms();
char* lk_format_date(double ms);
}

namespace platform {

namespace {

// Larger than any canvas a browser makes.
constexpr double kMaxSide = 16384;
constexpr size_t kAppendKeep = 256 * 1024;

// Takes a malloc'd string from JavaScript.
std::string take(char* s) {
    // Null becomes an empty string, and freeing null does nothing, so callers need not test the
    // pointer first.
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// The canvas gives straight alpha; the runtime's images are premultiplied.
void premultiply(runtime::Image& image) {
    auto& p = image.pixels;
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value instead of down: colour 3 at alpha 128 is 384 /
        // 255 = 1.5 and gives 2, where plain division would give 1. Alpha 0 clears the colour.
        for (size_t k = 0; k < 3; ++k) p[i + k] = static_cast<std::uint8_t>((p[i + k] * a + 127) / 255);
    }
}

// Rounds up to whole pixels, so 100.2 units at scale 1.5 make 151. Zero, negative, NaN and
// oversized results give 0; the range is tested before the cast because converting a double that
// does not fit an int is undefined.
int side(double units, double scale) {
    const double pixels = std::ceil(units * scale);
    return pixels > 0 && pixels <= kMaxSide ? static_cast<int>(pixels) : 0;
}

}  // namespace

WebPlatform::WebPlatform(std::string dataDir)
    : m_dataDir(std::move(dataDir)), m_epoch(static_cast<std::int64_t>(lk_epoch_ms())) {}

std::string WebPlatform::whereKept(const std::string& path) {
    const std::string key = storageKey(path);
    return key.empty() ? path : "this browser's storage for this page (" + key + ")";
}

std::string WebPlatform::storageKey(const std::string& path) const {
    const std::string prefix = m_dataDir + "/";
    // With "/local" as the data folder, "/local/a.json" becomes "lurkpaw:a.json". The slash in the
    // prefix keeps "/localx/a.json" out, and the folder itself has no key. The comparison is
    // purely textual: nothing is normalised.
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return "";
    return "lurkpaw:" + path.substr(prefix.size());
}

std::optional<runtime::Image> WebPlatform::rasterizeSvg(const std::string& path, double scale, double& w,
                                                        double& h, std::string& error) {
    w = h = 0;
    // Written as a negation so that NaN is refused too; isfinite then stops infinity.
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = path + ": cannot rasterise SVG at scale " + std::to_string(scale);
        return std::nullopt;
    }
    // The size in units, read as on the desktop: width and height, else the viewBox.
    auto text = readWholeFile(path, error);
    if (!text) return std::nullopt;
    std::string why;
    if (!runtime::ArtCache::readSvgSize(*text, w, h, why)) {
        error = path + ": cannot rasterise SVG: " + why;
        return std::nullopt;
    }
    // Has to come before side, which answers 0 for an oversized picture: the minimum of 1 below
    // would turn that into a one-pixel image instead of an error.
    if (std::ceil(w * scale) > kMaxSide || std::ceil(h * scale) > kMaxSide) {
        error = path + ": SVG too large to rasterise at scale " + std::to_string(scale);
        return std::nullopt;
    }
    runtime::Image image;
    image.width = std::max(1, side(w, scale));
    image.height = std::max(1, side(h, scale));
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    char* reason = nullptr;
    // The unrounded drawing size goes along with the rounded-up buffer size, for instance 150.3
    // within 151 pixels.
    if (!lk_svg_raster(path.c_str(), w * scale, h * scale, image.width, image.height, image.pixels.data(),
                       &reason)) {
        error = path + ": cannot rasterise SVG: " + take(reason);
        return std::nullopt;
    }
    premultiply(image);
    return image;
}

bool WebPlatform::svgReady(const std::string& path) {
    if (lk_svg_ready(path.c_str())) return true;
    // Counts negative answers, not files: asking twice about the same undecoded picture adds two.
    ++m_notReady;
    return false;
}

bool WebPlatform::assetsArrived() {
    return lk_assets_arrived() != 0;
}

runtime::Image WebPlatform::renderText(const std::string& utf8, const runtime::TextStyle& style,
                                       double scale) {
    runtime::Image image;
    image.width = side(style.width, scale);
    image.height = side(style.height, scale);
    // A side of 0 also stands for one beyond kMaxSide; there is no error to report here, so the
    // caller gets an empty image.
    if (image.width == 0 || image.height == 0) return {};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    // Sizes in whole pixels, as the desktop's font renderer takes them.
    const double px = std::round(style.size * scale);
    // Nothing to draw still returns a fully transparent image of the requested size. A font size
    // that rounds to 0, such as 0.4, ends here as well.
    if (utf8.empty() || !(px >= 1) || px > kMaxSide) return image;
    int outline = 0;
    // A requested outline never vanishes: 0.5 units at scale 0.8 round to 0 and are raised to 1.
    // The upper bound is the font size, which the check above has made at least 1, as std::clamp
    // needs its bounds in order.
    if (style.outline > 0) outline = static_cast<int>(std::clamp(std::round(style.outline * scale), 1.0, px));
    const int align = style.align == runtime::TextAlign::Center  ? 1
                      : style.align == runtime::TextAlign::Right ? 2
                                                                 : 0;
    lk_text(utf8.c_str(), static_cast<int>(px), style.bold, static_cast<int>(style.color), align,
            style.wordWrap, image.width, image.height, outline, static_cast<int>(style.outlineColor),
            image.pixels.data());
    premultiply(image);
    return image;
}

std::optional<std::string> WebPlatform::readFile(const std::string& path, std::string& error) {
    const std::string key = storageKey(path);
    if (key.empty()) {
        // Art still downloading reads as an empty picture of its size, which is all the runtime
        // reads before it draws (and it draws only art that is ready).
        char* standIn = nullptr;
        if (lk_coming(path.c_str(), &standIn) && standIn) return take(standIn);
        return readWholeFile(path, error);
    }
    int status = 0;
    std::string value = take(lk_store_get(key.c_str(), &status));
    // Status 1 means the item was found and 0 that there is none; otherwise value holds the
    // browser's reason instead of content.
    if (status == 1) return value;
    error =
        path + ": cannot read: " + (status == 0 ? "No such file" : "the browser's storage refused: " + value);
    return std::nullopt;
}

std::optional<std::vector<std::string>> WebPlatform::listFiles(const std::string& dir,
                                                               const std::string& suffix,
                                                               std::string& error) {
    // Goes to the file system for every folder, without consulting storageKey.
    return listFolder(dir, suffix, error);
}

bool WebPlatform::writeFileAtomic(const std::string& path, const std::string& content, std::string& error) {
    const std::string key = storageKey(path);
    if (key.empty()) {
        error = path + ": cannot write: only the data folder is writable in a browser";
        return false;
    }
    if (char* why = lk_store_set(key.c_str(), content.c_str())) {
        error = path + ": the browser's storage refused: " + take(why);
        return false;
    }
    return true;
}

bool WebPlatform::appendFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string key = storageKey(path);
    int status = 0;
    std::string old = key.empty() ? "" : take(lk_store_get(key.c_str(), &status));
    // After a refused read the string is the browser's reason, which must not end up in the file
    // as if it were content.
    if (status < 0) old.clear();
    old += text;
    if (old.size() > kAppendKeep) {
        // Looks for the first line break inside the part to keep, so that the text starts on a
        // whole line. With 100 bytes too many the search starts at 100; a break at 130 drops 131
        // bytes. Without a break the cut falls exactly at the limit, even inside a line.
        size_t cut = old.find('\n', old.size() - kAppendKeep);
        old.erase(0, cut == std::string::npos ? old.size() - kAppendKeep : cut + 1);
    }
    return writeFileAtomic(path, old, error);
}

bool WebPlatform::renameFile(const std::string& from, const std::string& to) {
    const std::string a = storageKey(from), b = storageKey(to);
    if (a.empty() || b.empty()) return false;
    int status = 0;
    std::string value = take(lk_store_get(a.c_str(), &status));
    // A missing or unreadable source stops here, before anything has been changed.
    if (status != 1) return false;
    if (char* why = lk_store_set(b.c_str(), value.c_str())) {
        std::free(why);
        return false;
    }
    // False here means the copy was written but the old item was not removed, so both names may
    // exist.
    return lk_store_remove(a.c_str()) != 0;
}

bool WebPlatform::fileExists(const std::string& path) {
    const std::string key = storageKey(path);
    if (key.empty()) {
        char* standIn = nullptr;
        const bool coming = lk_coming(path.c_str(), &standIn);
        // Only the yes or no matters here, but the text that may come with it still has to be
        // freed.
        std::free(standIn);
        return coming || platform::fileExists(path);
    }
    int status = 0;
    std::free(lk_store_get(key.c_str(), &status));
    // Storage that refuses to be read still holds something: the store then plays without saving.
    return status != 0;
}

bool WebPlatform::openUrl(const std::string& url) {
    return lk_open_url(url.c_str()) != 0;
}

std::string WebPlatform::formatDateTime(std::int64_t epochMs) {
    // Milliseconds cross as a double, which holds whole numbers exactly up to 2 to the 53rd.
    return take(lk_format_date(static_cast<double>(epochMs)));
}

}  // namespace platform
