// SPDX-License-Identifier: GPL-3.0-or-later
// The scan engine against the plain per-position loop: fuzzed capture and template sizes and
// pixels (few colours, so matches happen), fuzzed regions, margins and modes, and hits that
// change the grab (as a recapture in a hit's message box would), exact or tolerant (with pixels
// of the capture moved a little, so that matches fall on both sides of the limits). Hits,
// columns and the final picture must agree.
#include "platform/files/Bitmap.h"
#include "support/RecordingScanHost.h"
#include "support/ScanOracle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <QPainter>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int range(int lo, int hi) { return lo + byte() % (hi - lo + 1); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

constexpr QRgb Palette[4] = {0xffffffff, 0xff000000, 0xffff0000, 0xff10a040};

QImage picture(Input& in, int width, int height) {
    if (width == 0 || height == 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 4) {
            const int bits = in.byte();
            for (int k = 0; k < 4 && x + k < width; ++k)
                image.setPixel(x + k, y, Palette[(bits >> (2 * k)) & 3]);
        }
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const int width = in.range(0, 40);
    const int height = in.range(0, 40);
    ScanOptions options;
    options.margin = in.range(-2, 8); // the engine's contract: a core square of 1 pixel or more
    const int flags = in.byte();
    options.stopAtFirst = flags & 1;
    options.zoomMode = flags & 2;
    const bool drawOnHit = flags & 4;
    const bool tolerant = flags & 64;
    if (tolerant) {
        options.tolerance = in.range(1, 100);
        options.iconSpan = in.range(0, 32);
    }
    const ScanRegion region{in.range(-20, 44), in.range(-20, 44), in.range(-20, 44),
                            in.range(-20, 44)};

    RecordingScanHost engine;
    for (int slot = 0; slot < 4; ++slot) {
        const int side = in.range(0, 18);
        engine.templates[size_t(slot)] = Bitmap(picture(in, side, in.range(0, 18)));
    }
    engine.searched = {bool(flags & 8), bool(flags & 16), bool(flags & 32)};
    engine.image = picture(in, width, height);
    // A few templates planted in the capture, so hits happen.
    for (int k = in.range(0, 3); k > 0 && !engine.image.isNull(); --k) {
        const Bitmap& icon = engine.templates[size_t(in.range(0, 3))];
        QPainter(&engine.image).drawImage(in.range(-4, width), in.range(-4, height), icon.image());
    }
    // Tolerant: some pixels moved by a little in each channel.
    for (int k = tolerant ? in.range(0, 40) : 0; k > 0 && !engine.image.isNull(); --k) {
        const QPoint at(in.range(0, width - 1), in.range(0, height - 1));
        const QColor c = engine.image.pixelColor(at);
        const auto moved = [&](int v) { return std::clamp(v + in.range(-60, 60), 0, 255); };
        engine.image.setPixelColor(at, QColor(moved(c.red()), moved(c.green()), moved(c.blue())));
    }
    const int drawX = in.range(-4, 20);
    const int drawY = in.range(-4, 20);
    const int drawColour = in.range(0, 3);
    // Tolerant at a map pixel ratio: whole icons made from the templates (some of another
    // size, which count for nothing), a few planted in the capture.
    if (tolerant) {
        options.pixelRatio = in.range(1, 3);
        for (size_t slot = 0; slot < 4; ++slot) {
            const int kind = in.range(0, 2);
            const QImage& icon = engine.templates[slot].image();
            if (kind > 0 && !icon.isNull()) {
                const int side = 16 * options.pixelRatio + (kind == 2 ? 1 : 0);
                engine.wholeIcons[slot] = icon.scaled(side, side);
            }
        }
        for (int k = in.range(0, 2); k > 0 && !engine.image.isNull(); --k) {
            const QImage& whole = engine.wholeIcons[size_t(in.range(0, 3))];
            QPainter(&engine.image).drawImage(in.range(-8, width), in.range(-8, height), whole);
        }
    }
    if (drawOnHit)
        engine.onHit = [=](RecordingScanHost& h, const RecordingScanHost::Hit& hit) {
            if (h.image.isNull())
                return;
            const QRect area = QRect(hit.x + drawX, hit.y + drawY, 5, 9) & h.image.rect();
            QPainter(&h.image).fillRect(area, QColor::fromRgb(Palette[drawColour]));
        };
    RecordingScanHost oracle = engine;

    scanRegion(region, options, engine);
    scanRegionOracle(region, options, oracle);
    if (!(engine.hits == oracle.hits) || engine.columns != oracle.columns ||
        engine.image != oracle.image) {
        if (qEnvironmentVariableIsSet("SCAN_FUZZ_EXPLAIN")) {
            fprintf(stderr,
                    "w %d h %d margin %d stop %d zoom %d draw %d tolerance %d icon span %d "
                    "ratio %d region %d..%d x %d..%d\n",
                    width, height, options.margin, options.stopAtFirst, options.zoomMode, drawOnHit,
                    options.tolerance, options.iconSpan, options.pixelRatio, region.x0, region.x1,
                    region.y0, region.y1);
            for (int s = 0; s < 4; ++s)
                fprintf(stderr, "template %d: %dx%d searched %d\n", s,
                        engine.templates[size_t(s)].width(), engine.templates[size_t(s)].height(),
                        s < 3 ? int(engine.searched[size_t(s)]) : -1);
            for (const auto& hit : engine.hits)
                fprintf(stderr, "engine hit %d (%d,%d)\n", hit.slot.number(), hit.x, hit.y);
            for (const auto& hit : oracle.hits)
                fprintf(stderr, "oracle hit %d (%d,%d)\n", hit.slot.number(), hit.x, hit.y);
            fprintf(stderr, "columns %d vs %d, image %d\n", int(engine.columns.size()),
                    int(oracle.columns.size()), int(engine.image == oracle.image));
        }
        std::abort();
    }
    return 0;
}
