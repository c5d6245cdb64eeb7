// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KindsPanelView.h"
#include "support/BmpFixtures.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"
#include "templates/KindsPanel.h"

#include <algorithm>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Two marker kinds on a white view, two markers each: their top left corners. Their seeds lie
// far apart: the tolerant match tells them apart.
const QList<QPoint> KindA{{100, 100}, {300, 120}};
const QList<QPoint> KindB{{500, 300}, {200, 400}};

QImage marker(int seed) {
    return distinctPixels(15, 15, seed);
}

QImage markedView() {
    QImage view(819, 545, QImage::Format_RGB32);
    view.fill(Qt::white);
    for (const auto& [corners, seed] : {std::pair{KindA, 1}, std::pair{KindB, 100}})
        for (const QPoint& corner : corners)
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x)
                    view.setPixel(corner + QPoint(x, y), marker(seed).pixel(x, y));
    return view;
}

// The centres of the rings of markers with these corners.
QList<QPoint> ringsAt(const QList<QPoint>& corners) {
    QList<QPoint> centres;
    for (const QPoint& corner : corners)
        centres << corner + QPoint(7, 7);
    std::sort(centres.begin(), centres.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return centres;
}

} // namespace

// The kinds panel as the window shows it: its toolbar button, a row per kind, teaching kind
// after kind with "Nieuw icoon" and one click on the map, and the boxes, radius fields and
// "Wis icoon" changing the circles on the view.
class tst_FormKinds : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void teachesTwoKindsThroughThePanel();
    void rowsChangeTheCircles();
    void panelsTakeTurns();
    void manyKindsScroll();

private:
    KindsPanelView* view() const { return form->findChild<KindsPanelView*>("kindsPanel"); }
    SpeedButton* button() const { return form->findChild<SpeedButton*>("kindsButton"); }
    // "Nieuw icoon", then a click on the marker with this top left corner.
    void teach(const QPoint& corner);
    QList<QPoint> rings() const;

    std::unique_ptr<FormFixture> f;
    TForm2* form = nullptr;
};

void tst_FormKinds::init() {
    f = std::make_unique<FormFixture>();
}

void tst_FormKinds::cleanup() {
    f.reset();
}

void tst_FormKinds::teach(const QPoint& corner) {
    QVERIFY(!view()->isHidden());
    view()->newIconButton()->click();
    QVERIFY(view()->isHidden()); // the view is free for the click
    QVERIFY(!ui(form).Image2->isHidden());
    form->Image1MouseMove(corner.x() + 7, corner.y() + 7);
    form->Image1Click();
    QVERIFY(ui(form).Image2->isHidden());
    QTRY_VERIFY(!view()->isHidden()); // back for the next kind
}

// The centres of the rule's rings on the view, each once (a place scanned again with the
// circles filled is masked anew, and counted again).
QList<QPoint> tst_FormKinds::rings() const {
    QList<QPoint> centres = form->cacheMarker().centres();
    std::sort(centres.begin(), centres.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    centres.erase(std::unique(centres.begin(), centres.end()), centres.end());
    return centres;
}

// With the three slots taught, two more kinds: 4 and 5, each one click on "Nieuw icoon" and
// one on its marker; their files and flags written, their rows shown with their templates.
void tst_FormKinds::teachesTwoKindsThroughThePanel() {
    for (int number : {1, 2, 3})
        f->writeFile(Slot::kind(number).fileName(),
                     Bitmap(distinctPixels(16, 16, 120 + 30 * number)).encoded());
    form = &f->start();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    ui(form).image->setGrab(markedView());
    form->recapture().setNotCaptured(false);

    button()->click();
    QVERIFY(button()->isChecked());
    QCOMPARE(view()->kindsShown(), QList<Slot>({Slot::Icon1, Slot::Icon2, Slot::Icon3}));
    teach(KindA.first());
    teach(KindB.first());

    QCOMPARE(view()->kindsShown(),
             QList<Slot>({Slot::Icon1, Slot::Icon2, Slot::Icon3, Slot::kind(4), Slot::kind(5)}));
    for (const auto& [kind, seed] : {std::pair{Slot::kind(4), 1}, std::pair{Slot::kind(5), 100}}) {
        const Bitmap& taught = form->slotStore().templateOf(kind);
        QCOMPARE(taught.image().copy(0, 0, 15, 15), marker(seed));
        QVERIFY(f->exists(kind.fileName()));
        QVERIFY(
            f->dir.readIni().contains(QStringLiteral("%1=1\r\n").arg(kind.flagKey()).toLatin1()));
        QVERIFY(view()->searchBox(kind)->isChecked());
        QCOMPARE(view()->radiusField(kind)->text(), QStringLiteral("161 m"));
    }
    // Each teaching scanned the view again (pointer mode: the whole view, as following does).
    QTRY_COMPARE(rings(), ringsAt(KindA + KindB));
    // The slot buttons keep their own templates.
    QCOMPARE(ui(form).SpeedButton2->toolTip(), QString());

    // A kind cleared: its row and its file go, the panel is a row lower.
    const int tall = view()->height();
    view()->removeButton(Slot::kind(5))->click();
    QCOMPARE(view()->kindsShown().size(), 4);
    QVERIFY(!f->exists("icon5.bmp"));
    QCOMPARE(view()->height(), tall - 62);
}

// The row's box, its radius and its "Wis icoon": the view's circles follow at once.
void tst_FormKinds::rowsChangeTheCircles() {
    ErrorRecorder errors;
    form = &f->start();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    ui(form).image->setGrab(markedView());
    form->recapture().setNotCaptured(false);
    button()->click();
    teach(KindA.first()); // slot 1
    teach(KindB.first()); // slot 2, whose flag was off
    ui(form).sbFull->click();
    ui(form).sb_oog->click();
    QCOMPARE(rings(), ringsAt(KindA + KindB));
    QVERIFY(!ui(form).Shape3->isHidden()); // slot 2's indicator: searched

    view()->searchBox(Slot::Icon1)->click();
    QVERIFY(!form->slotStore().searched(Slot::Icon1));
    QVERIFY(f->dir.readIni().contains("icon1=0\r\n"));
    QVERIFY(ui(form).Shape2->isHidden());
    QTRY_COMPARE(rings(), ringsAt(KindB));

    // A radius typed: the kind's circles are dashed ones of that radius.
    QLineEdit* field = view()->radiusField(Slot::Icon2);
    field->selectAll();
    QTest::keyClicks(field, "0.5 km");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form->slotStore().radiusOf(Slot::Icon2), 500);
    QVERIFY(f->dir.readIni().contains("radius2=500\r\n"));
    QCOMPARE(field->text(), QStringLiteral("500 m"));
    QTRY_COMPARE(rings(), QList<QPoint>()); // the rule's rings are gone
    const int radius = form->mapScale().radiusOf(500);
    const QPoint centre = ringsAt(KindB).first();
    const QImage& shown = ui(form).image->view();
    int inked = 0;
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        const QPoint at =
            centre + QPoint(qRound(radius * std::cos(a)), qRound(radius * std::sin(a)));
        if (shown.rect().contains(at) && shown.pixel(at) != ui(form).image->grab().pixel(at))
            ++inked;
    }
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));

    // Not a radius: refused, said why, the field shows the radius the kind has.
    field->selectAll();
    QTest::keyClicks(field, "ver weg");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form->slotStore().radiusOf(Slot::Icon2), 500);
    QCOMPARE(field->text(), QStringLiteral("500 m"));
    QVERIFY(!view()->message()->isHidden());
    QVERIFY(view()->message()->text().startsWith("Icoon 2: "));

    // Back to the rule, then "Wis icoon": the slot is empty and its rings go.
    field->selectAll();
    QTest::keyClicks(field, "161");
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(view()->message()->isHidden());
    QTRY_COMPARE(rings(), ringsAt(KindB));
    view()->removeButton(Slot::Icon2)->click();
    QVERIFY(form->slotStore().templateOf(Slot::Icon2).isEmpty());
    QCOMPARE(f->readFile("icon2.bmp").size(), 0);
    QVERIFY(!view()->removeButton(Slot::Icon2)->isEnabled());
    QTRY_COMPARE(rings(), QList<QPoint>());
    QCOMPARE(errors.texts(), QStringList());
}

// The kinds panel and the icon panel lie in the same place: one opening closes the other; the
// toolbar button, the panel's close button and Escape close it.
void tst_FormKinds::panelsTakeTurns() {
    form = &f->start();
    button()->click();
    QVERIFY(!view()->isHidden());
    ui(form).SpeedButton2->click();
    QVERIFY(view()->isHidden());
    QVERIFY(!button()->isChecked());
    QVERIFY(!ui(form).Panel2->isHidden());
    button()->click();
    QVERIFY(ui(form).Panel2->isHidden());
    QVERIFY(!view()->isHidden());
    button()->click();
    QVERIFY(view()->isHidden());
    button()->click();
    view()->closeButton()->click();
    QVERIFY(view()->isHidden());
    QVERIFY(!button()->isChecked());
    button()->click();
    QTest::keyClick(view()->searchBox(Slot::Icon1), Qt::Key_Escape);
    QVERIFY(view()->isHidden());

    // Escape in a radius being typed drops it.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    button()->click();
    QLineEdit* field = view()->radiusField(Slot::Icon1);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "2 km");
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(view()->isHidden());
    QCOMPARE(form->slotStore().radiusOf(Slot::Icon1), 161);
    button()->click();
    QCOMPARE(view()->radiusField(Slot::Icon1)->text(), QStringLiteral("161 m"));
}

// Two dozen kinds: every one has its row, the list scrolls inside the window. The kinds
// beyond the three slots have no toolbar button: the zoom slot's shows nothing of kind 4.
void tst_FormKinds::manyKindsScroll() {
    for (int number = 1; number <= 24; ++number)
        f->writeFile(Slot::kind(number).fileName(),
                     Bitmap(distinctPixels(16, 16, number)).encoded());
    form = &f->start();
    QVERIFY(ui(form).SpeedButton6->glyph().isNull());
    QCOMPARE(ui(form).SpeedButton5->glyph(), distinctPixels(16, 16, 3));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    button()->click();
    QCOMPARE(view()->kindsShown().size(), 24);
    QCOMPARE(view()->kindsShown().last(), Slot::kind(24));
    QVERIFY(view()->geometry().bottom() < form->height());
    QScrollBar* bar = view()->list()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    view()->list()->ensureWidgetVisible(view()->rowOf(Slot::kind(24)));
    QCOMPARE(bar->value(), bar->maximum());

    // Taller window, more rows shown.
    const int before = view()->height();
    form->resize(form->width(), 900);
    QVERIFY(view()->height() > before);
}

QTEST_MAIN(tst_FormKinds)
#include "tst_FormKinds.moc"
