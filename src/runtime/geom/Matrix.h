#pragma once

#include <algorithm>
#include <cmath>

namespace runtime {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(x + width, o.x + o.width), b = std::max(y + height, o.y + o.height);
        return {l, t, r - l, b - t};
    }
};

// 2-D affine transform, mapping (x, y) to (a x + c y + tx, b x + d y + ty), as Flash's Matrix.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Scale, then rotate (degrees, clockwise on screen), then translate: a display object's local matrix.
    static Matrix compose(double x, double y, double sx, double sy, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }

    // (this * o) applies o first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    // A transform that drawing and hit testing can use: finite, not flat (a zero scale squeezes a
    // picture to a line and has no inverse), and small enough that positions and the inverse stay
    // finite. Nested symbols multiply their scales (a hundred at 1000 overflow to infinity); what
    // lies under any other transform draws nothing and takes no taps.
    bool usable() const {
        constexpr double kMaxScale = 1e6, kMaxOffset = 1e9, kMinArea = 1e-12;
        const bool linear = std::fabs(a) <= kMaxScale && std::fabs(b) <= kMaxScale &&
                            std::fabs(c) <= kMaxScale && std::fabs(d) <= kMaxScale;  // false for NaN too
        return linear && std::fabs(tx) <= kMaxOffset && std::fabs(ty) <= kMaxOffset &&
               std::fabs(determinant()) >= kMinArea;
    }
    Matrix inverted() const {
        double det = determinant();
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Bounds of a transformed rectangle.
    Rect applyBounds(const Rect& r) const {
        if (r.empty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.x + r.width, r.y}), apply({r.x, r.y + r.height}),
                      apply({r.x + r.width, r.y + r.height})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace runtime
