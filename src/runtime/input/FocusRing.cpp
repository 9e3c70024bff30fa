/*
 * Finds what a tap would reach by walking the stage's tree, moves a weakly held focus among those
 * objects, and taps or outlines the one in focus. The candidates are searched for anew at each
 * move, activation or query, so their raw pointers are used only while the stage is as it was
 * found. Activation sends the candidate's point back through the stage as a press and a release.
 * Drawing does not repeat the search: it needs only a focused object that is visible and has
 * bounds.
 */
#include "runtime/input/FocusRing.h"

#include <cmath>
#include <limits>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/Platform.h"

namespace runtime {

namespace {

bool within(const DisplayObject* hit, const DisplayObject* o) {
    for (auto* p = hit; p; p = p->parent())
        if (p == o) return true;
    return false;
}

Point centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

std::vector<FocusRing::Candidate> FocusRing::candidates() const {
    std::vector<Candidate> out;
    std::vector<DisplayObject*> todo;
    for (auto& c : m_stage.children()) todo.push_back(c.get());
    while (!todo.empty()) {
        // The last child comes off first, and move keeps the first of equal candidates, so on a
        // tie the later sibling wins.
        DisplayObject* o = todo.back();
        todo.pop_back();
        if (!o->visible) continue;
        if (auto* box = dynamic_cast<DisplayObjectContainer*>(o))
            for (auto& c : box->children()) todo.push_back(c.get());
        // Children are on the stack by now, so they are judged on their own even when their parent
        // is passed over.
        if (m_stage.tapAnswerer(o) != o || !o->visibleOnStage()) continue;
        Rect b = o->getBounds(nullptr);
        if (b.empty()) continue;
        // The middle first, then rings of points outwards: the first that a tap really reaches.
        for (int ring = 0; ring <= 4; ++ring) {
            bool found = false;
            for (int i = -ring; i <= ring && !found; ++i)
                for (int j = -ring; j <= ring && !found; ++j) {
                    // Only the border of the square is new, as smaller rings tried its inside: 1,
                    // 8, 16, 24 and 32 points, 81 in all.
                    if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                    // Steps are a tenth of the bounds, so ring 4 reaches from 0.1 to 0.9 of each
                    // side. With x 100 and width 50, i = -4 gives 105.
                    Point p{b.x + b.width * (0.5 + i * 0.1), b.y + b.height * (0.5 + j * 0.1)};
                    if (p.x < 0 || p.y < 0 || p.x >= Stage::kWidth || p.y >= Stage::kHeight) continue;
                    if (within(m_stage.tapTarget(p), o)) {
                        out.push_back({o, p, b});
                        found = true;
                    }
                }
            if (found) break;
        }
    }
    return out;
}

// The result points into `all`, which must outlive it.
const FocusRing::Candidate* FocusRing::find(const std::vector<Candidate>& all, const DisplayObject* o) const {
    for (auto& c : all)
        if (c.object == o) return &c;
    return nullptr;
}

DisplayObject* FocusRing::focused() const {
    auto f = m_focus.lock();
    if (!f) return nullptr;
    auto all = candidates();
    return find(all, f.get()) ? f.get() : nullptr;
}

void FocusRing::move(Direction d) {
    auto all = candidates();
    bool wasShown = m_shown;
    m_shown = true;
    if (all.empty()) return;
    auto f = m_focus.lock();
    const Candidate* from = f ? find(all, f.get()) : nullptr;
    if (!from || !wasShown) {
        // The first key shows the ring where it was (if still there) or nearest the middle.
        if (from) return;
        // Also reached when the ring is shown but its object is gone or no longer a candidate.
        const Candidate* best = nullptr;
        double bestD = std::numeric_limits<double>::max();
        for (auto& c : all) {
            Point p = centre(c.bounds);
            double dist = std::hypot(p.x - Stage::kWidth / 2, p.y - Stage::kHeight / 2);
            if (dist < bestD) bestD = dist, best = &c;
        }
        m_focus = std::static_pointer_cast<DisplayObject>(best->object->shared_from_this());
        return;
    }
    // The nearest candidate on that side, straight ahead counting more than off to the side.
    Point at = centre(from->bounds);
    const Candidate* best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (auto& c : all) {
        if (&c == from) continue;
        Point p = centre(c.bounds);
        double dx = p.x - at.x, dy = p.y - at.y;
        double ahead = d == Direction::Right  ? dx
                       : d == Direction::Left ? -dx
                       : d == Direction::Down ? dy
                                              : -dy;
        double side = d == Direction::Left || d == Direction::Right ? std::abs(dy) : std::abs(dx);
        // An object level with this one, or up to 1 unit ahead, does not count as lying on that
        // side.
        if (ahead <= 1) continue;
        // Going right, 100 ahead and 10 aside scores 120 and beats 60 ahead and 40 aside, which
        // scores 140.
        double score = ahead + 2 * side;
        if (score < bestScore) bestScore = score, best = &c;
    }
    if (best) m_focus = std::static_pointer_cast<DisplayObject>(best->object->shared_from_this());
}

// `o` must not be null and must be owned by a shared_ptr, or shared_from_this throws.
void FocusRing::focusOn(DisplayObject* o) {
    m_focus = std::static_pointer_cast<DisplayObject>(o->shared_from_this());
    m_shown = true;
}

bool FocusRing::activate() {
    auto all = candidates();
    auto f = m_focus.lock();
    const Candidate* c = f ? find(all, f.get()) : nullptr;
    if (!c) return false;
    Point p = c->at;
    m_stage.pointerDown(p);
    m_stage.pointerUp(p);
    return true;
}

void FocusRing::render(RenderContext& ctx) {
    if (!m_shown) return;
    auto f = m_focus.lock();
    if (!f || !f->visibleOnStage()) return;
    Rect b = f->getBounds(nullptr);  // follows its object as it moves
    if (b.empty()) return;
    auto solid = [&](std::uint32_t rgb) {
        Image img{4, 4, std::vector<std::uint8_t>(4 * 4 * 4)};
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = rgb >> 16 & 0xff;
            img.pixels[i + 1] = rgb >> 8 & 0xff;
            img.pixels[i + 2] = rgb & 0xff;
            img.pixels[i + 3] = 0xff;
        }
        return ctx.renderer.createTexture(img);
    };
    if (!m_dot || !m_dot->alive()) m_dot = solid(0xf2b134);  // the game's accent yellow
    if (!m_edge || !m_edge->alive())
        m_edge = solid(0x3b2a20);  // and its outline brown, so the ring shows on any art
    auto frame = [&](const Texture& tex, double pad, double t) {
        Rect r{b.x - pad, b.y - pad, b.width + 2 * pad, b.height + 2 * pad};
        auto bar = [&](double x, double y, double w, double h) {
            // The texture is 4 by 4, so a bar 100 long needs a scale of 25.
            ctx.renderer.drawTexture(tex, Matrix{w / 4, 0, 0, h / 4, x, y}, 1);
        };
        bar(r.x, r.y, r.width, t);
        bar(r.x, r.y + r.height - t, r.width, t);
        bar(r.x, r.y, t, r.height);
        bar(r.x + r.width - t, r.y, t, r.height);
    };
    // Brown goes first, from 7 outside the bounds to 2 inside. Yellow then covers 5 outside up to
    // the bounds, leaving 2 of brown on either side.
    frame(*m_edge, 7, 9);
    frame(*m_dot, 5, 5);
}

}  // namespace runtime
