#include "game/levels/Reaction.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"
#include "runtime/time/Ease.h"

namespace lurkpaw {

namespace {

using Kind = Reaction::Kind;

// One key of a reaction: the change from the prop's rest, about the reaction's pivot.
struct Pose {
    int frame;
    double rotation = 0, scaleX = 1, scaleY = 1, dx = 0, dy = 0;
};

enum class Pivot { Base, Top, Middle };

struct Motion {
    Pivot pivot;
    std::vector<Pose> poses;  // from frame 0 (the rest) to the last, which is the rest again
};

// Each kind is one short clip of keys, eased between them: anticipation, the motion, a settle,
// ending where it began so the return to rest does not jump.
const Motion& motionOf(Kind kind) {
    static const Motion wobble{Pivot::Base, {{0}, {3, -4}, {7, 3.5}, {11, -2}, {15, 1}, {19, 0}}};
    static const Motion sway{Pivot::Top, {{0}, {5, 2.5}, {11, -2}, {16, 1.2}, {21, -0.5}, {25, 0}}};
    static const Motion rattle{Pivot::Middle,
                               {{0},
                                {2, 0, 1, 1, 2.5},
                                {4, 0, 1, 1, -2.5},
                                {6, 0, 1, 1, 2},
                                {8, 0, 1, 1, -2},
                                {10, 0, 1, 1, 1},
                                {12}}};
    static const Motion hop{
        Pivot::Base,
        {{0}, {3, 0, 1.06, 0.92}, {7, 0, 0.97, 1.05, 0, -9}, {11, 0, 1, 1, 0, 0}, {13, 0, 1.04, 0.95}, {17}}};
    static const Motion puff{Pivot::Base,
                             {{0}, {5, 0, 1.05, 1.05}, {10, 0, 1.01, 1.01}, {14, 0, 1.03, 1.03}, {18}}};
    switch (kind) {
        case Kind::Wobble:
            return wobble;
        case Kind::Sway:
            return sway;
        case Kind::Rattle:
            return rattle;
        case Kind::Hop:
            return hop;
        case Kind::Puff:
            break;
    }
    return puff;
}

Pose poseAt(const Motion& m, int frame) {
    auto& p = m.poses;
    for (size_t i = 1; i < p.size(); ++i) {
        if (frame > p[i].frame) continue;
        const Pose &a = p[i - 1], &b = p[i];
        double t = runtime::applyEase(runtime::Ease::SineInOut,
                                      static_cast<double>(frame - a.frame) / (b.frame - a.frame));
        auto mix = [t](double u, double v) { return u + (v - u) * t; };
        return {frame,
                mix(a.rotation, b.rotation),
                mix(a.scaleX, b.scaleX),
                mix(a.scaleY, b.scaleY),
                mix(a.dx, b.dx),
                mix(a.dy, b.dy)};
    }
    return p.back();
}

struct Transform {
    double x, y, scaleX, scaleY, rotation;

    static Transform of(const runtime::DisplayObject& o) {
        return {o.x, o.y, o.scaleX, o.scaleY, o.rotation};
    }
    bool isOn(const runtime::DisplayObject& o) const {
        return o.x == x && o.y == y && o.scaleX == scaleX && o.scaleY == scaleY && o.rotation == rotation;
    }
    void putOn(runtime::DisplayObject& o) const {
        o.x = x, o.y = y, o.scaleX = scaleX, o.scaleY = scaleY, o.rotation = rotation;
    }
};

// One prop and the pieces drawn with it, and the reaction they play together.
struct Group {
    std::weak_ptr<runtime::MovieClip> scene;
    const Reactions* table;
    const Reaction* row;

    struct Piece {
        std::weak_ptr<runtime::DisplayObject> object;
        Transform rest, last;
        runtime::Point pivot = {};  // in the piece's parent's space
    };
    std::vector<Piece> pieces = {};
    int frame = -1;  // of the reaction playing; -1: at rest
    std::weak_ptr<runtime::DisplayObject> driver = {};
    runtime::EventDispatcher::Token enterFrame = 0;

    bool idle() const {
        if (!*table->whileClip) return true;
        auto s = scene.lock();
        auto* clip = s ? s->getChildByName<runtime::MovieClip>(table->whileClip) : nullptr;
        return clip && !clip->isPlaying() && clip->currentFrame() == table->idleFrame;
    }

    void start(const std::shared_ptr<Group>& self) {
        auto s = scene.lock();
        if (!s || frame >= 0 || !idle()) return;
        pieces.clear();
        runtime::Rect all;
        std::vector<const char*> paths = {row->prop};
        paths.insert(paths.end(), row->with.begin(), row->with.end());
        paths.insert(paths.end(), row->carries.begin(), row->carries.end());
        for (const char* path : paths)
            if (auto* o = s->getChildByName(path); o && o->parent() && o->visibleOnStage()) {
                auto t = Transform::of(*o);
                pieces.push_back(
                    {std::static_pointer_cast<runtime::DisplayObject>(o->shared_from_this()), t, t});
                all = all.united(o->getBounds(nullptr));
            }
        auto lead = pieces.empty() ? nullptr : pieces.front().object.lock();
        if (!lead || all.empty()) return;
        Pivot pivot = motionOf(row->kind).pivot;
        runtime::Point at{all.x + all.width / 2, pivot == Pivot::Top    ? all.y
                                                 : pivot == Pivot::Base ? all.y + all.height
                                                                        : all.y + all.height / 2};
        for (auto& p : pieces)
            if (auto o = p.object.lock()) p.pivot = o->parent()->globalToLocal(at);
        frame = 0;
        driver = lead;
        std::weak_ptr<Group> weak = self;
        enterFrame = lead->addListener(runtime::Event::ENTER_FRAME, [weak](runtime::Event&) {
            if (auto g = weak.lock()) g->step();
        });
    }

    void stop() {
        if (auto d = driver.lock()) d->removeListener(runtime::Event::ENTER_FRAME, enterFrame);
        frame = -1;
        pieces.clear();
    }

    void step() {
        const Motion& m = motionOf(row->kind);
        // A piece its clip has moved meanwhile belongs to the clip's show: the reaction gives
        // way, and puts back only what it still holds.
        bool taken = false;
        for (auto& p : pieces) {
            auto o = p.object.lock();
            taken |= !o || !p.last.isOn(*o);
        }
        ++frame;
        if (taken || frame >= m.poses.back().frame) {
            for (auto& p : pieces)
                if (auto o = p.object.lock(); o && p.last.isOn(*o)) p.rest.putOn(*o);
            return stop();
        }
        Pose pose = poseAt(m, frame);
        double r = pose.rotation * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
        for (auto& p : pieces) {
            auto o = p.object.lock();
            // Scaled, then turned, about the pivot: where the rest's origin goes is where the
            // piece now stands.
            double vx = (p.rest.x - p.pivot.x) * pose.scaleX, vy = (p.rest.y - p.pivot.y) * pose.scaleY;
            p.last = {p.pivot.x + cs * vx - sn * vy + pose.dx, p.pivot.y + sn * vx + cs * vy + pose.dy,
                      p.rest.scaleX * pose.scaleX, p.rest.scaleY * pose.scaleY,
                      p.rest.rotation + pose.rotation};
            p.last.putOn(*o);
        }
    }
};

// Every group of a scene, and the pieces that carry its tap handler.
struct SceneReactions {
    struct Watched {
        std::shared_ptr<Group> group;
        const char* path;
        std::weak_ptr<runtime::DisplayObject> piece = {};
    };
    std::vector<Watched> watched;

    // A clip that leaves a frame and comes back builds its pieces anew: the new ones get the
    // handler too.
    void refresh(runtime::MovieClip& scene) {
        for (auto& w : watched) {
            auto* piece = scene.getChildByName(w.path);
            if (!piece || piece == w.piece.lock().get()) continue;
            w.piece = std::static_pointer_cast<runtime::DisplayObject>(piece->shared_from_this());
            // Kept by the piece, and keeping nothing but weak links back: no cycle.
            piece->addListener(runtime::MouseEvent::CLICK, [g = w.group](runtime::Event&) { g->start(g); });
        }
    }
};

}  // namespace

std::vector<Bind> Reactions::binds() const {
    std::vector<Bind> out;
    // "level.box.lid" is bound as level, inside it box, inside that lid, each on its own frame 1.
    auto add = [&](const std::string& path, bool tapped) {
        std::vector<Bind>* at = &out;
        for (size_t from = 0;;) {
            size_t dot = path.find('.', from);
            at->push_back(
                {.path = path.substr(from, dot - from), .tapped = tapped && dot == std::string::npos});
            if (dot == std::string::npos) return;
            at = &at->back().inside;
            from = dot + 1;
        }
    };
    for (auto& r : props) {
        add(r.prop, true);
        for (const char* piece : r.with) add(piece, true);
        for (const char* piece : r.carries) add(piece, false);
    }
    if (*whileClip) out.push_back({.path = whileClip});
    return out;
}

int reactionFrames(Reaction::Kind kind) {
    return motionOf(kind).poses.back().frame;
}

void attachReactions(runtime::MovieClip& scene, const Reactions& reactions) {
    auto self = std::dynamic_pointer_cast<runtime::MovieClip>(scene.shared_from_this());
    auto all = std::make_shared<SceneReactions>();
    for (const Reaction& row : reactions.props) {
        auto group = std::make_shared<Group>(Group{self, &reactions, &row});
        all->watched.push_back({group, row.prop});
        for (const char* piece : row.with) all->watched.push_back({group, piece});
    }
    // Reports a piece the drawing lacks.
    for (auto& w : all->watched) scene.child(w.path);
    for (auto& row : reactions.props)
        for (const char* piece : row.carries) scene.child(piece);
    all->refresh(scene);
    std::weak_ptr<runtime::MovieClip> weak = self;
    scene.addListener(runtime::Event::ENTER_FRAME, [all, weak](runtime::Event&) {
        if (auto s = weak.lock()) all->refresh(*s);
    });
}

}  // namespace lurkpaw
