// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Bitmap.h"
#include "scan/MatchTuning.h"
#include "scan/ScanEngine.h"
#include "scan/TemplateRoles.h"
#include "settings/SettingValues.h"
#include "support/RecordingScanHost.h"

#include <algorithm>
#include <QPainter>
#include <QtTest>

// The template's roles: which of its pixels the match compares as the icon's.
class tst_TemplateRoles : public QObject {
    Q_OBJECT
private slots:
    void mapInkAtTheEdge_data();
    void mapInkAtTheEdge();
};

namespace {

const QColor Ground(0xf2, 0xef, 0xe9);

// A round red marker, 12 pixels across, in the middle of a 16 x 16 square of map ground; with
// `outline` a dark grey ring around it.
QImage roundMarker(bool outline) {
    QImage square(16, 16, QImage::Format_RGB32);
    square.fill(Ground);
    QPainter p(&square);
    if (outline) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x44, 0x44, 0x44));
        p.drawEllipse(QRectF(1, 1, 14, 14));
    }
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return square;
}

} // namespace

void tst_TemplateRoles::mapInkAtTheEdge_data() {
    QTest::addColumn<bool>("label");   // a street's letters lie by the taught marker's left edge
    QTest::addColumn<bool>("outline"); // the taught marker has a dark outline, the others not
    QTest::addColumn<bool>("matches"); // the other markers match it
    QTest::newRow("letters at the edge are the map's") << true << false << true;
    QTest::newRow("an outline is the icon's") << false << true << false;
}

// Dark grey cut by the square's edge and unlike the icon is the map's ink (a label's letters):
// not compared, so the other markers of the kind, which lie elsewhere, match. A dark outline
// that surrounds the icon stays the icon's, and a marker without it does not match.
void tst_TemplateRoles::mapInkAtTheEdge() {
    QFETCH(bool, label);
    QFETCH(bool, outline);
    QFETCH(bool, matches);
    QImage taught = roundMarker(outline);
    if (label) {
        QPainter p(&taught);
        // A letter cut by the edge, in a label's grey.
        p.fillRect(0, 1, 2, 14, QColor(0x55, 0x55, 0x55));
        p.fillRect(0, 1, 4, 2, QColor(0x55, 0x55, 0x55));
        p.fillRect(0, 13, 4, 2, QColor(0x55, 0x55, 0x55));
    }
    const std::optional<std::vector<PixelRole>> roles = pixelRoles(taught, 4);
    QVERIFY(roles);
    const bool inked = std::count(roles->begin(), roles->end(), PixelRole::Ink) > 0;
    QCOMPARE(inked, label);

    QImage grab(80, 40, QImage::Format_RGB32);
    grab.fill(Ground);
    QPainter(&grab).drawImage(10, 12, taught);
    QPainter(&grab).drawImage(50, 12, roundMarker(false));
    RecordingScanHost host;
    host.image = grab;
    host.templates = {Bitmap(taught), Bitmap(), Bitmap(), Bitmap()};
    host.searched = {true, false, false};
    scanRegion({0, 79, 0, 39}, ScanOptions{4, false, false, DefaultTolerance, IconSide}, host);
    QList<RecordingScanHost::Hit> expected{{Slot::Icon1, 10, 12}};
    if (matches)
        expected.append({Slot::Icon1, 50, 12});
    QCOMPARE(host.hits, expected);
}

QTEST_GUILESS_MAIN(tst_TemplateRoles)
#include "tst_TemplateRoles.moc"
