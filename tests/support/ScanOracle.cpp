// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScanOracle.h"

#include "platform/Color.h"
#include "platform/files/Bitmap.h"
#include "scan/CoveredMarkers.h"
#include "scan/WindowScore.h"
#include "templates/SlotTable.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <QList>
#include <QRect>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Walks a scan region column by column, top to bottom, and tells the host which slots match where.
// Position compares pixels for equality, and its hits go to the host at once. TolerantPosition
// measures a difference instead, keeps the best of neighbouring matches in `held` and hands them
// over once no later column can compete with them. Both read the host's grab and templates at each
// comparison; only prepared templates are cached, by image key. scanRegionOracle() drives both,
// and after a pass that ran to its end it adds the markers that the reported hits partly cover.
struct Position {
    ScanHost& host;
    const ScanOptions& options;
    int x = 0;
    int y = 0;

    TColor capturePixel(int cx, int cy) const { return pixelColor(host.capture(), cx, cy); }
    TColor templatePixel(Slot slot, int i, int j) const {
        return host.slotTemplate(slot).pixel(i, j);
    }

    // Gate before iconMatches(), which does not look at the searched flag itself. The zoom slot is
    // exempt from that flag. The one pixel compared is the first corner of the square
    // iconMatches() reads: with a margin of 4, template pixel (4, 4) against grab pixel (x + 4, y
    // + 4).
    bool centerMatches(Slot slot) const {
        if (!isZoomSlot(slot) && !host.slotSearched(slot))
            return false;
        const int m = options.margin;
        const TColor t = templatePixel(slot, m, m);
        // A template pixel without a valid colour never matches, whatever the grab holds there.
        return t != InvalidColor && capturePixel(x + m, y + m) == t;
    }

    bool iconMatches(Slot slot) const {
        const int m = options.margin;
        // Both ends are included: a margin of 4 compares 4..12 each way, 81 pixels.
        for (int i = m; i <= 16 - m; ++i) {
            for (int j = m; j <= 16 - m; ++j) {
                const TColor t = templatePixel(slot, i, j);
                if (t == InvalidColor || capturePixel(x + i, y + j) != t)
                    return false;
            }
        }
        return true;
    }
};

// The tolerant match as its contract says, pixel by pixel, with the template's mask and
// steady pixels taken from prepareTemplate() and every range worked out here afresh from the
// template's pixels whenever the template's image changes.
struct TolerantPosition {
    ScanHost& host;
    const ScanOptions& options;
    // `ranges` runs parallel to `icon->pixels` and is empty when there is no icon; `shrunk` stays
    // null except for a whole icon.
    struct Prepared {
        std::optional<PreparedTemplate> icon;
        std::vector<std::array<std::pair<int, int>, 3>> ranges; // per mask pixel and channel
        QImage shrunk;                                          // a whole icon's template, shrunk
    };
    // Keyed by the image's cache key and by whether a whole icon goes with it, as the same image
    // is prepared differently then. std::map keeps its entries in place as others are added;
    // matchedTolerantly() and reportCovered() hold references and pointers into it.
    std::map<std::pair<qint64, bool>, Prepared> prepared;
    struct Held {
        Slot slot;
        int x, y;
        double share; // the difference over the contrast it is measured against
    };
    // Matches not yet reported. hold() sees to it that no two of them count as the same icon.
    QList<Held> held;

    std::map<qint64, Prepared> preparedWhole;

    // A whole icon (or a window's whole square) shrunk to 16 x 16: each pixel the rounded
    // mean of its block, read pixel by pixel.
    // Blocks not wholly in `source` take `fill`'s pixel.
    static QImage shrunk(const QImage& source, int left, int top, int ratio,
                         const QImage& fill = QImage()) {
        QImage out(16, 16, QImage::Format_RGB32);
        const int n = ratio * ratio;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                // The default `fill` is a null image, so a caller whose blocks may leave `source`
                // must pass a 16 x 16 one.
                if (!source.rect().contains(
                        QRect(left + i * ratio, top + j * ratio, ratio, ratio))) {
                    out.setPixel(i, j, fill.pixel(i, j));
                    continue;
                }
                int r = 0, g = 0, b = 0;
                for (int a = 0; a < ratio; ++a)
                    for (int c = 0; c < ratio; ++c) {
                        const QRgb v = source.pixel(left + i * ratio + a, top + j * ratio + c);
                        r += qRed(v);
                        g += qGreen(v);
                        b += qBlue(v);
                    }
                // Adding half the divisor rounds to nearest: at ratio 2 a channel sum of 10 gives
                // (10 + 2) / 4 = 3, and a sum of 9 gives 2.
                out.setPixel(i, j, qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
            }
        return out;
    }

    // With a whole icon the template is prepared even when flat.
    const Prepared& preparedOf(Slot slot, bool withWhole) {
        const QImage& icon = host.slotTemplate(slot).image();
        const auto key = std::make_pair(icon.cacheKey(), withWhole);
        auto it = prepared.find(key);
        if (it != prepared.end())
            return it->second;
        return prepared
            .emplace(key, prepare(icon, prepareTemplate(icon, options.margin, options.tolerance,
                                                        IconCut::Middle, withWhole)))
            .first->second;
    }

    // The slot's whole icon prepared at the scan's pixel ratio; no icon when it has none.
    const Prepared& preparedWholeOf(Slot slot) {
        const QImage& whole = host.slotWholeIcon(slot);
        auto it = preparedWhole.find(whole.cacheKey());
        if (it != preparedWhole.end())
            return it->second;
        const int ratio = options.pixelRatio;
        Prepared p;
        // Only an icon of exactly 16 * ratio pixels a side counts, 32 x 32 at ratio 2. Otherwise
        // the entry is stored without an icon, so the refusal is cached too.
        if (ratio >= 2 && !whole.isNull() && whole.size() == QSize(16 * ratio, 16 * ratio)) {
            const QImage small = shrunk(whole, 0, 0, ratio);
            p = prepare(small,
                        prepareTemplate(small, options.margin,
                                        std::min(wholeTolerance(options.tolerance), MaxTolerance),
                                        IconCut::Whole));
            p.shrunk = small;
        }
        return preparedWhole.emplace(whole.cacheKey(), std::move(p)).first->second;
    }

    // The whole icon's difference at (x, y), or -1 where it does not match.
    qint64 wholeDifference(const Prepared& whole, int x, int y) const {
        const int ratio = options.pixelRatio;
        // The position is that of the middle 16 x 16 of the whole icon, so its corner lies 8 *
        // (ratio - 1) further left and up. At ratio 2 and x = 100 the icon spans 92..123, with
        // 100..115 in its middle.
        const int left = x - 8 * (ratio - 1), top = y - 8 * (ratio - 1);
        // Blocks beyond the grab's edge take the template's own shrunk pixels, so an icon cut off
        // by the edge can still match.
        return difference(whole, shrunk(host.capture(), left, top, ratio, whole.shrunk), 0, 0,
                          whole.icon->limit);
    }

    static Prepared prepare(const QImage& icon, std::optional<PreparedTemplate> tolerant) {
        Prepared p{std::move(tolerant), {}, {}};
        for (size_t k = 0; p.icon && k < p.icon->pixels.size(); ++k) {
            const int i = p.icon->pixels[k].i, j = p.icon->pixels[k].j;
            const bool fringe = p.icon->pixels[k].role == PixelRole::Fringe;
            std::array<std::pair<int, int>, 3> range{};
            for (int c = 0; c < 3; ++c) {
                // Channels are taken by shifting the QRgb: c = 0 is blue, 1 green, 2 red.
                // difference() reads the ranges in the same order.
                const int own = int((icon.pixel(i, j) >> (8 * c)) & 0xff);
                int lowest = own, highest = own;
                for (int di = -1; di <= 1; ++di)
                    for (int dj = -1; dj <= 1; ++dj)
                        if (icon.rect().contains(i + di, j + dj)) {
                            const int v = int((icon.pixel(i + di, j + dj) >> (8 * c)) & 0xff);
                            lowest = std::min(lowest, v);
                            highest = std::max(highest, v);
                        }
                // A fringe pixel may be as bright as it likes: its upper end starts from 255, and
                // its lower end from LightChannel if that is darker than the neighbours.
                if (fringe) {
                    lowest = std::min({lowest, own, LightChannel});
                    highest = 255;
                }
                // The range reaches halfway from the pixel's own value to its darkest and lightest
                // neighbour. Own 100 among 60..200 gives 80..150; a flat neighbourhood gives the
                // own value alone.
                range[size_t(c)] = {own - (own - lowest) / 2, own + (highest - own) / 2};
            }
            p.ranges.push_back(range);
        }
        return p;
    }

    // The square's difference at (x, y) of `capture`, or -1 where it does not match.
    static qint64 difference(const Prepared& p, const QImage& capture, int x, int y, qint64 limit) {
        // `p.icon` must be set; callers check it first. The result is a sum of squares, so 0 is a
        // perfect match and -1 cannot be mistaken for a difference.
        const PreparedTemplate& icon = *p.icon;
        if (!capture.rect().contains(QRect(QPoint(x + icon.left, y + icon.top),
                                           QPoint(x + icon.right, y + icon.bottom))))
            return -1; // the square leaves the grab
        const auto pixelAt = [&](size_t k) {
            return capture.pixel(x + icon.pixels[k].i, y + icon.pixels[k].j);
        };
        // The steady pixels are a gate: a single channel more than AnchorReach off rejects the
        // position, however small the whole difference would be.
        for (const int k : icon.steady) {
            const QRgb pixel = pixelAt(size_t(k));
            const std::uint32_t want = icon.pixels[size_t(k)].colour;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int((pixel >> (8 * c)) & 0xff) - int((want >> (8 * c)) & 0xff)) >
                    AnchorReach)
                    return -1;
        }
        qint64 sum = 0;
        qint64 far = 0;                // what the pixels far outside their range weigh besides
        int farPixels = 0;             // and how many they are
        std::array<qint64, 3> shift{}; // the icon pixels' signed difference per channel
        for (size_t k = 0; k < icon.pixels.size(); ++k) {
            const QRgb pixel = pixelAt(k);
            // The differences keep their sign, so noise cancels out while a tint over the whole
            // icon adds up.
            if (icon.pixels[k].role == PixelRole::Icon) {
                const QRgb want = icon.pixels[k].colour;
                shift[0] += qRed(pixel) - qRed(want);
                shift[1] += qGreen(pixel) - qGreen(want);
                shift[2] += qBlue(pixel) - qBlue(want);
            }
            qint64 outside = 0;
            for (int c = 0; c < 3; ++c) {
                const int value = int((pixel >> (8 * c)) & 0xff);
                const auto [low, high] = p.ranges[k][size_t(c)];
                // With a range of 80..150, a value of 160 or 70 is 10 outside and 100 is 0
                // outside. The three channels are added.
                outside += value < low ? low - value : value > high ? value - high : 0;
            }
            qint64 excess = outside;
            if (icon.pixels[k].role == PixelRole::Light) {
                const int lightness =
                    (30 * qRed(pixel) + 59 * qGreen(pixel) + 11 * qBlue(pixel)) / 100;
                // The cap covers only the distance outside the range. The penalty for a pixel
                // darker than LightFloor comes on top, so a dark pixel where light is expected
                // still weighs heavily.
                excess = std::min<qint64>(outside, LightCap) +
                         (lightness < LightFloor ? 3 * (LightFloor - lightness) : 0);
            }
            // Squaring makes one large miss cost more than several small ones: one pixel 30 off
            // adds 900, three pixels 10 off add 300.
            sum += excess * excess;
            if (excess > StrokeKnee) {
                far += qint64(StrokeWeight) * (excess - StrokeKnee) * (excess - StrokeKnee);
                ++farPixels;
            }
            // `far` counts only from StrokePixels far pixels on. That number never falls, so a
            // total above the limit here stays above it.
            if (sum + (farPixels >= StrokePixels ? far : 0) > limit)
                return -1; // the rest can only add to it
        }
        if (farPixels >= StrokePixels)
            sum += far;
        // Tests the mean shift per icon pixel without dividing: ten pixels each 3 too red total
        // 30, a mean of 3.
        for (const qint64 total : shift)
            if (std::abs(total) > qint64(ColourShift) * icon.iconPixels)
                return -1;
        return sum <= limit ? sum : -1;
    }

    // Of the tolerant matches of one icon (one kind's within the icon's span, different kinds'
    // within half of it), the best one is the hit.
    void hold(Slot slot, int x, int y, double share) {
        const auto sameIcon = [&](const Held& h) {
            // With a span of 16, matches of one kind compete when less than 16 apart both ways,
            // those of different kinds when less than 8 apart.
            const int reach = h.slot == slot ? options.iconSpan : (options.iconSpan + 1) / 2;
            return std::abs(h.x - x) < reach && std::abs(h.y - y) < reach;
        };
        // On an equal share the earlier match stays. Past this loop every competing match is worse
        // than the new one, so all of them can go.
        for (const Held& h : held)
            if (sameIcon(h) && h.share <= share)
                return;
        held.removeIf(sameIcon);
        held.append({slot, x, y, share});
    }

    // Hands over the matches up to `lastColumn` by column, row and slot, since `held` is in the
    // order of hold().
    void report(int lastColumn) {
        QList<Held> final;
        for (const Held& h : held)
            if (h.x <= lastColumn)
                final.append(h);
        held.removeIf([&](const Held& h) { return h.x <= lastColumn; });
        std::sort(final.begin(), final.end(), [](const Held& a, const Held& b) {
            return std::tie(a.x, a.y, a.slot) < std::tie(b.x, b.y, b.slot);
        });
        for (const Held& h : final) {
            host.hit(h.slot, h.x, h.y);
            reported.append(h);
        }
    }
    // All tolerant hits given to the host so far; reportCovered() takes its covers from here.
    QList<Held> reported;

    // The markers the tolerant hits partly cover, as the scan judges them once it is done.
    void reportCovered(const ScanRegion& region) {
        if (reported.isEmpty() || options.zoomMode || options.stopAtFirst)
            return;
        std::vector<Cover> covers;
        std::vector<CoveredKind> kinds;
        std::vector<Slot> searchedKinds;
        host.iconKinds(searchedKinds);
        for (const Slot slot : searchedKinds) {
            if (!host.slotSearched(slot))
                continue;
            const bool withWhole = preparedWholeOf(slot).icon.has_value();
            const Prepared& p = preparedOf(slot, withWhole);
            if (!p.icon)
                continue;
            // Every reported hit can cover a marker, but only kinds without a whole icon are
            // looked for underneath.
            for (const Held& h : reported)
                if (h.slot == slot)
                    covers.push_back({&*p.icon, h.x, h.y});
            if (!withWhole)
                kinds.push_back({slot, &*p.icon});
        }
        for (const HeldMatch& match : findCoveredMarkers(
                 covers, kinds, GrabView::of(host.capture()), region, options.iconSpan))
            host.hit(match.slot, match.x, match.y);
    }
};

} // namespace

void scanRegionOracle(const ScanRegion& region, const ScanOptions& options, ScanHost& host) {
    // An empty region ends here, before the host is called at all.
    if (region.x1 < region.x0)
        return;
    Position at{host, options};
    TolerantPosition tolerant{host, options, {}, {}, {}, {}};
    // A slot matched tolerantly: held back; true when it matched.
    const auto matchedTolerantly = [&](Slot slot, bool& tolerantSlot) {
        // Tells the caller that the tolerant rule has judged this slot, matched or not. It stays
        // false without a tolerance or a prepared template, and the exact comparison then decides.
        tolerantSlot = false;
        if (options.tolerance <= 0 || (!isZoomSlot(slot) && !host.slotSearched(slot)))
            return false;
        const TolerantPosition::Prepared& whole = tolerant.preparedWholeOf(slot);
        const TolerantPosition::Prepared& prepared =
            tolerant.preparedOf(slot, whole.icon.has_value());
        if (!prepared.icon)
            return false;
        tolerantSlot = true;
        // A core square equal to the template's may differ twice as much.
        const qint64 limit =
            at.iconMatches(slot) ? EqualCoreLimit * prepared.icon->limit : prepared.icon->limit;
        qint64 d = TolerantPosition::difference(prepared, host.capture(), at.x, at.y, limit);
        if (d < 0)
            return false;
        qint64 contrast = prepared.icon->contrast;
        if (whole.icon) {
            // The whole icon must match as well, within its own limit; both differences and both
            // contrasts are then added.
            const qint64 w = tolerant.wholeDifference(whole, at.x, at.y);
            if (w < 0)
                return false;
            d += w;
            contrast += whole.icon->contrast;
        }
        // Dividing by contrast makes different icons comparable: 300 over 1200 (0.25) beats 200
        // over 400 (0.5). The floor of 1 avoids dividing by zero for a flat template.
        tolerant.hold(slot, at.x, at.y, double(d) / double(std::max<qint64>(1, contrast)));
        return true;
    };
    for (at.x = region.x0; at.x <= region.x1; ++at.x) {
        // With a span of 16, column 116 releases matches up to column 100: anything found from
        // here on is at least 16 columns away and cannot replace them.
        tolerant.report(at.x - options.iconSpan);
        host.columnStarted(at.x);
        for (at.y = region.y0; at.y <= region.y1; ++at.y) {
            bool tolerantSlot = false;
            if (options.zoomMode && matchedTolerantly(Slot::Zoom, tolerantSlot))
                continue;
            if (tolerantSlot)
                continue;
            if (options.zoomMode) {
                if (at.centerMatches(Slot::Zoom) && at.iconMatches(Slot::Zoom)) {
                    host.hit(Slot::Zoom, at.x, at.y);
                    // Leaves the rows of this column only; columnDone() decides whether another
                    // column follows.
                    if (options.stopAtFirst)
                        break;
                }
                continue;
            }
            // Asked again at each position, so a change in the host's kinds counts from the next
            // position on.
            std::vector<Slot> kinds;
            host.iconKinds(kinds);
            for (const Slot slot : kinds) {
                if (matchedTolerantly(slot, tolerantSlot)) {
                    if (options.stopAtFirst)
                        break;
                    continue;
                }
                // A slot that failed the tolerant rule gets no second chance by equality.
                if (tolerantSlot)
                    continue;
                if (at.centerMatches(slot) && at.iconMatches(slot)) {
                    host.hit(slot, at.x, at.y);
                    if (options.stopAtFirst)
                        break;
                }
            }
        }
        // When the host ends the scan early, the held matches are still reported, but covered
        // markers are not looked for.
        if (!host.columnDone()) {
            tolerant.report(std::numeric_limits<int>::max());
            return;
        }
    }
    // Matches of the last columns are still held here. They must be reported before
    // reportCovered(), which reads `reported`.
    tolerant.report(std::numeric_limits<int>::max());
    tolerant.reportCovered(region);
}
