#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Source colour is already multiplied by its alpha, so it is added as is.
SDL_BlendMode premultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

class SdlTexture : public runtime::Texture {
public:
    SdlTexture(SDL_Texture* handle, int width, int height, bool premultiplied, std::shared_ptr<bool> alive,
               bool opaque = false, SDL_BlendMode blend = SDL_BLENDMODE_BLEND)
        : m_handle(handle),
          m_width(width),
          m_height(height),
          m_premultiplied(premultiplied),
          m_opaque(opaque),
          m_blend(blend),
          m_current(blend),
          m_alive(std::move(alive)) {}
    ~SdlTexture() override {
        if (m_handle && *m_alive) SDL_DestroyTexture(m_handle);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    bool alive() const override { return *m_alive; }
    SDL_Texture* handle() const { return m_handle; }
    bool premultiplied() const { return m_premultiplied; }
    bool opaque() const { return m_opaque; }
    using Texture::setCover;
    // Every pixel fully opaque: drawn at full alpha it needs no blending, which saves the
    // rasteriser a read of what lies beneath (a full-screen background is the common case).
    void useBlend(bool fullAlpha) const {
        SDL_BlendMode want = m_opaque && fullAlpha ? SDL_BLENDMODE_NONE : m_blend;
        if (want == m_current) return;
        SDL_SetTextureBlendMode(m_handle, want);
        m_current = want;
    }
    // A queued draw takes the texture's filter when the batch is flushed, so flush before a change.
    void useFilter(SDL_Renderer* renderer, bool exact) const {
        SDL_ScaleMode want = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        if (want == m_scaleMode) return;
        SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(m_handle, want);
        m_scaleMode = want;
    }

private:
    SDL_Texture* m_handle;  // null when the upload failed: such a texture draws nothing
    int m_width;
    int m_height;
    bool m_premultiplied;
    bool m_opaque;
    SDL_BlendMode m_blend;
    mutable SDL_BlendMode m_current;
    mutable SDL_ScaleMode m_scaleMode = SDL_ScaleModeLinear;
    std::shared_ptr<bool> m_alive;
};

bool supportsPremultipliedBlend(SDL_Renderer* renderer) {
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    bool ok = SDL_SetTextureBlendMode(probe, premultipliedBlendMode()) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

std::vector<std::uint8_t> unpremultiplied(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out(pixels.size());
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        for (size_t k = 0; k < 3; ++k)
            out[i + k] =
                a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pixels[i + k] * 255u + a / 2) / a));
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

// SDL 2.26's triangle filler multiplies a texel coordinate by the triangle's doubled area in
// half-pixel units in 32 bits; past 2^31 the product wraps and the filler reads outside the
// texture (a big picture drawn turned: screenshots at a large scale, or art zoomed past the
// screen). Cells per side of a grid whose triangles stay inside that range; 1 for most art.
int softwareGridCells(const runtime::Point (&p)[4], double w, double h) {
    auto cross = [](runtime::Point a, runtime::Point b, runtime::Point c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    };
    // Corners 0 1 / 2 3, drawn as the triangles (0, 1, 2) and (1, 3, 2).
    const double area = 4 * std::max(cross(p[0], p[1], p[2]), cross(p[1], p[3], p[2]));
    const double product = std::max(w, h) * area;
    if (product <= 2147483647.0) return 1;
    // Half the range for the cells' own corners, each snapped to a pixel.
    return static_cast<int>(std::ceil(std::sqrt(product / 1073741824.0)));
}

// SDL's software renderer scales a copy through a surface the size of its whole destination, so a
// picture zoomed far past the output (placed at scale 100 in a screenshot) asked for gigabytes.
// Only the texels that reach the clip are copied: along an axis where they are small, the run of
// them at once (reaching past the clip by under two texels); where each is big, one at a time,
// clipped exactly (a texel stretched is one colour along that axis).
void copyClipped(SDL_Renderer* renderer, SDL_Texture* texture, int texW, int texH, const SDL_Rect& dst,
                 int flip, const SDL_Rect& clip) {
    SDL_Rect seen;
    if (!SDL_IntersectRect(&dst, &clip, &seen)) return;
    constexpr double kBigTexel = 64;  // output pixels
    struct Span {
        int t0, t1;      // texels
        float at, size;  // where they go, in output pixels
    };
    // The texel spans of one axis: visible part [from, to) of a destination [start, start + len).
    auto spans = [&](int from, int to, int start, int len, int texels, bool flipped, int clipFrom,
                     int clipTo) {
        const double per = static_cast<double>(len) / texels;
        double a = from - start, b = to - start;
        if (flipped) std::tie(a, b) = std::pair{len - b, len - a};
        const int t0 = std::clamp(static_cast<int>(std::floor(a / per)), 0, texels);
        const int t1 = std::clamp(static_cast<int>(std::ceil(b / per)), 0, texels);
        auto place = [&](int u0, int u1) {
            const double p0 = flipped ? len - u1 * per : u0 * per;
            return Span{u0, u1, static_cast<float>(start + p0), static_cast<float>((u1 - u0) * per)};
        };
        std::vector<Span> out;
        if (per < kBigTexel) {
            out.push_back(place(t0, t1));
            return out;
        }
        for (int u = t0; u < t1; ++u) {
            Span s = place(u, u + 1);
            const float lo = std::max(s.at, static_cast<float>(clipFrom));
            const float hi = std::min(s.at + s.size, static_cast<float>(clipTo));
            if (hi > lo) out.push_back({u, u + 1, lo, hi - lo});
        }
        return out;
    };
    const auto cols = spans(seen.x, seen.x + seen.w, dst.x, dst.w, texW, flip & SDL_FLIP_HORIZONTAL, clip.x,
                            clip.x + clip.w);
    const auto rows =
        spans(seen.y, seen.y + seen.h, dst.y, dst.h, texH, flip & SDL_FLIP_VERTICAL, clip.y, clip.y + clip.h);
    for (const Span& r : rows)
        for (const Span& c : cols) {
            const SDL_Rect from{c.t0, r.t0, c.t1 - c.t0, r.t1 - r.t0};
            const SDL_FRect to{c.at, r.at, c.size, r.size};
            SDL_RenderCopyExF(renderer, texture, &from, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : m_renderer(renderer),
      m_alive(std::make_shared<bool>(true)),
      m_premultipliedBlend(supportsPremultipliedBlend(renderer)) {
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const char* fullQuads = std::getenv("LURKPAW_FULL_QUADS");
    m_meshes = !fullQuads || !*fullQuads || std::strcmp(fullQuads, "0") == 0;
    // SDL's GL renderer has just made its context current.
    if (m_software)
        m_keptBy = Kept::Surface;
    else if (SDL_RenderGetWindow(renderer) && (m_copy = GlxCopySubBuffer::ofCurrentContext()))
        m_keptBy = Kept::SubBuffer;
}

SdlRenderer::~SdlRenderer() {
    if (m_target) SDL_DestroyTexture(m_target);
    *m_alive = false;
}

void SdlRenderer::keepInTarget(bool on) {
    if (m_software) return;
    if (m_target) SDL_DestroyTexture(m_target);
    m_target = nullptr;
    m_kept = false;
    m_backWidth = m_backHeight = 0;  // frames kept in the target are swapped
    m_keptBy = on ? Kept::Target : m_copy ? Kept::SubBuffer : Kept::No;
}

std::shared_ptr<runtime::Texture> SdlRenderer::createTexture(const runtime::Image& image) {
    if (image.empty()) return std::make_shared<SdlTexture>(nullptr, 0, 0, m_premultipliedBlend, m_alive);
    SDL_Texture* handle = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                            image.width, image.height);
    if (!handle) {
        std::fprintf(stderr, "renderer: cannot create a %dx%d texture: %s\n", image.width, image.height,
                     SDL_GetError());
        return std::make_shared<SdlTexture>(nullptr, image.width, image.height, m_premultipliedBlend,
                                            m_alive);
    }
    // SDL's software renderer has no custom blend modes, only straight-alpha BLEND. Un-premultiplying
    // there costs some precision in faint pixels, but its triangles are point-sampled, so the dark
    // fringes straight alpha gives under linear filtering do not arise.
    if (m_premultipliedBlend) {
        SDL_UpdateTexture(handle, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetTextureBlendMode(handle, premultipliedBlendMode());
    } else {
        std::vector<std::uint8_t> straight = unpremultiplied(image.pixels);
        SDL_UpdateTexture(handle, nullptr, straight.data(), image.width * 4);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    SDL_BlendMode blend = m_premultipliedBlend ? premultipliedBlendMode() : SDL_BLENDMODE_BLEND;
    auto tex = std::make_shared<SdlTexture>(handle, image.width, image.height, m_premultipliedBlend, m_alive,
                                            image.opaque(), blend);
    tex->setCover(runtime::CoverMesh::of(image));
    return tex;
}

runtime::Letterbox SdlRenderer::layout() const {
    // Asked afresh every time, so a resized window or a full-screen toggle needs no notice.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = kStageWidth;
        outH = kStageHeight;
    }
    return runtime::Letterbox::fit(outW, outH);
}

void SdlRenderer::begin(bool part) {
    SDL_SetRenderTarget(m_renderer, nullptr);
    m_layout = layout();
    m_intoTarget = m_keptBy == Kept::Target && (part || m_keepAsked);
    if (m_intoTarget) {
        int w = 0, h = 0;
        if (m_target && (SDL_QueryTexture(m_target, nullptr, nullptr, &w, &h) != 0 ||
                         w != m_layout.outputWidth || h != m_layout.outputHeight)) {
            SDL_DestroyTexture(m_target);
            m_target = nullptr;
        }
        if (!m_target) {
            m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                         m_layout.outputWidth, m_layout.outputHeight);
            if (m_target) SDL_SetTextureBlendMode(m_target, SDL_BLENDMODE_NONE);
        }
        m_intoTarget = m_target && SDL_SetRenderTarget(m_renderer, m_target) == 0;
    }
    SDL_RenderSetViewport(m_renderer, nullptr);
    m_stageRect = {m_layout.x, m_layout.y, m_layout.width, m_layout.height};
    // The clear waits for the first draw, which may cover every pixel it would clear itself.
    m_clearPending = true;
}

void SdlRenderer::beginFrame() {
    m_parts.clear();
    begin(false);
    m_wholeFrame = true;
    m_frameRect = {0, 0, m_layout.outputWidth, m_layout.outputHeight};
    SDL_RenderSetClipRect(m_renderer, &m_stageRect);
}

bool SdlRenderer::beginFrameIn(runtime::Rect& area) {
    if (m_parts.empty()) {
        if (m_keptBy == Kept::No || !m_kept) return false;
        const runtime::Letterbox now = layout();
        if (now.outputWidth != m_keptBox.outputWidth || now.outputHeight != m_keptBox.outputHeight) {
            m_kept = false;  // resized: what was kept is gone
            return false;
        }
        begin(true);
        if (m_keptBy == Kept::Target && !m_intoTarget) return false;
        m_wholeFrame = false;
    } else {
        clearIfPending();  // the part before, which nothing may have drawn on
        m_clearPending = true;
    }
    const runtime::Letterbox::Pixels p = m_layout.pixelsOf(area);
    if (p.empty()) return false;
    area = m_layout.areaOf(p);
    m_frameRect = {p.x, p.y, p.width, p.height};
    m_parts.push_back(m_frameRect);
    SDL_RenderSetClipRect(m_renderer, &m_frameRect);
    return true;
}

bool SdlRenderer::clipsExactly(const runtime::Texture& texture, const runtime::Matrix& imageToStage) const {
    auto* tex = dynamic_cast<const SdlTexture*>(&texture);
    if (!m_software || !tex || !tex->handle()) return true;
    // As drawTexture places it: an unturned picture of another size than its texture is scaled by a
    // blit, which a clip cuts at a rounded texel (a flipped one is scaled whole first, then cut).
    const runtime::Matrix m = layout().stageToOutput() * imageToStage;
    const double w = tex->width(), h = tex->height();
    runtime::Point p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    for (auto& q : p) q = {std::round(q.x), std::round(q.y)};
    if (p[0].y != p[1].y || p[0].x != p[2].x) return true;
    const bool flipped = p[3].x < p[0].x || p[3].y < p[0].y;
    return flipped || (std::abs(p[3].x - p[0].x) == w && std::abs(p[3].y - p[0].y) == h);
}

void SdlRenderer::clearIfPending() {
    if (!m_clearPending) return;
    m_clearPending = false;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    if (!m_wholeFrame) {
        SDL_RenderFillRect(m_renderer, &m_frameRect);  // the part being drawn anew
        return;
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);  // the whole output, the bars beside the stage too
    SDL_RenderClear(m_renderer);
    SDL_RenderSetClipRect(m_renderer, &m_stageRect);
}

void SdlRenderer::drawTexture(const runtime::Texture& texture, const runtime::Matrix& imageToStage,
                              double alpha) {
    auto* tex = dynamic_cast<const SdlTexture*>(&texture);
    if (!tex || !tex->handle() || !(alpha > 0)) return;
    alpha = std::min(alpha, 1.0);
    const runtime::CoverMesh* cover = m_meshes ? tex->cover() : nullptr;
    if (cover && cover->empty()) return;  // all transparent: the frame would not change

    runtime::Matrix m = m_layout.stageToOutput() * imageToStage;
    auto a8 = static_cast<Uint8>(std::lround(alpha * 255));
    tex->useBlend(a8 == 255);
    // Art drawn texel for pixel is sampled unfiltered on the GPU: the same pixels for less work.
    if (!m_software) tex->useFilter(m_renderer, m_meshes && runtime::texelForPixel(m));
    // Premultiplied colour must fade with its alpha; straight colour fades through alpha alone.
    SDL_Color color = tex->premultiplied() ? SDL_Color{a8, a8, a8, a8} : SDL_Color{255, 255, 255, a8};

    const double w = tex->width(), h = tex->height();
    if (m_clearPending) {
        // An opaque picture drawn unblended over all that the clear would set (a full-screen
        // background, with no bars beside the stage) sets those pixels itself: no clear.
        runtime::Point a = m.apply({0, 0}), b = m.apply({w, h});
        const SDL_Rect& f = m_frameRect;
        const bool covers = tex->opaque() && a8 == 255 && m.b == 0 && m.c == 0 &&
                            (!m_wholeFrame || m_layout.fillsOutput()) && std::min(a.x, b.x) <= f.x &&
                            std::min(a.y, b.y) <= f.y && std::max(a.x, b.x) >= f.x + f.w &&
                            std::max(a.y, b.y) >= f.y + f.h;
        if (covers)
            m_clearPending = false;
        else
            clearIfPending();
    }
    // Corners of the picture (or of a part of it, in texels), as SDL vertices: each mapped on its
    // own from its texel position, so a corner two rectangles share lands on the same pixel.
    auto vertex = [&](double x, double y) {
        runtime::Point q = m.apply({x, y});
        return SDL_Vertex{{static_cast<float>(q.x), static_cast<float>(q.y)},
                          color,
                          {static_cast<float>(x / w), static_cast<float>(y / h)}};
    };
    static const int quad[6] = {0, 1, 2, 1, 3, 2};  // top-left, top-right, bottom-left, bottom-right
    auto addRect = [&](double x0, double y0, double x1, double y1) {
        const int first = static_cast<int>(m_vertices.size());
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
            m_vertices.push_back(vertex(x, y));
        for (int i : quad) m_indices.push_back(first + i);
    };
    m_vertices.clear();
    m_indices.clear();

    if (m_software) {
        runtime::Point p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
        // SDL's software path snaps vertices to whole pixels by truncation; rounding first halves the error.
        for (auto& q : p) q = {std::round(q.x), std::round(q.y)};
        // Its triangle sampler squeezes the texture by one texel, so unrotated art, the common case,
        // goes through the exact blitter instead.
        if (p[0].y == p[1].y && p[0].x == p[2].x) {
            SDL_Rect dst{
                static_cast<int>(std::min(p[0].x, p[3].x)), static_cast<int>(std::min(p[0].y, p[3].y)),
                static_cast<int>(std::abs(p[3].x - p[0].x)), static_cast<int>(std::abs(p[3].y - p[0].y))};
            if (dst.w == 0 || dst.h == 0) return;
            int flip =
                (p[3].x < p[0].x ? SDL_FLIP_HORIZONTAL : 0) | (p[3].y < p[0].y ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(tex->handle(), color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(tex->handle(), color.a);
            if (cover && flip == 0 && dst.w == tex->width() && dst.h == tex->height()) {
                // Texel for pixel, each covered rectangle blits exactly as it would within the whole.
                for (const auto& r : cover->rects()) {
                    SDL_Rect from{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                    SDL_Rect to{dst.x + r.x0, dst.y + r.y0, from.w, from.h};
                    SDL_RenderCopy(m_renderer, tex->handle(), &from, &to);
                }
                return;
            }
            if (dst.w > 2 * m_stageRect.w || dst.h > 2 * m_stageRect.h) {
                copyClipped(m_renderer, tex->handle(), tex->width(), tex->height(), dst, flip, m_stageRect);
                return;
            }
            SDL_RenderCopyEx(m_renderer, tex->handle(), nullptr, &dst, 0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // Its triangles take their corners snapped to pixels, so a part's corners would shift the
        // texture under it: a turned picture is drawn whole here, unless it is too big for SDL.
        const int cells = softwareGridCells(p, w, h);
        auto corner = [&](int i, int j) {
            if (cells == 1) return p[(j ? 2 : 0) + (i ? 1 : 0)];
            const double u = static_cast<double>(i) / cells, v = static_cast<double>(j) / cells;
            runtime::Point q{
                (1 - u) * (1 - v) * p[0].x + u * (1 - v) * p[1].x + (1 - u) * v * p[2].x + u * v * p[3].x,
                (1 - u) * (1 - v) * p[0].y + u * (1 - v) * p[1].y + (1 - u) * v * p[2].y + u * v * p[3].y};
            return runtime::Point{std::round(q.x), std::round(q.y)};
        };
        for (int j = 0; j < cells; ++j) {
            for (int i = 0; i < cells; ++i) {
                m_vertices.clear();
                m_indices.clear();
                addRect(w * i / cells, h * j / cells, w * (i + 1) / cells, h * (j + 1) / cells);
                for (int k = 0; k < 4; ++k) {
                    const runtime::Point q = corner(i + (k & 1), j + (k >> 1));
                    m_vertices[static_cast<size_t>(k)].position = {static_cast<float>(q.x),
                                                                   static_cast<float>(q.y)};
                }
                // SDL 2.26 turns a pair of triangles forming an axis-aligned rectangle into a blit taking
                // only two opposite corners, which draws a 90-degree rotation as a flip. One triangle per
                // call keeps it away from that shortcut.
                SDL_RenderGeometry(m_renderer, tex->handle(), m_vertices.data(), 4, quad, 3);
                SDL_RenderGeometry(m_renderer, tex->handle(), m_vertices.data(), 4, quad + 3, 3);
            }
        }
        return;
    }

    if (!cover) {
        addRect(0, 0, w, h);
    } else if (m.b == 0 && m.c == 0) {
        // The axes kept: the covered rectangles, each the two triangles of a quad (six vertices,
        // which llvmpipe recognises and fills as a rectangle).
        for (const auto& r : cover->rects()) addRect(r.x0, r.y0, r.x1, r.y1);
    } else {
        const auto& b = cover->bounds();
        addRect(b.x0, b.y0, b.x1, b.y1);
    }
    SDL_RenderGeometry(m_renderer, tex->handle(), m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
}

void SdlRenderer::endFrame() {
    clearIfPending();
    if (!SDL_RenderGetWindow(m_renderer)) {
        // A surface renderer may still hold queued commands; the caller reads the surface next.
        SDL_RenderFlush(m_renderer);
    } else if (m_keptBy == Kept::SubBuffer) {
        const int w = m_layout.outputWidth, h = m_layout.outputHeight;
        SDL_RenderFlush(m_renderer);
        // The back buffer's size is asked once after each swap; the driver keeps it until the next.
        if ((m_backWidth != w || m_backHeight != h) && m_copy->backBufferIs(w, h)) {
            m_backWidth = w;
            m_backHeight = h;
        }
        // A whole frame is copied too, kept or not: a swap would cost the next frame a round trip
        // to the X server, where the driver asks for the window's size.
        if (m_backWidth == w && m_backHeight == h) {
            if (m_parts.empty()) m_parts.push_back(m_frameRect);
            for (const SDL_Rect& r : m_parts) m_copy->copy(r.x, r.y, r.w, r.h, h);
        } else {
            // A frame at another size than the back buffer's (a resize, full screen): swapped, and
            // nothing kept; after the swap the driver takes the window's size again.
            SDL_RenderPresent(m_renderer);
            m_backWidth = m_backHeight = 0;
            m_intoTarget = false;
            m_parts.clear();
            m_kept = false;
            m_keptBox = m_layout;
            return;
        }
    } else {
        if (m_intoTarget) {
            SDL_SetRenderTarget(m_renderer, nullptr);
            SDL_RenderSetViewport(m_renderer, nullptr);
            SDL_RenderSetClipRect(m_renderer, nullptr);
            SDL_RenderCopy(m_renderer, m_target, nullptr, nullptr);
        }
        SDL_RenderPresent(m_renderer);
    }
    m_kept = m_keptBy == Kept::Surface || m_keptBy == Kept::SubBuffer || m_intoTarget;
    m_keptBox = m_layout;
    m_intoTarget = false;
    m_parts.clear();
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

std::uint32_t SdlRenderer::readPixel(int x, int y) {
    clearIfPending();
    SDL_Rect rect{x, y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    return pixel;
}

std::vector<std::uint8_t> SdlRenderer::readPixels() {
    clearIfPending();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(m_layout.outputWidth) * m_layout.outputHeight * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(),
                             m_layout.outputWidth * 4) != 0)
        pixels.clear();
    return pixels;
}

void preferFewRasteriserThreads() {
    setenv("LP_NUM_THREADS", "2", 0);
}

runtime::Image readSurfaceImage(SDL_Surface* surface) {
    runtime::Image image;
    if (!surface || surface->w <= 0 || surface->h <= 0) return image;
    image.width = surface->w;
    image.height = surface->h;
    image.pixels.resize(static_cast<size_t>(surface->w) * surface->h * 4);
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    // The frame starts opaque black, so a drawn frame is opaque and straight equals premultiplied;
    // premultiplying still keeps a translucent surface correct.
    // (SDL_PremultiplyAlpha in SDL 2.26 writes only ARGB8888, so convert, then premultiply here.)
    int rc = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                               surface->pitch, SDL_PIXELFORMAT_ABGR8888, image.pixels.data(), surface->w * 4);
    if (locked) SDL_UnlockSurface(surface);
    if (rc != 0) {
        std::fprintf(stderr, "renderer: cannot read the %dx%d surface: %s\n", surface->w, surface->h,
                     SDL_GetError());
        return {};
    }
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        unsigned a = image.pixels[i + 3];
        if (a == 255) continue;
        for (size_t k = 0; k < 3; ++k)
            image.pixels[i + k] = static_cast<std::uint8_t>((image.pixels[i + k] * a + 127) / 255);
    }
    return image;
}

}  // namespace platform
