// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

// The pixels of one safety circle of a radius, as the painter draws it (see SafetyCircle.h),
// relative to its centre: the disc (the filled ellipse) and the ring (its 2-pixel pen), each
// as runs of pixels along rows, from the top row down and along a row from left to right. The
// painter's rasterizer draws every circle of a radius the same at any whole-pixel centre, so one
// shape serves every circle of a scan, and a circle cut by a picture's edge is its shape cut there.
class CircleSpans {
public:
    struct Span {
        int dy;     // the row, from the centre's
        int x0, x1; // the first and last column, from the centre's
    };

    // The largest radius a shape is made for; larger circles are drawn by the painter itself.
    static constexpr int MaxRadius = 1024;

    // The shape of `radius`, 1 to MaxRadius, made once and kept while used (a few radii at a
    // time); null outside that range.
    static std::shared_ptr<const CircleSpans> of(int radius);

    int radius() const { return m_radius; }
    const std::vector<Span>& disc() const { return m_disc; }
    const std::vector<Span>& ring() const { return m_ring; }

private:
    explicit CircleSpans(int radius);

    int m_radius;
    std::vector<Span> m_disc;
    std::vector<Span> m_ring;
};
