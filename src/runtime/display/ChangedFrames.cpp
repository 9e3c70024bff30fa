#include "runtime/display/ChangedFrames.h"

#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"

namespace runtime {

namespace {

const Rect kStageRect{0, 0, kStageWidth, kStageHeight};

// Where drawing `t` through `m` can change pixels: its cover (texels with alpha and the one
// around them, which linear filtering reaches), else its whole rectangle.
Rect drawnBounds(const Texture& t, const Matrix& m, double alpha) {
    if (!(alpha > 0)) return {};
    const CoverMesh* cover = t.cover();
    if (cover && cover->empty()) return {};
    const auto& b = cover ? cover->bounds() : CoverMesh::Rect{0, 0, t.width(), t.height()};
    Rect r = m.applyBounds({static_cast<double>(b.x0), static_cast<double>(b.y0),
                            static_cast<double>(b.x1 - b.x0), static_cast<double>(b.y1 - b.y0)});
    // A transform past any reach (a scale of 1e300) could be anywhere: say everywhere.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return kStageRect;
    return r;
}

Rect intersected(const Rect& a, const Rect& b) {
    const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const double r = std::min(a.x + a.width, b.x + b.width), d = std::min(a.y + a.height, b.y + b.height);
    return r > l && d > t ? Rect{l, t, r - l, d - t} : Rect{};
}

bool overlaps(const Rect& a, const Rect& b) {
    return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

Rect widened(const Rect& r, double by) {
    return r.empty() ? r : Rect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

double area(const Rect& r) {
    return r.empty() ? 0 : r.width * r.height;
}

// Matching the middles of two lists quad for quad costs their product; beyond this, a middle
// of the same length is compared place by place and any other is redrawn whole.
constexpr size_t kMatchCells = 1u << 16;

}  // namespace

// Textures are still made by the real renderer.
class ChangedFrames::Recorder : public Renderer {
public:
    Recorder(Renderer& real, std::vector<ChangedFrames::Quad>& out) : m_real(real), m_out(out) {}
    std::shared_ptr<Texture> createTexture(const Image& image) override {
        return m_real.createTexture(image);
    }
    void beginFrame() override { m_out.clear(); }
    void drawTexture(const Texture& t, const Matrix& m, double alpha) override {
        const bool exact = m_real.clipsExactly(t, m);
        const Rect whole =
            exact ? Rect{}
                  : m.applyBounds({0, 0, static_cast<double>(t.width()), static_cast<double>(t.height())});
        m_out.push_back({&t, t.serial(), m, alpha, drawnBounds(t, m, alpha), exact, whole});
    }
    void endFrame() override {}
    double pixelScale() const override { return m_real.pixelScale(); }
    std::string name() const override { return m_real.name(); }
    const Renderer& real() const { return m_real; }

private:
    Renderer& m_real;
    std::vector<ChangedFrames::Quad>& m_out;
};

ChangedFrames::ChangedFrames() = default;
ChangedFrames::~ChangedFrames() = default;

const Renderer* ChangedFrames::cacheKey() const {
    return m_recorder.get();
}

// A pixel outside every unmatched quad is covered by the same matched quads in the same order
// in both frames, so it comes out the same.
std::vector<Rect> ChangedFrames::changedPlaces(const std::vector<Quad>& before,
                                               const std::vector<Quad>& after) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const size_t n = before.size() - head - tail, m = after.size() - head - tail;
    const Quad* a = before.data() + head;
    const Quad* b = after.data() + head;
    std::vector<Rect> places;
    auto add = [&](const Quad& q) {
        if (!q.bounds.empty()) places.push_back(q.bounds);
    };
    if (n * m > 0 && n * m <= kMatchCells) {
        // The longest common subsequence; what it leaves out changed.
        std::vector<std::uint16_t> len((n + 1) * (m + 1), 0);
        auto at = [&](size_t i, size_t j) -> std::uint16_t& { return len[i * (m + 1) + j]; };
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                at(i, j) = a[i] == b[j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                        : std::max(at(i + 1, j), at(i, j + 1));
        size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (a[i] == b[j])
                ++i, ++j;
            else if (at(i + 1, j) >= at(i, j + 1))
                add(a[i++]);
            else
                add(b[j++]);
        }
        for (; i < n; ++i) add(a[i]);
        for (; j < m; ++j) add(b[j]);
    } else if (n == m) {
        for (size_t i = 0; i < n; ++i)
            if (!(a[i] == b[i])) add(a[i]), add(b[i]);
    } else {
        for (size_t i = 0; i < n; ++i) add(a[i]);
        for (size_t j = 0; j < m; ++j) add(b[j]);
    }
    return places;
}

std::vector<Rect> ChangedFrames::parts(std::vector<Rect> places, double pixel) {
    // Two places that nearly touch are one part: a part costs a little of its own (its clear,
    // the set-up of the draws that reach it).
    const double slack = 256 * pixel * pixel;
    std::vector<Rect> out;
    for (const Rect& p : places)
        if (Rect r = intersected(widened(p, pixel), kStageRect); !r.empty()) out.push_back(r);
    if (out.size() > 64) {  // a crowd: one box round it all
        Rect all;
        for (const Rect& r : out) all = all.united(r);
        out = {all};
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size() && !merged; ++j) {
                const Rect both = out[i].united(out[j]);
                if (overlaps(out[i], out[j]) || area(both) <= area(out[i]) + area(out[j]) + slack) {
                    out[i] = both;
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    while (out.size() > kMaxParts) {
        size_t bi = 0, bj = 1;
        double least = -1;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) {
                const double growth = area(out[i].united(out[j])) - area(out[i]) - area(out[j]);
                if (least < 0 || growth < least) least = growth, bi = i, bj = j;
            }
        out[bi] = out[bi].united(out[bj]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return out;
}

Rect ChangedFrames::holdingWhole(Rect part, const std::vector<Quad>& quads, double pixel) {
    // The renderer widens a part by up to two pixels (Letterbox::pixelsOf): a quad that it
    // cannot cut and that reaches that far is taken in whole. By its edges, which only move
    // out, so that rounding cannot make it grow for ever.
    double l = part.x, t = part.y, r = part.x + part.width, b = part.y + part.height;
    for (bool grown = true; grown;) {
        grown = false;
        for (auto& q : quads) {
            if (q.exact || !overlaps(widened(q.bounds, pixel), widened({l, t, r - l, b - t}, 2 * pixel)))
                continue;
            // Cut at the stage's edge as in a whole frame, which is clipped there too.
            const Rect w = intersected(widened(q.whole, pixel), kStageRect);
            if (w.empty()) continue;
            const double wl = w.x, wt = w.y, wr = w.x + w.width, wb = w.y + w.height;
            if (wl < l || wt < t || wr > r || wb > b) {
                l = std::min(l, wl), t = std::min(t, wt), r = std::max(r, wr), b = std::max(b, wb);
                grown = true;
            }
        }
    }
    return {l, t, r - l, b - t};
}

bool ChangedFrames::render(Runtime& rt, Renderer& r, bool force) {
    if (!m_recorder || &m_recorder->real() != &r) {
        m_recorder = std::make_unique<Recorder>(r, m_now);
        m_drawn = false;
    }
    rt.render(*m_recorder);
    if (m_drawn && !force && m_now == m_last) return false;

    // A pixel, in stage units: what a rasteriser's rounding may add around a quad's place.
    const double pixel = r.pixelScale() > 0 ? 1 / r.pixelScale() : 1;
    std::vector<Rect> todo;
    bool part = false, most = false;
    if (m_partial && m_drawn && !force) {
        todo = parts(changedPlaces(m_last, m_now), pixel);
        if (todo.empty()) {
            // Only quads that draw nothing changed (faded out, all transparent): the picture did not.
            std::swap(m_last, m_now);
            return false;
        }
        double total = 0;
        for (Rect& p : todo) {
            p = holdingWhole(p, m_now, pixel);
            total += area(p);
        }
        most = total > kPartShare * area(kStageRect);
        part = !most;
    }
    // The textures named in the list are alive: the tree that was just walked holds them.
    if (part) {
        for (size_t i = 0; i < todo.size() && part; ++i) {
            Rect clip = todo[i];
            if (!r.beginFrameIn(clip)) {
                part = false;  // it kept no frame: begun again whole below
                break;
            }
            for (auto& q : m_now)
                if (overlaps(widened(q.bounds, 2 * pixel), clip)) r.drawTexture(*q.texture, q.m, q.alpha);
            m_counts.partArea += area(clip);
        }
    }
    if (part) {
        r.endFrame();
        ++m_counts.part;
        m_wholeRun = 0;
    } else {
        // A run of frames that change most of the picture (a screen sliding in) need not be kept.
        m_wholeRun = most ? m_wholeRun + 1 : 0;
        r.keepFrames(m_partial && m_wholeRun < 3);
        r.beginFrame();
        for (auto& q : m_now) r.drawTexture(*q.texture, q.m, q.alpha);
        r.endFrame();
        ++m_counts.whole;
    }
    std::swap(m_last, m_now);
    m_drawn = true;
    return true;
}

}  // namespace runtime
