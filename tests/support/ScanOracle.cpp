#include "support/ScanOracle.h"

#include "platform/Color.h"
#include "platform/files/Bitmap.h"
#include "scan/TolerantMatch.h"
#include "templates/SlotTable.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <QList>
#include <tuple>

namespace {

struct Position {
    ScanHost& host;
    const ScanOptions& options;
    int x = 0;
    int y = 0;

    TColor capturePixel(int cx, int cy) const { return pixelColor(host.capture(), cx, cy); }
    TColor templatePixel(Slot slot, int i, int j) const {
        return host.slotTemplate(slot).pixel(i, j);
    }

    bool centerMatches(Slot slot) const {
        if (!isZoomSlot(slot) && !host.slotSearched(slot))
            return false;
        const int m = options.margin;
        const TColor t = templatePixel(slot, m, m);
        return t != InvalidColor && capturePixel(x + m, y + m) == t;
    }

    bool iconMatches(Slot slot) const {
        const int m = options.margin;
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

// The tolerant match as its contract says, pixel by pixel, with the template's core prepared
// afresh whenever the template's image changes.
struct TolerantPosition {
    ScanHost& host;
    const ScanOptions& options;
    std::map<qint64, std::optional<TolerantCore>> cores;
    struct Held {
        Slot slot;
        int x, y;
        qint64 difference;
    };
    QList<Held> held;

    const std::optional<TolerantCore>& coreOf(Slot slot) {
        const QImage& image = host.slotTemplate(slot).image();
        auto it = cores.find(image.cacheKey());
        if (it == cores.end())
            it = cores
                     .emplace(image.cacheKey(),
                              tolerantCore(image, options.margin, options.tolerance))
                     .first;
        return it->second;
    }

    // The core's difference at (x, y), or -1 where it does not match.
    qint64 difference(const TolerantCore& core, int x, int y) const {
        const int m = options.margin, side = 17 - 2 * m;
        const QImage& capture = host.capture();
        const auto at = [&](int k) {
            const int cx = x + m + k / side, cy = y + m + k % side;
            return capture.rect().contains(cx, cy) ? std::optional<QRgb>(capture.pixel(cx, cy))
                                                   : std::nullopt;
        };
        qint64 sum = 0;
        for (int k = 0; k < side * side; ++k) {
            const std::optional<QRgb> pixel = at(k);
            if (!pixel)
                return -1;
            const std::uint32_t want = core.colours[size_t(k)];
            const bool steady =
                std::find(core.steady.begin(), core.steady.end(), k) != core.steady.end();
            for (const int shift : {0, 8, 16}) {
                const int d = std::abs(int((*pixel >> shift) & 0xff) - int((want >> shift) & 0xff));
                if (steady && d > AnchorReach)
                    return -1;
                sum += d;
            }
        }
        return sum <= core.limit ? sum : -1;
    }

    void hold(Slot slot, int x, int y, qint64 d) {
        const auto sameIcon = [&](const Held& h) {
            return h.slot == slot && std::abs(h.x - x) <= HalfIcon && std::abs(h.y - y) <= HalfIcon;
        };
        for (const Held& h : held)
            if (sameIcon(h) && h.difference <= d)
                return;
        held.removeIf(sameIcon);
        held.append({slot, x, y, d});
    }

    void report(int lastColumn) {
        QList<Held> final;
        for (const Held& h : held)
            if (h.x <= lastColumn)
                final.append(h);
        held.removeIf([&](const Held& h) { return h.x <= lastColumn; });
        std::sort(final.begin(), final.end(), [](const Held& a, const Held& b) {
            return std::tie(a.x, a.y, a.slot) < std::tie(b.x, b.y, b.slot);
        });
        for (const Held& h : final)
            host.hit(h.slot, h.x, h.y);
    }
};

} // namespace

void scanRegionOracle(const ScanRegion& region, const ScanOptions& options, ScanHost& host) {
    if (region.x1 < region.x0)
        return;
    Position at{host, options};
    TolerantPosition tolerant{host, options, {}, {}};
    // A slot matched tolerantly: held back; true when it matched.
    const auto matchedTolerantly = [&](Slot slot, bool& tolerantSlot) {
        tolerantSlot = false;
        if (options.tolerance <= 0 || (!isZoomSlot(slot) && !host.slotSearched(slot)))
            return false;
        const std::optional<TolerantCore>& core = tolerant.coreOf(slot);
        if (!core)
            return false;
        tolerantSlot = true;
        const qint64 d = tolerant.difference(*core, at.x, at.y);
        if (d < 0)
            return false;
        tolerant.hold(slot, at.x, at.y, d);
        return true;
    };
    for (at.x = region.x0; at.x <= region.x1; ++at.x) {
        tolerant.report(at.x - HalfIcon - 1);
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
                    if (options.stopAtFirst)
                        break;
                }
                continue;
            }
            for (const Slot slot : IconSlots) {
                if (matchedTolerantly(slot, tolerantSlot)) {
                    if (options.stopAtFirst)
                        break;
                    continue;
                }
                if (tolerantSlot)
                    continue;
                if (at.centerMatches(slot) && at.iconMatches(slot)) {
                    host.hit(slot, at.x, at.y);
                    if (options.stopAtFirst)
                        break;
                }
            }
        }
        if (!host.columnDone()) {
            tolerant.report(std::numeric_limits<int>::max());
            return;
        }
    }
    tolerant.report(std::numeric_limits<int>::max());
}
