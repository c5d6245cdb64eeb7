// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/TemplateRoles.h"

#include "scan/PixelColour.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int Side = TemplateSide;
// The middle block, always the icon's, and the point the user picked at its centre.
constexpr int MiddleFirst = 4;
constexpr int MiddleLast = 10;
constexpr int PointedFirst = 5;
constexpr int PointedLast = 9;
constexpr std::pair<int, int> Steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

using Cells = std::vector<std::pair<int, int>>;

bool hasCore(const QImage& icon, int margin) {
    const int first = margin, last = Side - margin;
    return first >= 0 && first <= last && icon.width() > last && icon.height() > last;
}

// The side of the square the template was cut as: 15 when its last column and row are white
// (the loupe's pick), else 16.
int squareSide(const QImage& icon) {
    for (int k = 0; k < Side; ++k)
        if (templatePixel(icon, Side - 1, k) != White || templatePixel(icon, k, Side - 1) != White)
            return Side;
    return Side - 1;
}

bool inMiddle(int i, int j) {
    return i >= MiddleFirst && i <= MiddleLast && j >= MiddleFirst && j <= MiddleLast;
}

bool nearAny(std::uint32_t colour, const std::vector<std::uint32_t>& colours) {
    return std::any_of(colours.begin(), colours.end(), [&](std::uint32_t other) {
        return colourDistance(colour, other) <= MaskDistance;
    });
}

// The roles of one template's square, worked out step by step.
class RoleMap {
public:
    RoleMap(const QImage& icon, IconCut cut)
        : m_icon(icon),
          // A whole icon is shrunk from a full square; only the loupe's pick leaves a white rim.
          m_side(std::min(
              {cut == IconCut::Whole ? Side : squareSide(icon), icon.width(), icon.height()})),
          m_roles(size_t(Side) * Side, PixelRole::None) {
        for (int i = PointedFirst; i <= PointedLast; ++i)
            for (int j = PointedFirst; j <= PointedLast; ++j)
                m_pointed.push_back(templatePixel(icon, i, j));
        for (int i = 0; i < m_side; ++i)
            for (int j = 0; j < m_side; ++j)
                at(i, j) = PixelRole::Icon;
    }

    // The map's ground, water and parks are pale. A strong light colour unlike where the user
    // pointed may be a road, unless it surrounds that point: the fill of an icon larger than
    // the square. A whole square holds all of its icon, so there it is the map's.
    void spreadLightGround(IconCut cut) {
        spread(PixelRole::Light, true, [&](int i, int j) {
            const std::uint32_t c = templatePixel(m_icon, i, j);
            return !inMiddle(i, j) && mapLike(c) && pale(c);
        });
        const Cells strong = spread(PixelRole::Light, true, [&](int i, int j) {
            const std::uint32_t c = templatePixel(m_icon, i, j);
            return !inMiddle(i, j) && mapLike(c) && !pale(c) && !nearAny(c, m_pointed);
        });
        if (cut == IconCut::Middle && surroundsPointed(strong))
            giveBack(strong);
    }

    // A dark grey unlike where the user pointed, cut by the square's edge, is the map's ink:
    // the letters of a street's label, a building's outline; unless it surrounds that point:
    // the icon's outline.
    void spreadMapInk() {
        const Cells ink = spread(PixelRole::Ink, false, [&](int i, int j) {
            const std::uint32_t c = templatePixel(m_icon, i, j);
            return !inMiddle(i, j) && !mapLike(c) && pale(c) && !nearAny(c, m_pointed);
        });
        if (surroundsPointed(ink))
            giveBack(ink);
    }

    // A whole square's edge is the map just around the icon, where a label or another icon
    // may reach in: it is not compared.
    void dropEdge() {
        for (int i = 0; i < m_side; ++i)
            for (int j = 0; j < m_side; ++j)
                if (onEdge(i, j))
                    at(i, j) = PixelRole::None;
    }

    // The square's edge is where a resampled icon's blends change the most, and the icon's
    // pixels beside the light ground may be blends with it.
    void markFringe() {
        for (int i = 0; i < m_side; ++i)
            for (int j = 0; j < m_side; ++j)
                if (onEdge(i, j) && at(i, j) == PixelRole::Icon)
                    at(i, j) = PixelRole::Fringe;
        for (int i = 0; i < m_side; ++i)
            for (int j = 0; j < m_side; ++j)
                if (at(i, j) == PixelRole::Icon && besideLight(i, j))
                    at(i, j) = PixelRole::Fringe;
    }

    std::vector<PixelRole> roles() const { return m_roles; }

private:
    PixelRole& at(int i, int j) { return m_roles[roleIndex(i, j)]; }
    PixelRole at(int i, int j) const { return m_roles[roleIndex(i, j)]; }
    bool inSquare(int i, int j) const { return i >= 0 && j >= 0 && i < m_side && j < m_side; }
    bool onEdge(int i, int j) const {
        return inSquare(i, j) && (i == 0 || j == 0 || i == m_side - 1 || j == m_side - 1);
    }

    // Whether one of the eight neighbours of (i, j) is light ground.
    bool besideLight(int i, int j) const {
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                if (inSquare(i + di, j + dj) && at(i + di, j + dj) == PixelRole::Light)
                    return true;
        return false;
    }

    // Whether an edge pixel's neighbour along the edge is taken too.
    template <typename Takes> bool edgeNeighbourTaken(int i, int j, const Takes& takes) const {
        for (const auto& [di, dj] : Steps)
            if (onEdge(i + di, j + dj) && takes(i + di, j + dj))
                return true;
        return false;
    }

    // Spreads `ground` (a role) from the edge pixels that `takes` takes through the pixels it
    // takes whose colour is near a seed's; returns what it spread over. With `wide`, a seed
    // needs a neighbour along the edge that is taken too: a single light pixel in a dark edge
    // is a blend at the icon's border, not the map.
    template <typename Takes> Cells spread(PixelRole ground, bool wide, const Takes& takes) {
        Cells todo, reached;
        std::vector<std::uint32_t> seeds;
        for (int i = 0; i < m_side; ++i)
            for (int j = 0; j < m_side; ++j)
                if (onEdge(i, j) && at(i, j) == PixelRole::Icon && takes(i, j) &&
                    (!wide || edgeNeighbourTaken(i, j, takes))) {
                    at(i, j) = ground;
                    seeds.push_back(templatePixel(m_icon, i, j));
                    todo.emplace_back(i, j);
                }
        while (!todo.empty()) {
            const auto [i, j] = todo.back();
            todo.pop_back();
            reached.emplace_back(i, j);
            for (const auto& [di, dj] : Steps) {
                const int a = i + di, b = j + dj;
                if (!inSquare(a, b) || at(a, b) != PixelRole::Icon || !takes(a, b) ||
                    !nearAny(templatePixel(m_icon, a, b), seeds))
                    continue;
                at(a, b) = ground;
                todo.emplace_back(a, b);
            }
        }
        return reached;
    }

    // Whether `found` lies on all four sides of the point the user picked, straight up, down,
    // left and right: then it surrounds that point, and is the icon's.
    bool surroundsPointed(const Cells& found) const {
        constexpr int Centre = (PointedFirst + PointedLast) / 2;
        std::vector<bool> isFound(size_t(Side) * Side, false);
        for (const auto& [i, j] : found)
            isFound[roleIndex(i, j)] = true;
        for (const auto& [di, dj] : Steps) {
            bool met = false;
            for (int i = Centre, j = Centre; inSquare(i, j); i += di, j += dj)
                met = met || isFound[roleIndex(i, j)];
            if (!met)
                return false;
        }
        return true;
    }

    void giveBack(const Cells& found) {
        for (const auto& [i, j] : found)
            at(i, j) = PixelRole::Icon;
    }

    const QImage& m_icon;
    const int m_side;
    std::vector<std::uint32_t> m_pointed; // the colours right where the user pointed
    std::vector<PixelRole> m_roles;
};

} // namespace

std::uint32_t templatePixel(const QImage& icon, int i, int j) {
    return i < icon.width() && j < icon.height() ? icon.pixel(i, j) & ColourMask : White;
}

std::optional<std::vector<PixelRole>> pixelRoles(const QImage& icon, int margin, IconCut cut) {
    if (!hasCore(icon, margin))
        return std::nullopt;
    RoleMap map(icon, cut);
    map.spreadLightGround(cut);
    map.spreadMapInk();
    if (cut == IconCut::Whole)
        map.dropEdge();
    map.markFringe();
    return map.roles();
}
