// SPDX-License-Identifier: GPL-3.0-or-later
// The scan's speed on a map-like picture with three 16 x 16 templates and about 60 icons per
// 1920 x 1080, exact and tolerant, against the plain per-position loop, OpenCV's matchTemplate
// and the floor: one vectorised pass comparing every pixel with one constant.
// Run: build/bench/scan_bench
#include "calibration/SafetyRadius.h"
#include "CollectingReporter.h"
#include "platform/files/Bitmap.h"
#include "scan/MatchTuning.h"
#include "scan/ProbePass.h"
#include "scan/SafetyCircle.h"
#include "scan/ScanEngine.h"
#include "settings/SettingValues.h"
#include "support/MapFixture.h"
#include "support/ScanOracle.h"
#include "templates/PickLoupe.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One map per size, made once.
const MapFixture& mapOf(int width, int height) {
    // Filled on first use and kept for the whole run, so the benchmarks of one size scan the same
    // picture. References into a std::map survive later insertions, which is why callers may hold
    // the returned fixture while other sizes are added.
    static std::map<std::pair<int, int>, MapFixture> maps;
    auto it = maps.find({width, height});
    if (it == maps.end()) {
        // Keeps the icon density equal across sizes, rounded to the nearest whole icon: 819 x 545
        // gives 12.9, so 13; 960 x 540 gives 15; 3840 x 2160 gives 240.
        const int icons = int(60.0 * width * height / (1920.0 * 1080.0) + 0.5);
        it = maps.emplace(std::make_pair(width, height), makeMap(width, height, icons, 42)).first;
    }
    return it->second;
}

// A scan host without a window: no pump, hits counted, or drawn as safety circles.
class BenchHost : public ScanHost {
public:
    // The three kinds' templates are the same images from scan to scan, as the slots keep
    // them.
    BenchHost(const QImage& picture, bool drawCircles)
        : image(picture), view(picture), templates(iconTemplates()), m_draw(drawCircles) {}
    static const std::array<Bitmap, 4>& iconTemplates() {
        static const std::array<Bitmap, 4> icons{Bitmap(cacheIcon(0)), Bitmap(cacheIcon(1)),
                                                 Bitmap(cacheIcon(2)), Bitmap()};
        return icons;
    }
    QImage image; // the grab
    QImage view;  // what the circles are drawn on
    std::array<Bitmap, 4> templates;
    std::array<QImage, 4> wholeIcons;
    std::vector<Bitmap> further; // kinds 4, 5, ...: their templates, without whole icons
    int hits = 0;

    const QImage& capture() override { return image; }
    const Bitmap& slotTemplate(Slot slot) override {
        return slot.isDesignerSlot() ? templates[slotIndex(slot)]
                                     : further[size_t(slot.number() - 4)];
    }
    const QImage& slotWholeIcon(Slot slot) override {
        static const QImage none;
        return slot.isDesignerSlot() ? wholeIcons[slotIndex(slot)] : none;
    }
    bool slotSearched(Slot) override { return true; }
    void iconKinds(std::vector<Slot>& kinds) override {
        kinds.assign(IconSlots.begin(), IconSlots.end());
        for (size_t k = 0; k < further.size(); ++k)
            kinds.push_back(Slot::kind(int(k) + 4));
    }
    void columnStarted(int) override {}
    void hit(Slot, int x, int y) override {
        ++hits;
        if (m_draw)
            drawSafetyCircle(view, QPoint(x + 7, y + 7), safetyRadius(3.0), fillShade(90));
    }
    bool columnDone() override { return true; }

private:
    bool m_draw;
};

// The bounds are inclusive: a 1920 x 1080 picture gives {0, 1919, 0, 1079}.
ScanRegion wholeOf(const QImage& image) {
    return {0, image.width() - 1, 0, image.height() - 1};
}

// The library multiplies the pixel count by the iterations, divides by the measured time and
// inverts the result, which leaves seconds per pixel; the console adds the SI prefix. A 2 ms scan
// of 1920 x 1080 comes to about 0.96e-9.
void setPixelCounters(benchmark::State& state, const QImage& image) {
    state.counters["ns_per_pixel"] = benchmark::Counter(
        double(image.width()) * image.height(),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The map is fetched before the loop, so making it is not timed. A new host in each iteration
// starts the count at 0 again; building it is part of the measured time, as it is in
// BM_EngineTolerant and BM_Oracle, which keeps their ratios comparable.
void BM_Engine(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    int hits = 0;
    for (auto _ : state) {
        BenchHost host(map.picture, false);
        scanRegion(wholeOf(map.picture), ScanOptions{}, host);
        hits = host.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

// The same scan with the tolerant match at its default tolerance.
void BM_EngineTolerant(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    ScanOptions options;
    options.tolerance = DefaultTolerance;
    int hits = 0;
    for (auto _ : state) {
        BenchHost host(map.picture, false);
        scanRegion(wholeOf(map.picture), options, host);
        hits = host.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

// Kinds 4 to 12 for the scans with many kinds: the map's three designs in nine other body
// colours, none of them on the map (a user's kinds for the caches of other types, or of
// other states, that this view does not show). Made once, so they keep their cache keys.
const std::vector<Bitmap>& furtherKinds() {
    static const std::vector<Bitmap> kinds = [] {
        const QColor bodies[] = {QColor(200, 40, 30),   QColor(138, 60, 200), QColor(31, 158, 154),
                                 QColor(130, 130, 130), QColor(240, 120, 20), QColor(20, 40, 110),
                                 QColor(220, 80, 160),  QColor(120, 70, 30),  QColor(110, 130, 20)};
        std::vector<Bitmap> icons;
        for (int k = 0; k < 9; ++k) {
            QImage icon = cacheIcon(k % 3);
            const QRgb body = icon.pixel(7, 2);
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    if (icon.pixel(x, y) == body)
                        icon.setPixel(x, y, bodies[k].rgb());
            icons.emplace_back(icon);
        }
        return icons;
    }();
    return kinds;
}

// The tolerant scan of the whole 1920 x 1080 view with `kinds` (range 2) kinds searched: the
// map's three, and up to nine more that it does not show.
void BM_EngineTolerantKinds(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    ScanOptions options;
    options.tolerance = DefaultTolerance;
    const std::vector<Bitmap> further(furtherKinds().begin(),
                                      furtherKinds().begin() + (state.range(2) - 3));
    int hits = 0;
    for (auto _ : state) {
        BenchHost host(map.picture, false);
        host.further = further;
        scanRegion(wholeOf(map.picture), options, host);
        hits = host.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

// A map drawn at pixel ratio 2 (the map at half the size, scaled up smoothly), its three kinds
// taught from their first icons as the pick cuts them, with their whole icons.
struct MapAt2 {
    QImage picture;
    std::array<Bitmap, 3> picks;
    std::array<QImage, 3> wholes;
};
const MapAt2& mapAt2Of(int width, int height) {
    static std::map<std::pair<int, int>, MapAt2> maps;
    auto it = maps.find({width, height});
    if (it == maps.end()) {
        const MapFixture& half = mapOf(width / 2, height / 2);
        MapAt2 at2;
        // Smooth scaling blends neighbouring pixels, so the original icons no longer match
        // exactly; the templates have to be cut from this scaled picture instead.
        at2.picture =
            half.picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The break leaves only the inner loop, so each kind is taken from its first icon in the
        // list. A kind with no icon on the map would keep an empty pick and a null whole icon.
        for (int kind = 0; kind < 3; ++kind)
            for (const PlacedIcon& icon : half.icons)
                if (icon.kind == kind) {
                    // Positions double with the picture, and 16 more reaches the middle of an icon
                    // now 32 pixels wide: a top left of (100, 40) becomes (216, 96).
                    const QPoint pointer = icon.topLeft * 2 + QPoint(16, 16);
                    QImage pick(PickSize, PickSize, QImage::Format_RGB32);
                    // A new QImage has undefined contents, so it is filled before the square is
                    // copied in.
                    pick.fill(Qt::white);
                    copyPickSquare(pick, at2.picture, pointer);
                    at2.picks[size_t(kind)] = Bitmap(pick);
                    at2.wholes[size_t(kind)] = cutWholeIcon(at2.picture, pointer, 2);
                    break;
                }
        it = maps.emplace(std::make_pair(width, height), std::move(at2)).first;
    }
    return it->second;
}

// The scan of a map at pixel ratio 2: exact (range 2 is 0) or tolerant with the whole icons.
void BM_EngineAt2(benchmark::State& state) {
    const MapAt2& map = mapAt2Of(int(state.range(0)), int(state.range(1)));
    ScanOptions options;
    options.tolerance = state.range(2) ? DefaultTolerance : 0;
    // An icon covers twice as many pixels each way at this ratio.
    options.iconSpan = 2 * IconSide;
    options.pixelRatio = 2;
    int hits = 0;
    for (auto _ : state) {
        BenchHost host(map.picture, false);
        // Replaces the templates the constructor set, which are cut for ratio 1.
        for (size_t kind = 0; kind < 3; ++kind) {
            host.templates[kind] = map.picks[kind];
            host.wholeIcons[kind] = map.wholes[kind];
        }
        scanRegion(wholeOf(map.picture), options, host);
        hits = host.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

void BM_EngineCircles(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    int hits = 0;
    for (auto _ : state) {
        // Host construction and the copy made by detach() are left out of the time. `view` still
        // shares its pixels with the cached map, so the first circle drawn copies the whole
        // picture inside the timed part.
        state.PauseTiming();
        BenchHost host(map.picture, true);
        host.image.detach();
        state.ResumeTiming();
        scanRegion(wholeOf(map.picture), ScanOptions{}, host);
        hits = host.hits;
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

void BM_Oracle(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    int hits = 0;
    for (auto _ : state) {
        BenchHost host(map.picture, false);
        scanRegionOracle(wholeOf(map.picture), ScanOptions{}, host);
        hits = host.hits;
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

// matchTemplate with the squared difference over the same 16 x 16 templates; a score of 0
// is an exact hit.
void BM_OpenCV(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    const QImage rgb = map.picture.convertToFormat(QImage::Format_RGB888);
    // The Mat only points at the pixels of `rgb`, which must outlive it. The row stride is passed
    // because QImage pads rows to 4 bytes: 819 pixels take 2457 bytes but a row occupies 2460.
    const cv::Mat picture(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                          size_t(rgb.bytesPerLine()));
    // Owns the pixels the template Mats point at. When the vector grows, the QImage objects move
    // but their pixel buffers stay where they are, so earlier Mats remain valid.
    std::vector<QImage> cores;
    std::vector<cv::Mat> templates;
    for (int kind = 0; kind < 3; ++kind) {
        cores.push_back(cacheIcon(kind).convertToFormat(QImage::Format_RGB888));
        templates.emplace_back(16, 16, CV_8UC3, const_cast<uchar*>(cores.back().constBits()),
                               size_t(cores.back().bytesPerLine()));
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        cv::Mat score;
        for (const cv::Mat& t : templates) {
            cv::matchTemplate(picture, t, score, cv::TM_SQDIFF);
            for (int y = 0; y < score.rows; ++y) {
                // Scores are sums of squared whole numbers, so the smallest mismatch is 1; the
                // limit of 0.5 leaves room for floating-point rounding around 0.
                const float* row = score.ptr<float>(y);
                for (int x = 0; x < score.cols; ++x)
                    hits += row[x] < 0.5f;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    setPixelCounters(state, map.picture);
}

// The floor: one vectorised pass comparing every pixel with one constant, built as the
// engine's probe pass is (the same code, the same run-time choice of AVX2 or SSE2). No scan
// that looks at every position can cost less.
void BM_ProbeFloor(benchmark::State& state) {
    const MapFixture& map = mapOf(int(state.range(0)), int(state.range(1)));
    const QImage& image = map.picture;
    const auto* pixels = reinterpret_cast<const uint32_t*>(image.constBits());
    // Counts whole rows by their stride, so the picture is read as one continuous run of 32-bit
    // pixels.
    const int64_t count = int64_t(image.bytesPerLine() / 4) * image.height();
    for (auto _ : state) {
        const int64_t found = countPixelsEqual(pixels, count, 0x123456u);
        benchmark::DoNotOptimize(found);
    }
    setPixelCounters(state, image);
}

// The arguments become part of the benchmark's name, such as "BM_Engine/1920/1080", and
// RatioReporter looks results up by exactly that text. A size changed here must be changed there
// too. The shared unit lets the times be divided directly.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({819, 545})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Engine)->Apply(sizes);
BENCHMARK(BM_EngineTolerant)->Apply(sizes);
BENCHMARK(BM_EngineCircles)->Apply(sizes);
BENCHMARK(BM_EngineAt2)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineTolerantKinds)
    ->Args({1920, 1080, 3})
    ->Args({1920, 1080, 12})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Oracle)->Apply(sizes);
BENCHMARK(BM_OpenCV)->Apply(sizes);
BENCHMARK(BM_ProbeFloor)->Apply(sizes);

// Prints the console report and then how the engine compares with the others.
class RatioReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nProbe pass: %s\n", probePassInstructionSet());
        std::printf("Ratios (time of the other / time of BM_Engine; the engine / the floor):\n");
        for (const char* size : {"819/545", "1920/1080", "3840/2160"}) {
            const std::string s(size);
            const double engine = time("BM_Engine/" + s);
            if (engine <= 0)
                continue;
            std::printf("  %-10s OpenCV %8.1fx  oracle %7.1fx  engine with circles %5.2fx  "
                        "engine / floor %5.2fx (goal: at most 5x)\n",
                        size, time("BM_OpenCV/" + s) / engine, time("BM_Oracle/" + s) / engine,
                        time("BM_EngineCircles/" + s) / engine,
                        engine / time("BM_ProbeFloor/" + s));
        }
        std::printf("Tolerant match (default tolerance):\n");
        for (const char* size : {"819/545", "1920/1080", "3840/2160"}) {
            const std::string s(size);
            const double tolerant = time("BM_EngineTolerant/" + s);
            if (tolerant <= 0 || time("BM_Engine/" + s) <= 0)
                continue;
            std::printf("  %-10s tolerant / exact %5.2fx (goal: at most 3x)  OpenCV / tolerant "
                        "%7.1fx (goal: at least 20x)  CPU %6.2f ms%s\n",
                        size, tolerant / time("BM_Engine/" + s), time("BM_OpenCV/" + s) / tolerant,
                        cpuTime("BM_EngineTolerant/" + s),
                        s == "1920/1080" ? " (goal: at most 5 ms)" : "");
        }
        const double exactAt2 = time("BM_EngineAt2/1920/1080/0");
        if (exactAt2 > 0)
            std::printf("At map pixel ratio 2 with whole icons: tolerant / exact %5.2fx (goal: at "
                        "most 3x)  CPU %6.2f ms (goal: at most 5 ms)\n",
                        time("BM_EngineAt2/1920/1080/1") / exactAt2,
                        cpuTime("BM_EngineAt2/1920/1080/1"));
        const double threeKinds = time("BM_EngineTolerantKinds/1920/1080/3");
        if (threeKinds > 0)
            std::printf("Tolerant scan of 1920 x 1080 with 12 kinds: %6.2f ms (goal: at most 16.7 "
                        "ms), 12 kinds / 3 kinds %5.2fx (goal: at most 2x)\n",
                        time("BM_EngineTolerantKinds/1920/1080/12"),
                        time("BM_EngineTolerantKinds/1920/1080/12") / threeKinds);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags, such as the benchmark filter, out of argv before anything
    // runs.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
