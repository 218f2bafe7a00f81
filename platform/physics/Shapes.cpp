/*
 * Answers geometric questions about capsules and oriented boxes: their bounds, nearest points,
 * overlaps, and where a moving sphere first meets them. Overlap picks a test by the pair of kinds,
 * and touching counts as overlapping. Sweep needs nothing but ClosestPoint, so it treats both
 * kinds alike. The functions keep no state and rely on shapes having unit, perpendicular axes and
 * sizes that are not negative; the Capsule and Box factories ensure the sizes but take the axes as
 * given.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

// The zero-length case is a sphere's segment and would otherwise divide by zero. The clamp holds
// the answer to the ends: on a segment from x = 0 to 4, a point at x = 6 gives 24 / 16 = 1.5,
// clamped to 1, the far end.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f)
        return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Squared distance between segments p1q1 and p2q2 (the closest pair of points, clamped to both).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        // Both points.
    } else if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom is about zero and any s will do, so 0 is taken and the
            // steps below correct it. With x from 0 to 2 against 3 to 5, s = 0 gives t = -1.5; t
            // becomes 0, s is solved again as 6 / 4 and clamped to 1, and the squared distance is
            // 1.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

// Each offset along an axis is clamped to the half extent, so a point inside comes back unchanged,
// apart from rounding.
glm::vec3 ClosestOnBox(const Shape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    glm::vec3 out = box.center;
    for (int i = 0; i < 3; ++i)
        out += box.axes[static_cast<std::size_t>(i)] *
               std::clamp(glm::dot(d, box.axes[static_cast<std::size_t>(i)]), -box.half[i], box.half[i]);
    return out;
}

float BoxDistance(const Shape& box, const glm::vec3& p) {
    return glm::length(p - ClosestOnBox(box, p));
}

// Distance from a segment to a box. The distance to a convex set is convex along a line, so a ternary
// search over the segment finds its minimum.
float SegmentBoxDistance(const glm::vec3& a, const glm::vec3& b, const Shape& box) {
    // Each round keeps two thirds of the range, so 48 rounds leave about 3.5e-9 of it, finer than
    // a float near 1 can show. On a tie the minimum lies between the two probes, so either end may
    // be dropped.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 48; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (BoxDistance(box, a + (b - a) * m1) < BoxDistance(box, a + (b - a) * m2))
            hi = m2;
        else
            lo = m1;
    }
    return BoxDistance(box, a + (b - a) * ((lo + hi) * 0.5f));
}

// Separating axes of two oriented boxes (the faces of each and the cross products of their edges).
bool BoxesOverlap(const Shape& x, const Shape& y) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r holds the axes of y seen from x, which lets the tests below work in the frame of
            // x.
            r[i][j] = glm::dot(x.axes[static_cast<std::size_t>(i)], y.axes[static_cast<std::size_t>(j)]);
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // parallel edges give a zero cross product
        }
    const glm::vec3 d = y.center - x.center;
    const float t[3] = {glm::dot(d, x.axes[0]), glm::dot(d, x.axes[1]), glm::dot(d, x.axes[2])};
    const glm::vec3& ea = x.half;
    const glm::vec3& eb = y.half;
    // Boxes are apart if their centres lie farther apart on some axis than both reaches together:
    // two unaligned-free cubes of half size 0.5, 1.2 apart along x, give 1.2 > 1.0.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2])
            return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])
            return false;
    // The cross products are not normalised; both sides of the comparison scale with their length,
    // so the result is the same.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb)
                return false;
        }
    }
    return true;
}

}  // namespace

Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float r) {
    Shape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = std::max(r, 0.0f);
    s.center = (a + b) * 0.5f;
    return s;
}

Shape Shape::Box(const glm::vec3& c, const std::array<glm::vec3, 3>& axes, const glm::vec3& half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axes = axes;
    // A negative half extent would give std::clamp in ClosestOnBox a lower limit above its upper
    // one, which is undefined.
    s.half = glm::max(half, glm::vec3(0.0f));
    return s;
}

Bounds BoundsOf(const Shape& s) {
    if (s.kind == Shape::Kind::Capsule)
        return {glm::min(s.a, s.b) - glm::vec3(s.radius), glm::max(s.a, s.b) + glm::vec3(s.radius)};
    // Each axis adds its absolute share: half extents 2, 1, 1 turned 45 degrees about y reach 2 *
    // 0.707 + 1 * 0.707, about 2.12, along x.
    glm::vec3 extent{0.0f};
    for (int i = 0; i < 3; ++i)
        extent += glm::abs(s.axes[static_cast<std::size_t>(i)]) * s.half[i];
    return {s.center - extent, s.center + extent};
}

glm::vec3 ClosestPoint(const Shape& s, const glm::vec3& p) {
    if (s.kind == Shape::Kind::Box)
        return ClosestOnBox(s, p);
    const glm::vec3 q = ClosestOnSegment(s.a, s.b, p);
    const glm::vec3 d = p - q;
    const float len = glm::length(d);
    // A point on the segment itself has len 0 and takes the first branch, so the division never
    // sees zero.
    return len <= s.radius ? p : q + d * (s.radius / len);
}

bool Overlap(const Shape& x, const Shape& y) {
    using K = Shape::Kind;
    if (x.kind == K::Capsule && y.kind == K::Capsule) {
        const float r = x.radius + y.radius;
        return SegmentSegmentDistance2(x.a, x.b, y.a, y.b) <= r * r;
    }
    if (x.kind == K::Box && y.kind == K::Box)
        return BoxesOverlap(x, y);
    const Shape& cap = x.kind == K::Capsule ? x : y;
    const Shape& box = x.kind == K::Box ? x : y;
    // A sphere needs one distance instead of the 97 that the search makes.
    if (cap.a == cap.b)
        return BoxDistance(box, cap.a) <= cap.radius;
    return SegmentBoxDistance(cap.a, cap.b, box) <= cap.radius;
}

std::optional<SweepHit> Sweep(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float radius,
                              float maxDistance) {
    // Conservative advancement: the distance to a convex shape changes by at most the distance moved,
    // so stepping by (distance - radius) never passes through it.
    constexpr float kContact = 1e-5f;
    // Steps shrink as a grazing sphere nears the surface, so the count is capped; running out
    // reports no hit. kContact ends an approach that would otherwise creep closer without
    // arriving.
    constexpr int kMaxSteps = 256;
    float t = 0.0f;
    glm::vec3 previous = origin;
    for (int i = 0; i < kMaxSteps; ++i) {
        const glm::vec3 p = origin + dir * t;
        const glm::vec3 q = ClosestPoint(s, p);
        const glm::vec3 away = p - q;
        const float d = glm::length(away);
        if (d <= radius + kContact) {
            SweepHit hit;
            hit.distance = t;
            hit.startedInside = i == 0;
            hit.point = q;
            // At contact a thin ray has almost no offset left to give a direction, so the normal
            // comes from the position one step earlier. A start with no offset at all falls back
            // to -dir.
            const glm::vec3 n = i == 0 ? away : previous - ClosestPoint(s, previous);
            const float nl = glm::length(n);
            hit.normal = nl > 0.0f ? n / nl : -dir;
            return hit;
        }
        // Heading away from the nearest point of a convex shape: it only gets farther.
        if (glm::dot(dir, away) >= 0.0f)
            return std::nullopt;
        previous = p;
        t += d - radius;
        // Written as a negation so that NaN also ends the cast.
        if (!(t <= maxDistance))
            return std::nullopt;
    }
    return std::nullopt;
}

bool SegmentMayTouch(const Bounds& b, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                     float by) {
    // Growing the box keeps its corners square, so true may still be a miss, while false rules out
    // contact.
    const Bounds e = b.Expanded(by);
    float lo = 0.0f, hi = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a direction near zero could give infinity or NaN. The ray stays at one
        // coordinate on this axis, so the origin alone decides.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < e.min[i] || origin[i] > e.max[i])
                return false;
            continue;
        }
        float t0 = (e.min[i] - origin[i]) / dir[i], t1 = (e.max[i] - origin[i]) / dir[i];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi)
            return false;
    }
    return true;
}

}  // namespace Platform
