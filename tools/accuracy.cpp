// SPDX-License-Identifier: GPL-3.0-or-later
// Scores the tolerant match on a corpus of real browser renderings of cache markers
// (scripts/accuracy/make-corpus.sh): every kind is taught once from each of several of its
// markers in turn, as the pick loupe cuts a template (and at a whole display scale of 2 or
// more, the map's pixel ratio, the whole icon), and the whole rendering is scanned.
// For every teaching:
//   recall     the markers of the kind wholly in view that got a circle;
//   precision  the circles that sit on a marker of the kind (their centre within 2 pixels of
//              the marker's), one per marker;
//   needed     the largest difference, in percent of the template's contrast, that a marker
//              of the kind needed at its best place within 2 pixels of its centre;
//   wrong      the smallest difference a place gave that lies a whole icon or more from every
//              marker of the kind;
//   whole      with a whole icon, the same two for it: the largest a marker of the kind needed
//              at its places within 2 pixels that pass for the template, and the smallest a
//              wrong place that passes for the template gave ("inf": none passed).
// Prints one table: a row per rendering (map library and display scale), a column per design
// family with the worst recall / precision of its kinds' teachings, the largest needed and
// the smallest wrong difference ("inf" needed: a marker that matches at no place near where
// its circle belongs). Where the exact match (tolerance 0) rings every marker once
// and nothing else, the tolerant match must give the very same circles ("exact" counts the
// teachings where it does not).
//
// Usage: ringwacht-accuracy [--tolerance N] [--teachers N] [--detail] [--quick]
//                           [--middle-only] [--baseline table.txt] [--together N] <folder>
// --detail names every teaching's faults (and why a missed marker did not match), --quick
// leaves the margins out, --middle-only teaches no whole icons (as a template read from a
// file). Exits with 1 when any cell is below 100 % or the exact match is not
// matched; with --baseline, when any cell is below the same cell of an earlier run's table.
// --together N teaches N kinds at once instead and scans each rendering once with all of
// them (AccuracyTogether.h).
#include "AccuracyCorpus.h"
#include "AccuracyTogether.h"
#include "calibration/PixelRatioChoice.h"
#include "platform/files/Bitmap.h"
#include "scan/ScanEngine.h"
#include "scan/WindowScore.h"
#include "settings/SettingValues.h"
#include "support/RecordingScanHost.h"
#include "templates/PickLoupe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <vector>

namespace {

struct Score {
    double recall = 1, precision = 1;
    double needed = 0;                                      // percent
    double wrong = std::numeric_limits<double>::infinity(); // percent
    double wholeNeeded = 0;                                 // the same for the whole icon
    double wholeWrong = std::numeric_limits<double>::infinity();
    int exactMismatch = 0;
    int teachings = 0;
    void worst(const Score& o) {
        recall = std::min(recall, o.recall);
        precision = std::min(precision, o.precision);
        needed = std::max(needed, o.needed);
        wrong = std::min(wrong, o.wrong);
        wholeNeeded = std::max(wholeNeeded, o.wholeNeeded);
        wholeWrong = std::min(wholeWrong, o.wholeWrong);
        exactMismatch += o.exactMismatch;
        teachings += o.teachings;
    }
};

QList<RecordingScanHost::Hit> scan(const QImage& shot, const QImage& pick, const QImage& whole,
                                   int tolerance, int ratio) {
    RecordingScanHost host;
    host.image = shot;
    host.templates = {Bitmap(pick), Bitmap(), Bitmap(), Bitmap()};
    host.wholeIcons = {whole, QImage(), QImage(), QImage()};
    host.searched = {true, false, false};
    ScanOptions options;
    options.margin = ScanMargin;
    options.tolerance = tolerance;
    options.iconSpan = IconSide * ratio;
    options.pixelRatio = ratio;
    scanRegion({0, shot.width() - 1, 0, shot.height() - 1}, options, host);
    return host.hits;
}

struct Counted {
    double recall = 1, precision = 1;
    QStringList faults;
};

// Recall and precision of `hits` for markers of `kind`; with `diagnosed`, why each marker
// missed does not match at the place the teaching puts it, and how a wrong circle's place
// matched.
Counted count(const Rendering& r, int kind, const QList<RecordingScanHost::Hit>& hits,
              QPointF taughtOffset, const PreparedTemplate* diagnosed) {
    std::vector<int> ringed(r.markers.size(), 0);
    int right = 0;
    Counted c;
    for (const auto& hit : hits) {
        // Where the circle goes on the marker it rings, as the teaching put it on the taught one.
        const QPointF centre = QPointF(hit.x + 7.5, hit.y + 7.5) - taughtOffset;
        bool on = false;
        for (size_t m = 0; m < r.markers.size() && !on; ++m)
            if (r.markers[m].kind == kind && ringed[m] == 0 &&
                QLineF(centre, r.markers[m].centre).length() <= 2.0) {
                ringed[m] = 1;
                on = true;
            }
        if (on)
            ++right;
        else
            c.faults.append(QStringLiteral("circle at %1,%2").arg(centre.x()).arg(centre.y()) +
                            (diagnosed ? QStringLiteral(" (") +
                                             verdict(*diagnosed, r.shot, hit.x, hit.y) +
                                             QStringLiteral(")")
                                       : QString()));
    }
    int wanted = 0, found = 0;
    for (size_t m = 0; m < r.markers.size(); ++m) {
        if (r.markers[m].kind != kind || !wholeInView(r, r.markers[m]))
            continue;
        ++wanted;
        if (ringed[m])
            ++found;
        else {
            QString why;
            if (diagnosed) {
                const QPointF at = r.markers[m].centre + taughtOffset - QPointF(7.5, 7.5);
                why = QStringLiteral(" (") +
                      verdict(*diagnosed, r.shot, int(std::lround(at.x())),
                              int(std::lround(at.y()))) +
                      QStringLiteral(")");
            }
            c.faults.append(QStringLiteral("no circle on %1,%2")
                                .arg(r.markers[m].centre.x())
                                .arg(r.markers[m].centre.y()) +
                            why);
        }
    }
    c.recall = wanted ? double(found) / wanted : 1;
    c.precision = hits.isEmpty() ? 1 : double(right) / double(hits.size());
    return c;
}

// The largest difference a marker of the kind needed and the smallest a wrong place gave, in
// percent of the template's contrast.
void margins(const Rendering& r, int kind, const PreparedTemplate& icon,
             const PreparedTemplate* whole, int ratio, QPointF taughtOffset, Score& score) {
    const int span = IconSide * ratio;
    const GrabView grab = GrabView::of(r.shot);
    // The whole icon's difference at (x, y) in percent; 0 without a whole icon.
    const auto wholePercent = [&](int x, int y) {
        if (!whole)
            return 0.0;
        const auto d = wholeIconDifference(*whole, ratio, grab, x, y,
                                           std::numeric_limits<std::int64_t>::max());
        return d ? 100.0 * std::sqrt(double(*d) / double(whole->contrast))
                 : std::numeric_limits<double>::infinity();
    };
    const std::int64_t cap = std::max<std::int64_t>(icon.contrast, 1) / 4; // 50 %
    const auto percent = [&](std::int64_t d) {
        return 100.0 * std::sqrt(double(d) / double(icon.contrast));
    };
    std::vector<const Marker*> ofKind;
    for (const Marker& m : r.markers)
        if (m.kind == kind)
            ofKind.push_back(&m);
    for (const Marker* m : ofKind) {
        if (!wholeInView(r, *m))
            continue;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        double bestWhole = std::numeric_limits<double>::infinity();
        const QPointF want = m->centre + taughtOffset; // where its circle goes, as taught
        for (int x = int(want.x()) - 10; x <= int(want.x()) - 5; ++x)
            for (int y = int(want.y()) - 10; y <= int(want.y()) - 5; ++y)
                if (QLineF(QPointF(x + 7.5, y + 7.5), want).length() <= 2.0)
                    if (const auto d = tolerantDifference(
                            icon, r.shot, x, y, std::numeric_limits<std::int64_t>::max())) {
                        best = std::min(best, *d);
                        if (*d <= icon.limit)
                            bestWhole = std::min(bestWhole, wholePercent(x, y));
                    }
        if (whole)
            score.wholeNeeded = std::max(score.wholeNeeded, bestWhole);
        score.needed = std::max(score.needed, best == std::numeric_limits<std::int64_t>::max()
                                                  ? std::numeric_limits<double>::infinity()
                                                  : percent(best));
    }
    for (int x = -IconSide; x < r.shot.width(); ++x)
        for (int y = -IconSide; y < r.shot.height(); ++y) {
            const auto d = tolerantDifference(icon, r.shot, x, y, cap);
            if (!d)
                continue;
            const QPointF centre(x + 7.5, y + 7.5);
            const bool far = std::all_of(ofKind.begin(), ofKind.end(), [&](const Marker* m) {
                return std::max(std::abs(m->centre.x() - centre.x()),
                                std::abs(m->centre.y() - centre.y())) >= span;
            });
            if (!far)
                continue;
            score.wrong = std::min(score.wrong, percent(*d));
            if (whole && *d <= icon.limit)
                score.wholeWrong = std::min(score.wholeWrong, wholePercent(x, y));
        }
}

QString cell(const Score& s) {
    if (s.teachings == 0)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2")
        .arg(std::floor(s.recall * 100))
        .arg(std::floor(s.precision * 100));
}

// Whether no cell of `rows` has a lower recall or precision than the same cell of the table
// in `file` (an earlier run's output); says which do.
bool atLeastBaseline(const QString& file,
                     const std::vector<std::pair<QString, std::map<QString, Score>>>& rows,
                     const QStringList& families) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream(stderr) << file << ": no baseline\n";
        return false;
    }
    QStringList header;
    std::map<QString, QStringList> cells;
    while (!in.atEnd()) {
        const QStringList words =
            QString::fromUtf8(in.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty() && words[0] == QLatin1String("rendering"))
            header = words.mid(1);
        else if (!header.isEmpty() && words.size() > header.size() - 3)
            cells[words[0]] = words.mid(1);
    }
    bool held = true;
    for (const auto& [name, row] : rows)
        for (const QString& family : families) {
            const auto now = row.find(family);
            const auto line = cells.find(name);
            const qsizetype column = header.indexOf(family);
            if (now == row.end() || now->second.teachings == 0 || line == cells.end() ||
                column < 0 || column >= line->second.size())
                continue;
            const QStringList was = line->second[column].split(QLatin1Char('/'));
            if (was.size() != 2)
                continue;
            if (std::floor(now->second.recall * 100) < was[0].toDouble() ||
                std::floor(now->second.precision * 100) < was[1].toDouble()) {
                QTextStream(stderr) << name << ' ' << family << ": " << cell(now->second)
                                    << " is below the baseline's " << line->second[column] << '\n';
                held = false;
            }
        }
    return held;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int tolerance = DefaultTolerance, teachers = 4;
    int together = 0;
    bool detail = false, quick = false, middleOnly = false;
    QString baseline;
    QString folderName;
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--tolerance") && k + 1 < args.size())
            tolerance = args[++k].toInt();
        else if (args[k] == QLatin1String("--teachers") && k + 1 < args.size())
            teachers = args[++k].toInt();
        else if (args[k] == QLatin1String("--detail"))
            detail = true;
        else if (args[k] == QLatin1String("--middle-only"))
            middleOnly = true;
        else if (args[k] == QLatin1String("--quick"))
            quick = true;
        else if (args[k] == QLatin1String("--baseline") && k + 1 < args.size())
            baseline = args[++k];
        else if (args[k] == QLatin1String("--together") && k + 1 < args.size())
            together = args[++k].toInt();
        else
            folderName = args[k];
    }
    QTextStream out(stdout);
    const QDir folder(folderName);
    QStringList pngs = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (folderName.isEmpty() || pngs.isEmpty() || together < 0) {
        QTextStream(stderr) << "usage: ringwacht-accuracy [--tolerance N] [--teachers N] "
                               "[--detail] [--quick] [--middle-only] [--baseline table.txt] "
                               "[--together N] <folder>\n";
        return 2;
    }
    if (together > 0)
        return scoreTogether(folder, pngs, {together, teachers, tolerance, detail, middleOnly},
                             out);
    QStringList families;
    std::vector<std::pair<QString, std::map<QString, Score>>> rows;
    Score total;
    int flat = 0;
    for (const QString& png : pngs) {
        Rendering r;
        if (!readRendering(folder, png, r)) {
            QTextStream(stderr) << png << ": no rendering with its markers\n";
            return 2;
        }
        const int ratio = taughtRatio(r);
        std::map<QString, Score> row;
        for (int kind = 0; kind < r.kindNames.size(); ++kind) {
            const QString family = r.families[kind];
            if (!families.contains(family))
                families.append(family);
            int taught = 0;
            for (const Marker& m : r.markers) {
                if (m.kind != kind || taught >= teachers)
                    continue;
                const std::optional<Teaching> teaching = teach(r, m, taught, ratio, middleOnly);
                if (!teaching)
                    continue;
                ++taught;
                const QPoint pointer = teaching->pointer;
                const QImage& pick = teaching->pick;
                const QImage& whole = teaching->whole;
                Score s;
                s.teachings = 1;
                if (matchedExactly(pick, whole, ScanMargin)) {
                    // One colour: matched exactly, it cannot tell where in the marker it lies.
                    ++flat;
                    continue;
                }
                const QList<RecordingScanHost::Hit> hits =
                    scan(r.shot, pick, whole, tolerance, ratio);
                const std::optional<PreparedTemplate> wholeIcon =
                    prepareWholeIcon(whole, ratio, ScanMargin, std::max(tolerance, 1));
                const std::optional<PreparedTemplate> icon =
                    wholeIcon ? middleOfWholeIcon(pick, ScanMargin, std::max(tolerance, 1))
                              : prepareTemplate(pick, ScanMargin, std::max(tolerance, 1));
                const QPointF offset = teaching->offset;
                const Counted c = count(r, kind, hits, offset, icon ? &*icon : nullptr);
                s.recall = c.recall;
                s.precision = c.precision;
                if (icon && !quick)
                    margins(r, kind, *icon, wholeIcon ? &*wholeIcon : nullptr, ratio, offset, s);
                const QList<RecordingScanHost::Hit> exact = scan(r.shot, pick, whole, 0, ratio);
                const Counted e = count(r, kind, exact, offset, nullptr);
                if (e.recall == 1 && e.precision == 1 && !(exact == hits))
                    s.exactMismatch = 1;
                if (detail && (!c.faults.isEmpty() || s.exactMismatch))
                    out << r.name << ' ' << r.kindNames[kind] << " taught at " << pointer.x() << ','
                        << pointer.y() << ": " << c.faults.join(QStringLiteral("; "))
                        << (s.exactMismatch ? " (not as exact)" : "") << '\n';
                row[family].worst(s);
                row[QString()].worst(s);
                total.worst(s);
            }
        }
        rows.emplace_back(r.name, row);
    }
    out << "tolerance " << tolerance << ", cells: worst recall / worst precision in percent\n";
    out << QStringLiteral("%1").arg(QStringLiteral("rendering"), -16);
    for (const QString& f : families)
        out << QStringLiteral("%1").arg(f, 9);
    out << "   needed    wrong  exact  whole needed/wrong\n";
    bool perfect = true;
    for (const auto& [name, row] : rows) {
        out << QStringLiteral("%1").arg(name, -16);
        for (const QString& f : families) {
            const auto it = row.find(f);
            out << QStringLiteral("%1").arg(
                it == row.end() ? QStringLiteral("-") : cell(it->second), 9);
        }
        const Score& all = row.at(QString());
        out << QStringLiteral("%1%2%3")
                   .arg(all.needed, 8, 'f', 1)
                   .arg(all.wrong, 9, 'f', 1)
                   .arg(all.exactMismatch, 7);
        if (all.wholeNeeded > 0 || std::isfinite(all.wholeWrong))
            out << QStringLiteral("%1/%2")
                       .arg(all.wholeNeeded, 14, 'f', 1)
                       .arg(all.wholeWrong, 0, 'f', 1);
        out << '\n';
        perfect = perfect && all.recall == 1 && all.precision == 1 && all.exactMismatch == 0;
    }
    out << QStringLiteral("all %1 teachings (and %5 of one flat colour, not scored): needed at "
                          "most %2 %, wrong places at least %3 %, the default %4 %\n")
               .arg(total.teachings)
               .arg(total.needed, 0, 'f', 1)
               .arg(total.wrong, 0, 'f', 1)
               .arg(DefaultTolerance)
               .arg(flat);
    if (total.wholeNeeded > 0 || std::isfinite(total.wholeWrong))
        out << QStringLiteral("whole icons: needed at most %1 %, wrong places that passed the "
                              "middle at least %2 %, matched at %3 %\n")
                   .arg(total.wholeNeeded, 0, 'f', 1)
                   .arg(total.wholeWrong, 0, 'f', 1)
                   .arg(wholeTolerance(tolerance));
    if (!baseline.isEmpty())
        return atLeastBaseline(baseline, rows, families) ? 0 : 1;
    return perfect ? 0 : 1;
}
