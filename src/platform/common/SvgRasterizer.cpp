#include "platform/common/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/common/Files.h"

namespace platform {

namespace {

// Cairo refuses surfaces wider or taller than this.
constexpr double kMaxSide = 32767;

struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

std::string takeMessage(GError* gerror) {
    std::string message = gerror && gerror->message ? gerror->message : "unknown error";
    if (gerror) g_error_free(gerror);
    // One line per fault: librsvg's messages sometimes end in a newline.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    for (char& c : message) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return message;
}

// The document's size in SVG units: width/height, else the viewBox.
bool documentSize(RsvgHandle* handle, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return true;
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength w, h;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (!hasViewBox) return false;
    width = viewBox.width;
    height = viewBox.height;
    return true;
}

}  // namespace

std::optional<runtime::Image> rasterizeSvgFile(const std::string& path, double scale, double& unitWidth,
                                               double& unitHeight, std::string& error) {
    unitWidth = 0;
    unitHeight = 0;
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = path + ": cannot rasterise SVG at scale " + std::to_string(scale);
        return std::nullopt;
    }

    // librsvg reports a missing file as a parse error of sorts, and a directory as a failed
    // allocation; say plainly what is wrong.
    if (std::string what = notAPlainFile(path); !what.empty()) {
        error = path + ": cannot open SVG: " + what;
        return std::nullopt;
    }
    if (FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        error = path + ": cannot open SVG: " + std::strerror(errno);
        return std::nullopt;
    }

    GError* gerror = nullptr;
    // Through a GFile so the name is always taken as a path, never as a URI; relative hrefs in
    // the document resolve against it.
    GFile* file = g_file_new_for_path(path.c_str());
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_gfile_sync(file, RSVG_HANDLE_FLAGS_NONE, nullptr, &gerror));
    g_object_unref(file);
    if (!handle) {
        error = path + ": cannot parse SVG: " + takeMessage(gerror);
        return std::nullopt;
    }
    if (gerror) g_error_free(gerror);
    rsvg_handle_set_dpi(handle.get(), 96);

    double width = 0, height = 0;
    if (!documentSize(handle.get(), width, height)) {
        error = path + ": SVG has no size (give the <svg> element width and height, or a viewBox)";
        return std::nullopt;
    }
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        error = path + ": SVG has zero size";
        return std::nullopt;
    }
    unitWidth = width;
    unitHeight = height;

    const double pixelWidth = std::max(1.0, std::ceil(width * scale));
    const double pixelHeight = std::max(1.0, std::ceil(height * scale));
    if (pixelWidth > kMaxSide || pixelHeight > kMaxSide) {
        error = path + ": SVG too large to rasterise at scale " + std::to_string(scale);
        return std::nullopt;
    }
    const int w = static_cast<int>(pixelWidth);
    const int h = static_cast<int>(pixelHeight);

    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                " surface: " + cairo_status_to_string(cairo_surface_status(surface.get()));
        return std::nullopt;
    }
    {
        std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
        // Scale the context rather than the viewport: librsvg fits a document without a viewBox
        // to the viewport with an identity transform, which would ignore the scale.
        cairo_scale(cr.get(), scale, scale);
        const RsvgRectangle viewport{0, 0, width, height};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
            error = path + ": cannot render SVG: " + takeMessage(gerror);
            return std::nullopt;
        }
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            error = path + ": cannot render SVG: " + cairo_status_to_string(cairo_status(cr.get()));
            return std::nullopt;
        }
    }
    cairo_surface_flush(surface.get());

    runtime::Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            // ARGB32 is a native-endian 0xAARRGGBB word, already premultiplied.
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return image;
}

}  // namespace platform
