// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccuracyTogether.h"

#include "AccuracyCorpus.h"
#include "platform/files/Bitmap.h"
#include "scan/PixelColour.h"
#include "scan/PreparedTemplate.h"
#include "scan/ScanEngine.h"
#include "scan/WindowScore.h"
#include "support/RecordingScanHost.h"
#include "templates/IconGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QLineF>
#include <vector>

namespace {

// The kinds taught together, the first `kinds` of them that the rendering has: two that differ
// only in colour (and a dot), two question marks that differ only in colour and the navy one
// greyed (a disabled cache), two letters that differ only in the glyph, and kinds of the
// other shapes, among them two more boxes that differ only in colour.
const char* const TogetherKinds[] = {
    "round-red",      "round-teal", "question-navy", "question-green", "question-navy-greyed",
    "letter-T",       "letter-M",   "box-green",     "box-blue",       "pin-purple",
    "diamond-yellow", "symbol-star"};

// One kind as taught: its kind in the rendering, the teaching, and its templates prepared as
// the scan prepares them (for the causes of faults).
struct TaughtKind {
    int kind;
    Teaching teaching;
    std::optional<PreparedTemplate> middle;
    std::optional<PreparedTemplate> whole;
    std::vector<std::uint32_t> core; // the core square's colours, columns outer
};

ScanOptions scanOptions(int tolerance, int ratio) {
    ScanOptions options;
    options.margin = ScanMargin;
    options.tolerance = tolerance;
    options.iconSpan = IconSide * ratio;
    options.pixelRatio = ratio;
    return options;
}

// The kinds' templates in a host's slots: kind k (0, 1, ...) in slot k + 1.
void holdKinds(RecordingScanHost& host, const std::vector<const TaughtKind*>& kinds) {
    host.searched = {false, false, false};
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Teaching& t = kinds[k]->teaching;
        if (k < 3) {
            host.templates[k] = Bitmap(t.pick);
            host.wholeIcons[k] = t.whole;
            host.searched[k] = true;
        } else {
            host.further.push_back({Bitmap(t.pick), t.whole, true});
        }
    }
}

// The hits of the whole rendering scanned once with all the kinds.
QList<RecordingScanHost::Hit> scanTogether(const Rendering& r, const std::vector<TaughtKind>& kinds,
                                           int tolerance, int ratio) {
    RecordingScanHost host;
    host.image = r.shot;
    std::vector<const TaughtKind*> all;
    all.reserve(kinds.size());
    for (const TaughtKind& k : kinds)
        all.push_back(&k);
    holdKinds(host, all);
    scanRegion({0, r.shot.width() - 1, 0, r.shot.height() - 1}, scanOptions(tolerance, ratio),
               host);
    return host.hits;
}

// The hits of the rendering scanned with each kind alone, put together (each hit in the slot
// of its kind in scanTogether).
QList<RecordingScanHost::Hit>
scanEachAlone(const Rendering& r, const std::vector<TaughtKind>& kinds, int tolerance, int ratio) {
    QList<RecordingScanHost::Hit> hits;
    for (size_t k = 0; k < kinds.size(); ++k) {
        RecordingScanHost host;
        host.image = r.shot;
        holdKinds(host, {&kinds[k]});
        scanRegion({0, r.shot.width() - 1, 0, r.shot.height() - 1}, scanOptions(tolerance, ratio),
                   host);
        for (RecordingScanHost::Hit hit : host.hits) {
            hit.slot = Slot::kind(int(k) + 1);
            hits.append(hit);
        }
    }
    return hits;
}

// The kind's difference at the window (x, y) as the scan ranks matches: the root of its
// difference over its contrast (middle and whole icon together), in percent; with
// `passes`, whether the window matches the kind at all. Infinite where it cannot be measured.
double sharePercent(const TaughtKind& k, int ratio, const GrabView& grab, int x, int y,
                    bool* passes = nullptr) {
    if (passes)
        *passes = false;
    if (!k.middle)
        return std::numeric_limits<double>::infinity();
    constexpr std::int64_t any = std::numeric_limits<std::int64_t>::max();
    const std::optional<std::int64_t> middle = tolerantDifference(*k.middle, grab, x, y, any);
    std::optional<std::int64_t> whole = std::int64_t(0);
    if (k.whole)
        whole = wholeIconDifference(*k.whole, ratio, grab, x, y, any);
    if (!middle || !whole)
        return std::numeric_limits<double>::infinity();
    if (passes) {
        const bool coreInside = x + ScanMargin >= 0 && y + ScanMargin >= 0 &&
                                x + TemplateSide - ScanMargin < grab.width &&
                                y + TemplateSide - ScanMargin < grab.height;
        const bool equal = coreInside && coreEqual(k.core.data(), ScanMargin, grab, x, y);
        *passes = slotDifference(*k.middle, k.whole ? &*k.whole : nullptr, ratio, equal, grab, x, y)
                      .has_value();
    }
    const std::int64_t contrast = k.middle->contrast + (k.whole ? k.whole->contrast : 0);
    return 100.0 *
           std::sqrt(double(*middle + *whole) / double(std::max<std::int64_t>(1, contrast)));
}

// The kind's best window for marker `m`: the least difference where its circle lands within
// 2 pixels of where the teaching puts it.
double bestSharePercent(const TaughtKind& k, int ratio, const GrabView& grab, const Marker& m,
                        bool* passes) {
    double best = std::numeric_limits<double>::infinity();
    *passes = false;
    const QPointF want = m.centre + k.teaching.offset;
    for (int x = int(want.x()) - 10; x <= int(want.x()) - 5; ++x)
        for (int y = int(want.y()) - 10; y <= int(want.y()) - 5; ++y) {
            if (QLineF(QPointF(x + 7.5, y + 7.5), want).length() > 2.0)
                continue;
            bool here = false;
            const double share = sharePercent(k, ratio, grab, x, y, &here);
            if (here && (!*passes || share < best)) {
                *passes = true;
                best = share;
            } else if (!*passes) {
                best = std::min(best, share);
            }
        }
    return best;
}

QString percent(double share) {
    return std::isfinite(share) ? QString::number(share, 'f', 1) + QStringLiteral(" %")
                                : QStringLiteral("no match");
}

struct Scored {
    double recall = 1, precision = 1;
    int onOther = 0; // circles on a marker of another kind
    QStringList faults;
    void worst(const Scored& o) {
        recall = std::min(recall, o.recall);
        precision = std::min(precision, o.precision);
        onOther += o.onOther;
    }
};

// The marker a circle of kind k at window (x, y) sits on: of kind `only` when that is not -1,
// not yet ringed when `ringed` is given; -1 when none.
int markerUnder(const Rendering& r, const TaughtKind& k, int x, int y, int only,
                const std::vector<int>* ringed) {
    const QPointF centre = QPointF(x + 7.5, y + 7.5) - k.teaching.offset;
    for (size_t m = 0; m < r.markers.size(); ++m)
        if ((only < 0 || r.markers[m].kind == only) && (!ringed || (*ringed)[m] == 0) &&
            QLineF(centre, r.markers[m].centre).length() <= 2.0)
            return int(m);
    return -1;
}

// Recall and precision of each taught kind in `hits` (kind k in slot k + 1), the worst of them;
// with `detail`, every fault and its cause.
Scored score(const Rendering& r, const std::vector<TaughtKind>& kinds,
             const QList<RecordingScanHost::Hit>& hits, int ratio, bool detail) {
    Scored worst;
    const GrabView grab = GrabView::of(r.shot);
    const auto name = [&](int kind) { return r.kindNames[kind]; };
    const auto at = [](QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
    for (size_t k = 0; k < kinds.size(); ++k) {
        const TaughtKind& kind = kinds[k];
        std::vector<int> ringed(r.markers.size(), 0);
        int circles = 0, right = 0;
        for (const RecordingScanHost::Hit& hit : hits) {
            if (hit.slot.number() != int(k) + 1)
                continue;
            ++circles;
            const int m = markerUnder(r, kind, hit.x, hit.y, kind.kind, &ringed);
            if (m >= 0) {
                ringed[size_t(m)] = 1;
                ++right;
                continue;
            }
            const int other = markerUnder(r, kind, hit.x, hit.y, -1, nullptr);
            QString fault = name(kind.kind) + QStringLiteral(" circle ");
            if (other >= 0 && r.markers[size_t(other)].kind != kind.kind) {
                ++worst.onOther;
                const Marker& o = r.markers[size_t(other)];
                fault += QStringLiteral("on the %1 marker at %2 (%3 here")
                             .arg(name(o.kind), at(o.centre),
                                  percent(sharePercent(kind, ratio, grab, hit.x, hit.y)));
                const auto its = std::find_if(kinds.begin(), kinds.end(), [&](const TaughtKind& t) {
                    return t.kind == o.kind;
                });
                if (its != kinds.end()) {
                    bool passes = false;
                    const double share = bestSharePercent(*its, ratio, grab, o, &passes);
                    fault +=
                        QStringLiteral(", its own kind %1%2")
                            .arg(percent(share), passes ? QString() : QStringLiteral(", no match"));
                } else {
                    fault += QStringLiteral(", a kind not taught");
                }
                fault += QLatin1Char(')');
            } else if (other >= 0) {
                fault += QStringLiteral("again on %1").arg(at(r.markers[size_t(other)].centre));
            } else {
                fault += QStringLiteral("at %1 on the map (%2)")
                             .arg(at(QPointF(hit.x + 7.5, hit.y + 7.5) - kind.teaching.offset),
                                  percent(sharePercent(kind, ratio, grab, hit.x, hit.y)));
            }
            worst.faults.append(fault);
        }
        int wanted = 0, found = 0;
        for (size_t m = 0; m < r.markers.size(); ++m) {
            const Marker& marker = r.markers[m];
            if (marker.kind != kind.kind || !wholeInView(r, marker))
                continue;
            ++wanted;
            if (ringed[m]) {
                ++found;
                continue;
            }
            if (!detail)
                continue;
            // Why: a circle of another kind took it, or the kind does not match there.
            bool passes = false;
            const double own = bestSharePercent(kind, ratio, grab, marker, &passes);
            QString fault = QStringLiteral("no %1 circle on %2 (%3%4")
                                .arg(name(kind.kind), at(marker.centre), percent(own),
                                     passes ? QString() : QStringLiteral(", no match"));
            for (const RecordingScanHost::Hit& hit : hits) {
                const size_t j = size_t(hit.slot.number() - 1);
                if (j != k && markerUnder(r, kinds[j], hit.x, hit.y, kind.kind, nullptr) == int(m))
                    fault += QStringLiteral("; ringed as %1 at %2")
                                 .arg(name(kinds[j].kind),
                                      percent(sharePercent(kinds[j], ratio, grab, hit.x, hit.y)));
            }
            worst.faults.append(fault + QLatin1Char(')'));
        }
        worst.recall = std::min(worst.recall, wanted ? double(found) / wanted : 1.0);
        worst.precision = std::min(worst.precision, circles ? double(right) / circles : 1.0);
    }
    return worst;
}

// The kinds to teach from the rendering: the first `count` of TogetherKinds it has, by
// their place in the rendering's list.
std::vector<int> chosenKinds(const Rendering& r, int count) {
    std::vector<int> chosen;
    for (const char* name : TogetherKinds)
        if (int(chosen.size()) < count) {
            const int kind = int(r.kindNames.indexOf(QString::fromLatin1(name)));
            if (kind >= 0)
                chosen.push_back(kind);
        }
    return chosen;
}

// Teaching `t` of every chosen kind: from its t-th marker (counted round), or the next one
// that the pick can cut and that is not one flat colour (matched exactly, which cannot tell
// where in a marker it lies). A kind without such a marker is left out.
std::vector<TaughtKind> teachKinds(const Rendering& r, const std::vector<int>& chosen, int t,
                                   int ratio, const TogetherOptions& options,
                                   QStringList& leftOut) {
    std::vector<TaughtKind> kinds;
    for (const int kind : chosen) {
        std::vector<const Marker*> markers;
        for (const Marker& m : r.markers)
            if (m.kind == kind)
                markers.push_back(&m);
        std::optional<Teaching> teaching;
        for (size_t n = 0; n < markers.size() && !teaching; ++n) {
            teaching =
                teach(r, *markers[(size_t(t) + n) % markers.size()], t, ratio, options.middleOnly);
            if (teaching && matchedExactly(teaching->pick, teaching->whole, ScanMargin))
                teaching.reset();
        }
        if (!teaching) {
            leftOut.append(r.name + QLatin1Char(' ') + r.kindNames[kind]);
            continue;
        }
        TaughtKind taught{kind, *teaching, std::nullopt, std::nullopt, {}};
        for (int i = ScanMargin; i <= TemplateSide - ScanMargin; ++i)
            for (int j = ScanMargin; j <= TemplateSide - ScanMargin; ++j)
                taught.core.push_back(teaching->pick.pixel(i, j) & ColourMask);
        const int tolerance = std::max(options.tolerance, 1);
        taught.whole = prepareWholeIcon(teaching->whole, ratio, ScanMargin, tolerance);
        taught.middle = taught.whole ? middleOfWholeIcon(teaching->pick, ScanMargin, tolerance)
                                     : prepareTemplate(teaching->pick, ScanMargin, tolerance);
        kinds.push_back(std::move(taught));
    }
    return kinds;
}

QString cell(const Scored& s) {
    return QStringLiteral("%1/%2")
        .arg(std::floor(s.recall * 100))
        .arg(std::floor(s.precision * 100));
}

} // namespace

int scoreTogether(const QDir& folder, const QStringList& pngs, const TogetherOptions& options,
                  QTextStream& out) {
    QStringList lines;
    QStringList taughtNames;
    bool perfect = true;
    QStringList leftOut;
    for (const QString& png : pngs) {
        Rendering r;
        if (!readRendering(folder, png, r)) {
            QTextStream(stderr) << png << ": no rendering with its markers\n";
            return 2;
        }
        const std::vector<int> chosen = chosenKinds(r, options.kinds);
        if (int(chosen.size()) < options.kinds) {
            QTextStream(stderr) << png << ": has " << chosen.size()
                                << " of the kinds taught together\n";
            return 2;
        }
        if (taughtNames.isEmpty())
            for (const int kind : chosen)
                taughtNames.append(r.kindNames[kind]);
        const int ratio = taughtRatio(r);
        Scored alone, together;
        for (int t = 0; t < options.teachers; ++t) {
            const std::vector<TaughtKind> kinds = teachKinds(r, chosen, t, ratio, options, leftOut);
            const Scored a = score(r, kinds, scanEachAlone(r, kinds, options.tolerance, ratio),
                                   ratio, options.detail);
            const Scored b = score(r, kinds, scanTogether(r, kinds, options.tolerance, ratio),
                                   ratio, options.detail);
            if (options.detail) {
                QStringList from;
                for (const TaughtKind& k : kinds)
                    from.append(QStringLiteral("%1 %2,%3")
                                    .arg(r.kindNames[k.kind])
                                    .arg(k.teaching.pointer.x())
                                    .arg(k.teaching.pointer.y()));
                if (!a.faults.isEmpty() || !b.faults.isEmpty())
                    out << r.name << " teaching " << t + 1 << " ("
                        << from.join(QStringLiteral(", ")) << "):\n";
                for (const QString& f : a.faults)
                    out << "  each alone: " << f << '\n';
                for (const QString& f : b.faults)
                    out << "  together:   " << f << '\n';
            }
            alone.worst(a);
            together.worst(b);
        }
        perfect = perfect && together.recall == 1 && together.precision == 1;
        lines.append(QStringLiteral("%1%2%3%4%5%6")
                         .arg(r.name, -16)
                         .arg(options.teachers, 9)
                         .arg(cell(alone), 12)
                         .arg(alone.onOther, 9)
                         .arg(cell(together), 12)
                         .arg(together.onOther, 9));
    }
    out << taughtNames.size() << " kinds taught at once (" << taughtNames.join(QLatin1Char(' '))
        << "), tolerance " << options.tolerance << "\n";
    out << "cells: worst recall / worst precision in percent over the kinds and teachings; "
           "\"other\": circles on a marker of another kind, all teachings\n";
    out << QStringLiteral("%1%2%3%4%5%6\n")
               .arg(QStringLiteral("rendering"), -16)
               .arg(QStringLiteral("teachings"), 9)
               .arg(QStringLiteral("each alone"), 12)
               .arg(QStringLiteral("other"), 9)
               .arg(QStringLiteral("together"), 12)
               .arg(QStringLiteral("other"), 9);
    for (const QString& line : lines)
        out << line << '\n';
    if (!leftOut.isEmpty())
        out << leftOut.size()
            << " teachings of a kind left out, where the pick cuts only one flat colour from "
               "every marker of the kind: "
            << leftOut.join(QStringLiteral(", ")) << '\n';
    return perfect ? 0 : 1;
}
