// SPDX-License-Identifier: GPL-3.0-or-later
// The free ground on a 1920 x 1080 view with 60 circles: the most room found (an exact
// distance on every spot whose circle fits), alone and with the free ground's tint, against
// OpenCV's exact distance transform over the same view (a seed bitmap, DIST_L2 with the
// precise mask), and the pointer's readout.
#include "CollectingReporter.h"
#include "scan/FreeGround.h"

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

BENCHMARK(BM_MostRoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MostRoomAndTint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvDistanceTransform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PointerReadout)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
