#include "support/ScanOracle.h"

#include "platform/Color.h"
#include "platform/files/Bitmap.h"
#include "templates/SlotTable.h"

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

} // namespace

void scanRegionOracle(const ScanRegion& region, const ScanOptions& options, ScanHost& host) {
    if (region.x1 < region.x0)
        return;
    Position at{host, options};
    for (at.x = region.x0; at.x <= region.x1; ++at.x) {
        host.columnStarted(at.x);
        for (at.y = region.y0; at.y <= region.y1; ++at.y) {
            if (options.zoomMode) {
                if (at.centerMatches(Slot::Zoom) && at.iconMatches(Slot::Zoom)) {
                    host.hit(Slot::Zoom, at.x, at.y);
                    if (options.stopAtFirst)
                        break;
                }
                continue;
            }
            for (const Slot slot : IconSlots) {
                if (at.centerMatches(slot) && at.iconMatches(slot)) {
                    host.hit(slot, at.x, at.y);
                    if (options.stopAtFirst)
                        break;
                }
            }
        }
        if (!host.columnDone())
            return;
    }
}
