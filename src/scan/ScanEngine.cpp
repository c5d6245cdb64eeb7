#include "scan/ScanEngine.h"

#include "platform/Bitmap.h"
#include "templates/SlotTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int TemplateSide = 16;

// One slot's core square, fetched once per column: the colours to compare, column by column
// as the comparison runs (columns outer, rows inner).
struct SlotCore {
    int slot = 0;
    bool active = false;
    uint32_t probe = 0;
    std::vector<uint32_t> colours;
};

// The capture as raw rows, fetched again after every pump and every hit.
struct CaptureView {
    const uint32_t* bits = nullptr;
    qsizetype stride = 0; // in pixels
    int width = 0;
    int height = 0;

    void fetch(const QImage& image) {
        bits = reinterpret_cast<const uint32_t*>(image.constBits());
        stride = image.bytesPerLine() / 4;
        width = image.width();
        height = image.height();
    }
    uint32_t at(int x, int y) const { return bits[y * stride + x] & 0x00FFFFFFu; }
};

class Scanner {
public:
    Scanner(const ScanRegion& region, const ScanOptions& options, ScanHost& host)
        : m_region(region), m_options(options), m_host(host), m_coreFirst(options.margin),
          m_coreLast(TemplateSide - options.margin) {}

    void run() {
        if (m_region.x1 < m_region.x0)
            return;
        refresh();
        for (int x = m_region.x0; x <= m_region.x1; ++x) {
            m_host.columnStarted(x);
            scanColumn(x);
            if (!m_host.columnDone())
                return;
            refresh();
        }
    }

private:
    // Templates, flags and capture as they are now.
    void refresh() {
        m_capture.fetch(m_host.capture());
        m_slotCount = 0;
        if (m_options.zoomMode) {
            loadSlot(ZoomSlot, true);
        } else {
            for (int slot = 1; slot <= 3; ++slot)
                loadSlot(slot, m_host.slotSearched(slot));
        }
    }

    void loadSlot(int slot, bool searched) {
        SlotCore& core = m_slots[size_t(m_slotCount++)];
        core.slot = slot;
        core.active = false;
        if (!searched || m_coreFirst > m_coreLast)
            return;
        const Bitmap& icon = m_host.slotTemplate(slot);
        // Every core pixel must exist in the template, or the slot matches nothing.
        if (m_coreFirst < 0 || icon.width() <= m_coreLast || icon.height() <= m_coreLast)
            return;
        const QImage& image = icon.image();
        core.colours.clear();
        for (int i = m_coreFirst; i <= m_coreLast; ++i)
            for (int j = m_coreFirst; j <= m_coreLast; ++j)
                core.colours.push_back(image.pixel(i, j) & 0x00FFFFFFu);
        core.probe = core.colours.front();
        core.active = true;
    }

    bool coreMatches(const SlotCore& core, int x, int y) const {
        const uint32_t* expected = core.colours.data();
        for (int i = m_coreFirst; i <= m_coreLast; ++i)
            for (int j = m_coreFirst; j <= m_coreLast; ++j)
                if (m_capture.at(x + i, y + j) != *expected++)
                    return false;
        return true;
    }

    // The rows of column x whose whole core square lies inside the capture; the others
    // read pixels outside it and cannot match.
    bool rowsInside(int x, int& first, int& last) const {
        if (x + m_coreFirst < 0 || x + m_coreLast >= m_capture.width)
            return false;
        first = std::max(m_region.y0, -m_coreFirst);
        last = std::min(m_region.y1, m_capture.height - 1 - m_coreLast);
        return first <= last;
    }

    void scanColumn(int x) {
        int y, last;
        if (!rowsInside(x, y, last))
            return;
        for (; y <= last; ++y) {
            uint32_t probe = m_capture.at(x + m_coreFirst, y + m_coreFirst);
            for (int s = 0; s < m_slotCount; ++s) {
                const SlotCore& core = m_slots[size_t(s)];
                if (!core.active || core.probe != probe || !coreMatches(core, x, y))
                    continue;
                m_host.hit(core.slot, x, y);
                // The hit may have drawn into the capture: read it again.
                m_capture.fetch(m_host.capture());
                if (m_options.zoomMode && m_options.stopAtFirst)
                    return; // the rest of this column
                if (m_options.stopAtFirst)
                    break; // the other slots at this position
                int unused;
                if (!rowsInside(x, unused, last) || y > last)
                    return;
                probe = m_capture.at(x + m_coreFirst, y + m_coreFirst);
            }
        }
    }

    const ScanRegion m_region;
    const ScanOptions m_options;
    ScanHost& m_host;
    const int m_coreFirst;
    const int m_coreLast;
    CaptureView m_capture;
    std::array<SlotCore, 3> m_slots;
    int m_slotCount = 0;
};

} // namespace

void scanArea(const ScanRegion& region, const ScanOptions& options, ScanHost& host) {
    Scanner(region, options, host).run();
}
