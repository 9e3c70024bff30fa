/*
 * Converts between the runtime's RGBA bytes and the native-endian 32-bit words cairo works on,
 * with PNG files on the other side. Both directions keep colours premultiplied and only reorder
 * the channels. Writing packs the image into a temporary buffer that a cairo surface borrows;
 * reading brings the decoded surface to one of two 32-bit formats, then unpacks it row by row.
 * Once a surface is made, each way out destroys it.
 */
#include "platform/common/PngWriter.h"

#include <cairo.h>

#include <cstring>
#include <vector>

namespace platform {

bool writePng(const std::string& path, const runtime::Image& image, std::string& error) {
    // The packing loop walks the pixels four bytes at a time without checking bounds, so the size
    // must match exactly: a 2 x 3 image needs 24 bytes.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": cannot write PNG: the image is empty or its pixels do not match its size";
        return false;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
    if (stride < 0) {
        error = path + ": cannot write PNG: the image is too wide";
        return false;
    }
    std::vector<unsigned char> argb(static_cast<size_t>(stride) * image.height);
    const std::uint8_t* in = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        unsigned char* row = argb.data() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x, in += 4) {
            // The RGBA bytes 10 20 30 FF (hex) become the word 0xFF102030; building it with shifts
            // and copying it whole gives the layout cairo expects on either endianness.
            const std::uint32_t p = (std::uint32_t{in[3]} << 24) | (std::uint32_t{in[0]} << 16) |
                                    (std::uint32_t{in[1]} << 8) | std::uint32_t{in[2]};
            std::memcpy(row + x * 4, &p, 4);
        }
    }
    // The surface uses argb in place rather than copying it, so the vector has to outlive the
    // surface.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(argb.data(), CAIRO_FORMAT_ARGB32,
                                                                   image.width, image.height, stride);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write PNG: " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::optional<runtime::Image> readPng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports failure through the surface's status, not a null pointer, and an error surface
    // may still be passed to destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Grey or 1-bit PNGs come back as A8/A1; the game's own screenshots never are.
        cairo_surface_t* converted =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                       cairo_image_surface_get_height(surface));
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        surface = converted;
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return std::nullopt;
        }
        cairo_surface_flush(surface);
    }
    // Asked after any conversion, so a converted image counts as ARGB32 and keeps its alpha.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    runtime::Image image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            // RGB24 leaves the top byte undefined.
            *out++ = opaque ? 255 : static_cast<std::uint8_t>(p >> 24);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace platform
