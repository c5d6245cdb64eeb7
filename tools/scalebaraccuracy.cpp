// SPDX-License-Identifier: GPL-3.0-or-later
// Scores the scale bar reading on a corpus of real browser renderings of map views
// (scripts/scalebar/make-corpus.sh): each rendering is read as the program reads a grab (its
// scale bar boxes found, their labels read with the build's text engine, the reading chosen)
// and the reading is held against what the page drew (truth.txt). A reading is
//   right  its label is one of the bar's labels and its metres per device pixel lie within
//          1 % of that label over its drawn width;
//   wrong  else: a label the page did not draw (a misread value or unit), or a length off by
//          more than 1 %;
// and a rendering with no reading is not read. Prints a table, a row per map library, ground
// and device scale: renderings, right, wrong, not read, the share read right and the worst
// error of any reading in percent (of a wrong label: against the longest bar); and a total.
//
// Usage: ringwacht-scalebar-accuracy [--detail] <folder>
// --detail prints every rendering first: the bars drawn, the boxes found with the text read
// off each, the reading and its verdict. Exits with 1 when the folder holds no corpus or the
// text engine cannot work; the figures themselves never fail it (a measurement).
#include "calibration/ScaleBarFinder.h"
#include "calibration/ScaleBarReading.h"
#include "calibration/TextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QTextStream>

namespace {

// One bar as the page drew it: its label and its width in CSS pixels.
struct DrawnBar {
    QString text;
    ScaleLabel label;
    double width = 0;
};

// One line of truth.txt.
struct Rendering {
    QString file;
    QString library;
    QString ground;
    double scale = 1;
    double metersPerCssPixel = 0; // the longest bar's
    QList<DrawnBar> bars;
};

// The folder's truth.txt: "file library ground scale lat zoom m/px label=width;label=width".
QList<Rendering> readTruth(const QDir& folder) {
    QList<Rendering> renderings;
    QFile file(folder.filePath(QStringLiteral("truth.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return renderings;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() < 8)
            continue;
        Rendering rendering{
            fields[0], fields[1], fields[2], fields[3].toDouble(), fields[6].toDouble(), {}};
        const QString bars = fields.mid(7).join(u' ');
        for (const QString& bar : bars.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype at = bar.lastIndexOf(u'=');
            const QString text = bar.left(at).simplified();
            const std::optional<ScaleLabel> label = parseScaleLabel(text);
            if (at > 0 && label)
                rendering.bars.append({text, *label, bar.mid(at + 1).toDouble()});
        }
        renderings.append(rendering);
    }
    return renderings;
}

enum class Verdict { Right, Wrong, NotRead };

struct Score {
    Verdict verdict = Verdict::NotRead;
    double error = 0; // relative, of a reading
    QString why;      // of a wrong reading
};

// The reading held against the bars drawn: the bar with the reading's label, else the
// longest (a label the page did not draw is wrong whatever its length).
Score score(const Rendering& rendering, const std::optional<ScaleReading>& reading) {
    Score result;
    if (!reading)
        return result;
    const auto sameLabel = [&](const DrawnBar& bar) {
        return bar.label.unit == reading->label.unit &&
               std::abs(bar.label.value - reading->label.value) <= 1e-6 * bar.label.value;
    };
    const auto drawn = std::find_if(rendering.bars.begin(), rendering.bars.end(), sameLabel);
    const double truth = drawn != rendering.bars.end()
                             ? drawn->label.meters / (drawn->width * rendering.scale)
                             : rendering.metersPerCssPixel / rendering.scale;
    result.error = truth > 0 ? std::abs(reading->metersPerPixel() - truth) / truth : 1;
    if (drawn == rendering.bars.end()) {
        result.verdict = Verdict::Wrong;
        result.why = QStringLiteral("label not drawn");
    } else if (result.error > 0.01) {
        result.verdict = Verdict::Wrong;
        result.why = QStringLiteral("length off");
    } else {
        result.verdict = Verdict::Right;
    }
    return result;
}

// One row of the table.
struct Tally {
    QString library;
    QString ground;
    double scale = 1;
    int renderings = 0;
    int right = 0;
    int wrong = 0;
    int notRead = 0;
    double worst = -1; // no reading yet

    void add(const Score& score) {
        ++renderings;
        if (score.verdict == Verdict::NotRead) {
            ++notRead;
            return;
        }
        ++(score.verdict == Verdict::Right ? right : wrong);
        worst = std::max(worst, score.error);
    }
};

void printRow(const char* name, const char* ground, const char* scale, const Tally& tally) {
    char worst[32] = "-";
    if (tally.worst >= 0)
        std::snprintf(worst, sizeof worst, "%.2f %%", 100 * tally.worst);
    std::printf("%-15s %-10s %5s %6d %6d %6d %6d %6.0f %% %10s\n", name, ground, scale,
                tally.renderings, tally.right, tally.wrong, tally.notRead,
                tally.renderings ? 100.0 * tally.right / tally.renderings : 0.0, worst);
}

const char* formName(ScaleBarBox::Form form) {
    return form == ScaleBarBox::Form::Line         ? "line"
           : form == ScaleBarBox::Form::ContentBox ? "content box"
           : form == ScaleBarBox::Form::Steps      ? "steps"
                                                   : "box";
}

// The bars drawn, the boxes found and what was read, for --detail.
void printDetail(const Rendering& rendering, const QImage& picture, TextReader& reader,
                 const std::optional<ScaleReading>& reading, const Score& result) {
    QStringList drawn;
    for (const DrawnBar& bar : rendering.bars)
        drawn << QStringLiteral("%1 = %2 px").arg(bar.text).arg(bar.width * rendering.scale);
    std::printf("%s: drawn %s\n", qPrintable(rendering.file), qPrintable(drawn.join("; ")));
    for (const ScaleBarBox& box : findScaleBarBoxes(picture))
        std::printf("  %s %d px at %d,%d%s, read \"%s\"\n", formName(box.form), box.length,
                    box.box.x(), box.box.y(),
                    box.byColour ? qPrintable(QStringLiteral(" in #%1").arg(
                                       box.colour & 0xffffff, 6, 16, QLatin1Char('0')))
                                 : "",
                    qPrintable(reader.readLine(labelPicture(picture, box))));
    if (!reading) {
        std::printf("  not read\n");
        return;
    }
    std::printf("  %s: %s, error %.2f %%%s%s\n", qPrintable(reading->text()),
                result.verdict == Verdict::Right ? "right" : "WRONG", 100 * result.error,
                result.why.isEmpty() ? "" : ", ", qPrintable(result.why));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool detail = args.contains(QStringLiteral("--detail"));
    QStringList folders = args;
    folders.removeAll(QStringLiteral("--detail"));
    if (folders.size() != 1 || folders[0].startsWith(u'-')) {
        std::fprintf(stderr, "usage: ringwacht-scalebar-accuracy [--detail] <folder>\n");
        return 2;
    }
    const QDir folder(folders[0]);
    const QList<Rendering> renderings = readTruth(folder);
    if (renderings.isEmpty()) {
        std::fprintf(stderr, "%s: no truth.txt with renderings\n", qPrintable(folders[0]));
        return 1;
    }
    const std::unique_ptr<TextReader> reader = createTextReader({});
    if (!reader || !reader->failure().isEmpty()) {
        std::fprintf(stderr, "no text engine: %s\n",
                     reader ? qPrintable(reader->failure()) : "this build has none");
        return 1;
    }

    QList<Tally> rows;
    Tally total;
    for (const Rendering& rendering : renderings) {
        const QImage picture(folder.filePath(rendering.file));
        const std::optional<ScaleReading> reading =
            picture.isNull() ? std::nullopt : readScaleBar(picture, *reader);
        const Score result = score(rendering, reading);
        if (detail)
            printDetail(rendering, picture, *reader, reading, result);
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Tally& tally) {
            return tally.library == rendering.library && tally.ground == rendering.ground &&
                   tally.scale == rendering.scale;
        });
        if (row == rows.end()) {
            rows.append({rendering.library, rendering.ground, rendering.scale});
            row = rows.end() - 1;
        }
        row->add(result);
        total.add(result);
    }
    if (detail)
        std::printf("\n");
    std::printf("%-15s %-10s %5s %6s %6s %6s %6s %8s %10s\n", "library", "ground", "scale", "shown",
                "right", "wrong", "none", "read", "worst");
    for (const Tally& row : rows)
        printRow(qPrintable(row.library), qPrintable(row.ground),
                 qPrintable(QString::number(row.scale)), row);
    printRow("total", "", "", total);
    return 0;
}
