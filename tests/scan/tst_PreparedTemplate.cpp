// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Bitmap.h"
#include "scan/MatchTuning.h"
#include "scan/PreparedTemplate.h"
#include "scan/ScanEngine.h"
#include "settings/SettingValues.h"
#include "support/MapFixture.h"
#include "support/RecordingScanHost.h"

#include <QPainter>
#include <QtTest>

// Preparing a template for the tolerant match: which templates are refused as flat.
class tst_PreparedTemplate : public QObject {
    Q_OBJECT
private slots:
    void flatTemplates_data();
    void flatTemplates();
};

void tst_PreparedTemplate::flatTemplates_data() {
    QTest::addColumn<QImage>("icon");
    QTest::addColumn<bool>("flat");
    QImage plain(16, 16, QImage::Format_RGB32);
    plain.fill(QColor(0xe8, 0xe4, 0xd8));
    QTest::newRow("one colour") << plain << true;
    QImage grain = plain;
    for (int k = 0; k < 256; k += 3)
        grain.setPixel(k % 16, k / 16, qRgb(0xea, 0xe4, 0xd6)); // the paper's grain
    QTest::newRow("one colour with a grain") << grain << true;
    QImage crossing = plain;
    for (int a = 0; a < 16; ++a)
        for (int b = 7; b < 10; ++b) {
            crossing.setPixel(b, a, qRgb(255, 255, 255));
            crossing.setPixel(a, b, qRgb(255, 255, 255));
        }
    QTest::newRow("two streets crossing") << crossing << false;
    QTest::newRow("a cache icon") << cacheIcon(1) << false;
    QTest::newRow("too small for a core square") << plain.copy(0, 0, 12, 12) << false;
}

// A flat template is refused for the tolerant match (it would match every patch of its
// colour) and matched exactly instead.
void tst_PreparedTemplate::flatTemplates() {
    QFETCH(QImage, icon);
    QFETCH(bool, flat);
    QCOMPARE(flatTemplate(icon, 4), flat);
    if (icon.width() < 13)
        return;
    QCOMPARE(prepareTemplate(icon, 4, DefaultTolerance).has_value(), !flat);
    // A grab of a slightly different shade of the same colour: no tolerant hit, and only an
    // exact one where the template itself lies.
    QImage grab(60, 40, QImage::Format_RGB32);
    grab.fill(QColor(0xe6, 0xe2, 0xd8));
    QPainter(&grab).drawImage(20, 10, icon);
    RecordingScanHost host;
    host.image = grab;
    host.templates = {Bitmap(icon), Bitmap(), Bitmap(), Bitmap()};
    host.searched = {true, false, false};
    scanRegion({0, 59, 0, 39}, ScanOptions{4, false, false, DefaultTolerance}, host);
    if (flat)
        for (const RecordingScanHost::Hit& hit : host.hits)
            QVERIFY(grab.copy(hit.x + 4, hit.y + 4, 9, 9) == icon.copy(4, 4, 9, 9));
    else
        QCOMPARE(host.hits, (QList<RecordingScanHost::Hit>{{Slot::Icon1, 20, 10}}));
}

QTEST_GUILESS_MAIN(tst_PreparedTemplate)
#include "tst_PreparedTemplate.moc"
