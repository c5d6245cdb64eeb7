// SPDX-License-Identifier: GPL-3.0-or-later
// The free ground on a 1920 x 1080 view with 60 circles: the most room found (an exact
// distance on every spot whose circle fits), alone and with the free ground's tint, against
// OpenCV's exact distance transform over the same view (a seed bitmap, DIST_L2 with the
// precise mask), and the pointer's readout. Then the map's motion between two live pictures
// of a 1000 x 700 view with some 340 icons, as the own points are carried: a pan, and a zoom
// in by 2 (about 70 icons left in the view).
#include "CollectingReporter.h"
#include "scan/FreeGround.h"
#include "scan/MapMotion.h"

#include <algorithm>
#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <QRandomGenerator>

namespace {

constexpr int Width = 1920, Height = 1080;
constexpr double Radius = 54; // 161 m at 3 m a pixel

std::vector<QPoint> centres() {
    QRandomGenerator random(11);
    std::vector<QPoint> points;
    for (int i = 0; i < 60; ++i)
        points.emplace_back(random.bounded(Width), random.bounded(Height));
    return points;
}

void BM_MostRoom(benchmark::State& state) {
    const std::vector<QPoint> points = centres();
    const QRect inner = innerArea(QRect(0, 0, Width, Height), Radius);
    for (auto _ : state) {
        const std::optional<MostRoom> room = mostRoom(inner, points, Radius);
        benchmark::DoNotOptimize(room);
    }
}

void BM_MostRoomAndTint(benchmark::State& state) {
    const std::vector<QPoint> points = centres();
    const QRect inner = innerArea(QRect(0, 0, Width, Height), Radius);
    QImage tint;
    for (auto _ : state) {
        const std::optional<MostRoom> room =
            mostRoom(inner, points, Radius, &tint, qRgba(0, 170, 70, 56));
        benchmark::DoNotOptimize(room);
    }
}

void BM_OpenCvDistanceTransform(benchmark::State& state) {
    cv::Mat seeds(Height, Width, CV_8U, cv::Scalar(255));
    for (const QPoint& p : centres())
        seeds.at<unsigned char>(p.y(), p.x()) = 0;
    cv::Mat distances;
    for (auto _ : state) {
        cv::distanceTransform(seeds, distances, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F);
        double most = 0;
        cv::minMaxLoc(distances, nullptr, &most);
        benchmark::DoNotOptimize(most);
    }
}

void BM_PointerReadout(benchmark::State& state) {
    const std::vector<QPoint> points = centres();
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % Width;
        const QString text =
            spotText(readSpot(QPoint(x, 500), points, QRect(0, 0, Width, Height), 3.0, 161));
        benchmark::DoNotOptimize(text);
    }
}

// Map markers on whole pixels around a 1000 x 700 view, at least 22 apart, one per 2000
// pixels; those whose centre `motion` brings into it.
QList<QPoint> markersSeen(const MapMotion& motion) {
    quint32 state = 5;
    const auto random = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state) / 4294967296.0;
    };
    const QRect over(-1500, -1000, 4000, 2700);
    QList<QPoint> placed;
    const int wanted = over.width() * over.height() / 2000;
    for (int attempt = 0; attempt < wanted * 30 && placed.size() < wanted; ++attempt) {
        const QPoint at(over.left() + int(random() * over.width()),
                        over.top() + int(random() * over.height()));
        if (std::all_of(placed.begin(), placed.end(), [&](const QPoint& other) {
                return std::max(std::abs(other.x() - at.x()), std::abs(other.y() - at.y())) >= 22;
            }))
            placed.append(at);
    }
    QList<QPoint> seen;
    for (const QPoint& at : placed) {
        const QPoint centre = motion.carried(QPointF(at)).toPoint();
        if (QRect(7, 7, 985, 685).contains(centre))
            seen.append(centre);
    }
    return seen;
}

void mapMotion(benchmark::State& state, const MapMotion& motion) {
    const QRect area(7, 7, 985, 685);
    const QList<QPoint> before = markersSeen(MapMotion());
    const QList<QPoint> after = markersSeen(motion);
    for (auto _ : state) {
        const std::optional<MapMotion> told = estimateMapMotion(before, area, after, area);
        benchmark::DoNotOptimize(told);
    }
}

void BM_MapMotionPan(benchmark::State& state) {
    MapMotion pan;
    pan.shift = QPointF(37, -21);
    mapMotion(state, pan);
}

void BM_MapMotionZoom(benchmark::State& state) {
    MapMotion zoom;
    zoom.scale = 2;
    zoom.shift = QPointF(-400, -300);
    mapMotion(state, zoom);
}

BENCHMARK(BM_MostRoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MostRoomAndTint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvDistanceTransform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PointerReadout)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MapMotionPan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapMotionZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

class GoalReporter : public CollectingReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double room = time("BM_MostRoom/real_time");
        const double peer = time("BM_OpenCvDistanceTransform/real_time");
        if (room > 0 && peer > 0)
            std::printf("\nThe most room on a 1920 x 1080 view with 60 circles in %.3f ms "
                        "(goal: at most 5 ms), %.3fx OpenCV's exact distance transform of "
                        "the same view\n",
                        room, room / peer);
        const double tinted = time("BM_MostRoomAndTint/real_time");
        if (tinted > 0)
            std::printf("With the free ground tinted in the same pass: %.2f ms (goal: at most "
                        "5 ms)\n",
                        tinted);
        const double readout = time("BM_PointerReadout/real_time");
        if (readout > 0)
            std::printf("The readout at the pointer in %.2f us: no scan\n", readout);
        const double pan = time("BM_MapMotionPan/real_time");
        const double zoom = time("BM_MapMotionZoom/real_time");
        if (pan > 0 && zoom > 0)
            std::printf("The map's motion between two live pictures of some 340 icons: %.2f ms "
                        "for a pan, %.2f ms for a zoom by 2\n",
                        pan, zoom);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
