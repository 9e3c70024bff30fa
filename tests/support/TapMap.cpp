#include "support/TapMap.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Stage.h"

namespace testsupport {

namespace {

constexpr double kStageArea = 800.0 * 480.0;

double shownArea(const runtime::Rect& b) {
    double l = std::max(0.0, b.x), t = std::max(0.0, b.y);
    double r = std::min(800.0, b.x + b.width), d = std::min(480.0, b.y + b.height);
    return r > l && d > t ? (r - l) * (d - t) : 0;
}

bool within(const runtime::DisplayObject* o, const runtime::DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::string label(runtime::DisplayObject& o) {
    if (!o.name.empty()) return o.name;
    std::string what = o.className();
    if (auto* s = dynamic_cast<runtime::Shape*>(&o); s && s->art()) what = s->art()->path();
    auto* p = o.parent();
    return what + "#" + std::to_string(p ? p->getChildIndex(&o) : 0);
}

// The drawn piece on top at p (the art itself, not the clip it belongs to), going by the hit test's
// rules: hidden things, and art whose clip takes no taps, let the point through.
runtime::DisplayObject* pieceAt(runtime::DisplayObjectContainer& box, runtime::Point p,
                                const runtime::Matrix& m) {
    auto& kids = box.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        runtime::DisplayObject& c = **it;
        if (!c.visible) continue;
        runtime::Matrix cm = m * c.localMatrix();
        auto* inner = dynamic_cast<runtime::DisplayObjectContainer*>(&c);
        if (inner && inner->mouseChildren) {
            if (auto* hit = pieceAt(*inner, p, cm)) return hit;
            continue;
        }
        if (!c.mouseEnabled || !c.hitsContent(p, cm)) continue;
        if (c.isInteractive() || box.mouseEnabled) return &c;
    }
    return nullptr;
}

// A point of o where a tap lands on o (o's art is on top there, and the tap goes to o, to
// something in it, or, for plain art, to the clip it belongs to): its middle where that is so,
// else the nearest such point found outward from the middle.
std::optional<runtime::Point> reachable(runtime::Stage& stage, runtime::DisplayObject& o) {
    runtime::Rect b = o.getBounds(nullptr);
    constexpr int kSteps = 12;
    for (int ring = 0; ring <= kSteps; ++ring)
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                runtime::Point p{b.x + b.width * (0.5 + i * 0.5 / (kSteps + 1)),
                                 b.y + b.height * (0.5 + j * 0.5 / (kSteps + 1))};
                if (p.x < 0 || p.y < 0 || p.x >= 800 || p.y >= 480) continue;
                if (!within(pieceAt(stage, p, {}), &o)) continue;
                auto* target = stage.tapTarget(p);
                if (within(target, &o) || within(&o, target)) return p;
            }
    return std::nullopt;
}

// What takes a tap that lands on o: the first of it and its containers with a handler for a tap
// (or for a press, as a cloth that is pulled down has).
runtime::DisplayObject* answerer(runtime::DisplayObject* o) {
    using runtime::MouseEvent;
    for (; o && o != o->stage(); o = o->parent())
        if (o->hasEventListener(MouseEvent::CLICK) || o->hasEventListener(MouseEvent::TOUCH_BEGIN) ||
            o->hasEventListener(MouseEvent::MOUSE_DOWN))
            return o;
    return nullptr;
}

// A container that only holds things: the backdrop's size, or a clip laid on the stage at its
// origin whose pieces are drawn where they stand (a scene's `level`). Buttons, spots and
// anything else that answers taps itself is a thing, whatever its size.
bool isLayer(runtime::Stage& stage, runtime::DisplayObject& c, double share) {
    if (!c.asContainer() || dynamic_cast<runtime::SimpleButton*>(&c) || stage.tapAnswerer(&c) == &c)
        return false;
    bool atOrigin = c.x == 0 && c.y == 0 && c.scaleX == 1 && c.scaleY == 1 && c.rotation == 0;
    return share >= kLayerShare || atOrigin;
}

}  // namespace

std::vector<MapProp> mapProps(runtime::Stage& stage, runtime::DisplayObject& scene) {
    std::vector<MapProp> out;
    std::function<void(runtime::DisplayObject&, const std::string&)> walk = [&](runtime::DisplayObject& layer,
                                                                                const std::string& at) {
        auto* box = layer.asContainer();
        if (!box) return;
        for (auto& c : box->children()) {
            if (!c->visible) continue;
            runtime::Rect b = c->getBounds(nullptr);
            double share = shownArea(b) / kStageArea;
            std::string path = at + label(*c);
            if (isLayer(stage, *c, share)) {
                walk(*c, path + ".");
                continue;
            }
            if (share >= kLayerShare && !c->asContainer()) continue;  // the backdrop
            if (share < kPropShare || !c->visibleOnStage()) continue;
            MapProp p{c.get(), path, b, reachable(stage, *c)};
            // Only the prop itself, or something in it, answers for it: a layer that takes every
            // tap (a scene that starts on a tap anywhere) tells nothing about the prop.
            if (p.at)
                if (auto* a = answerer(stage.tapTarget(*p.at)); within(a, c.get())) p.answerer = a;
            out.push_back(p);
        }
    };
    walk(scene, "");
    return out;
}

void drawTapMap(runtime::Image& picture, double scale, const std::vector<MapProp>& props) {
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        auto* px = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
        px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
    };
    for (auto& p : props) {
        if (!p.at) continue;  // covered: nothing of it can be tapped
        bool answers = p.answerer != nullptr;
        std::uint8_t r = answers ? 40 : 230, g = answers ? 180 : 40, b = 40;
        int l = static_cast<int>(p.bounds.x * scale), t = static_cast<int>(p.bounds.y * scale);
        int w = static_cast<int>(p.bounds.width * scale), h = static_cast<int>(p.bounds.height * scale);
        for (int k = 0; k < 3; ++k) {
            for (int x = l; x <= l + w; ++x) put(x, t + k, r, g, b), put(x, t + h - k, r, g, b);
            for (int y = t; y <= t + h; ++y) put(l + k, y, r, g, b), put(l + w - k, y, r, g, b);
        }
        for (int d = -6; d <= 6; ++d) {
            int cx = static_cast<int>(p.at->x * scale), cy = static_cast<int>(p.at->y * scale);
            put(cx + d, cy, r, g, b), put(cx, cy + d, r, g, b);
        }
    }
}

}  // namespace testsupport
