// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRingwacht.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/MemoryScreenSource.h"
#include "support/TestAppDir.h"

#include <QtTest>

// Builds the main form afresh for each test and compares it with literal values: where each widget
// sits, what is hidden, the hints, the stacking, the button states, the slider range and the
// timers. controls_data() lists the widgets and controls() checks one per row, finding it by
// object name; the other tests reach widgets mostly through ui(). Because init() and cleanup() run
// around every test and every data row, a toggled mode button or a resized window does not reach
// the next check.
class tst_MainWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void stackingOrder();
    void window();
    void modeGroupIsExclusive();
    void trackBar();
    void iconPanelTexts();
    void timers();
    void followsResize();

private:
    TestAppDir* m_dir = nullptr;
    // Held by value and shared by the tests; it outlives each form that is given it.
    MemoryScreenSource m_screen;
    TForm2* m_form = nullptr;
};

// QtTest calls this before each test function and again before each data row, so controls() gets a
// new form for every widget it looks at.
void tst_MainWindowLayout::init() {
    m_dir = new TestAppDir;
    m_form = new TForm2(m_screen, m_dir->exeName());
}

void tst_MainWindowLayout::cleanup() {
    // The form goes first, while the directory it was started from still exists. The pointers are
    // not cleared, as init() sets both before they are used again.
    delete m_form;
    delete m_dir;
}

void tst_MainWindowLayout::controls_data() {
    // The order of these columns must match the order in which the row helper below streams its
    // values.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("showHint");

    // The widget's object name doubles as the row's tag, so a failure names the widget. Rows that
    // leave out the hint expect an empty one: a null QString compares equal to an empty one.
    auto row = [](const char* name, const char* parent, QRect g, bool hidden,
                  const QString& hint = QString(), bool show = false) {
        QTest::newRow(name) << name << parent << g << hidden << hint << show;
    };
    // Geometry is relative to the parent. Image1 starts where the 33 pixel wide Panel1 ends, and
    // 33 + 819 gives the window's width of 852.
    row("Image1", "Form2", {33, 0, 819, 545}, false);
    row("Image2", "Form2", {400, 128, 68, 68}, true);
    row("Shape1", "Form2", {152, 38, 353, 299}, true);
    row("Bevel1", "Form2", {120, 288, 9, 9}, true);
    row("shapezoom", "Form2", {680, 108, 36, 36}, true, "Google Maps autozoom is gekoppeld", true);
    row("Panel1", "Form2", {0, 0, 33, 545}, false);
    row("Panel2", "Form2", {33, 128, 296, 169}, true);
    row("Shape5", "Panel1", {0, 68, 30, 22}, true);
    row("Shape4", "Panel1", {0, 288, 30, 22}, true);
    row("Shape3", "Panel1", {0, 260, 30, 22}, true);
    // Shape2 is the one indicator showing at the start, since only the first slot is searched by
    // default.
    row("Shape2", "Panel1", {0, 232, 30, 22}, false);
    // Without templates the slot buttons say how to fill them.
    const QString EmptySlot = QStringLiteral("Leeg: klik om een icoon te leren");
    row("SpeedButton1", "Panel1", {4, 8, 23, 22}, false, "Neem screenshot", true);
    row("lbSchaal", "Panel1", {0, 96, 32, 13}, false);
    // The button covers x 4 to 26 of Shape2's 0 to 29 in the same rows, so the indicator shows as
    // a strip on either side of it.
    row("SpeedButton2", "Panel1", {4, 232, 23, 22}, false, EmptySlot, true);
    row("sb_oog", "Panel1", {4, 424, 23, 22}, false, "Start scan", true);
    row("sbGrid", "Panel1", {4, 374, 23, 22}, false, "Gridscan", true);
    row("sbFull", "Panel1", {4, 396, 23, 22}, false, "Volledig scherm scan", true);
    row("sbMuis", "Panel1", {4, 352, 23, 22}, false, "Muispointer scan", true);
    row("SpeedButton3", "Panel1", {4, 488, 23, 22}, false, "Save & edit", true);
    row("SpeedButton4", "Panel1", {4, 260, 23, 22}, false, EmptySlot, true);
    row("SpeedButton5", "Panel1", {4, 288, 23, 22}, false, EmptySlot, true);
    row("SpeedButton6", "Panel1", {4, 68, 23, 22}, false, "", true);
    // Same rectangle as sb_oog: the two take turns in one place, and at the start this one is
    // hidden.
    row("sbStop", "Panel1", {4, 424, 23, 22}, true, "Stop scan", true);
    row("TrackBar1", "Panel1", {4, 110, 33, 103}, false, "Schaal", true);
    row("sbMeet", "Panel1", {4, 456, 23, 22}, false,
        "Meet schaal: sleep over de schaalbalk van de kaart, of over een andere afstand die u "
        "kent",
        true);
    // Covers exactly the rectangle of Image1, over which it is stacked.
    row("MeetLine", "Form2", {33, 0, 819, 545}, true);
    row("kindsButton", "Panel1", {4, 38, 23, 22}, false, "Iconen: alle soorten die gezocht worden",
        true);
    row("kindsPanel", "Form2", {33, 8, 460, 400}, true);
    row("Image3", "Panel2", {16, 16, 128, 128}, false);
    // Without the last argument the hint is expected as the accessible description, and the
    // tooltip must be empty.
    row("Button1", "Panel2", {159, 16, 90, 25}, false, "Knip het icoon vanuit het scherm");
    row("Button2", "Panel2", {159, 47, 90, 25}, false, "Wis het icoon");
    row("cbScan", "Panel2", {150, 116, 130, 17}, false,
        "Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen", true);
    // Sits flush in the top right corner of Panel2: 280 + 16 is the panel's width of 296.
    row("Button3", "Panel2", {280, 0, 16, 16}, false);
    row("Button4", "Panel2", {159, 78, 90, 25}, false, "Openen vanuit bmp bestand (16x16 pixels)");
}

void tst_MainWindowLayout::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, hidden);
    QFETCH(QString, hint);
    QFETCH(bool, showHint);

    // findChild() searches the whole tree, so widgets inside the panels are found from the form as
    // well. A name that is not there gives null, and the check below ends the test before it is
    // used.
    auto* control = m_form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on its
    // parents and on the window being shown.
    QCOMPARE(control->isHidden(), hidden);
    // A shown hint is the tooltip; one that is not shown only describes the control.
    QCOMPARE(showHint ? control->toolTip() : control->accessibleDescription(), hint);
    if (!showHint)
        QVERIFY(control->toolTip().isEmpty());
}

void tst_MainWindowLayout::stackingOrder() {
    // Overlays lie above the capture view (the free ground's readout and mark too); the panels
    // above everything on the window.
    const QObjectList children = m_form->children();
    // Qt keeps child widgets in stacking order, the lowest first, so the list of children can be
    // read as the order of painting. Children that are no widgets are skipped, as they have no
    // place in it.
    QStringList order;
    for (QObject* child : children) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    QCOMPARE(order, QStringList({"Image1", "freeGroundTint", "Image2", "Shape1", "Bevel1",
                                 "shapezoom", "MeetLine", "spotReadout", "mostRoomMark", "Panel1",
                                 "Panel2", "kindsPanel"}));
    // Each slot button is painted over its indicator.
    const QObjectList bar = ui(m_form).Panel1->children();
    // A higher index among the same parent's children means painted later, so on top.
    QVERIFY(bar.indexOf(ui(m_form).Shape2) < bar.indexOf(ui(m_form).SpeedButton2));
    QVERIFY(bar.indexOf(ui(m_form).sb_oog) < bar.indexOf(ui(m_form).sbStop));
}

void tst_MainWindowLayout::window() {
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Ringwacht"));
    // The icon rendered from data/ringwacht.svg, sharp at every size it is shown at: the red
    // ring at the edge, the green box in the middle.
    const QIcon icon = m_form->windowIcon();
    for (int size : {16, 32, 256})
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage big = icon.pixmap(256, 256).toImage();
    QCOMPARE(QColor(big.pixel(128, 128)).name(), QStringLiteral("#4caf50"));
    // Sixteen pixels below the middle of the top edge. Limits instead of an exact colour leave
    // room for how the edge of the ring is rendered.
    QVERIFY(qRed(big.pixel(128, 16)) > 180 && qGreen(big.pixel(128, 16)) < 60);
    // The sum of the parts: 33 for Panel1 plus 819 for Image1, both 545 high.
    QCOMPARE(m_form->size(), QSize(852, 545));
    QCOMPARE(m_form->pos(), QPoint(0, 0));
    QCOMPARE(m_form->GetIconButton(Slot::Icon1), ui(m_form).SpeedButton2);
    QCOMPARE(m_form->GetIconButton(Slot::Icon2), ui(m_form).SpeedButton4);
    QCOMPARE(m_form->GetIconButton(Slot::Icon3), ui(m_form).SpeedButton5);
    QCOMPARE(m_form->GetIconButton(Slot::Zoom), ui(m_form).SpeedButton6);
    QVERIFY(!ui(m_form).sb_oog->isEnabled());
    QCOMPARE(ui(m_form).lbSchaal->text(), QStringLiteral("200m"));
    // Tested as a flag, since the alignment may hold a vertical part too.
    QVERIFY(ui(m_form).lbSchaal->alignment() & Qt::AlignHCenter);
    // The slot buttons are not in this list: without templates they have no glyph. The button for
    // the kinds is looked up by name.
    for (SpeedButton* b :
         {ui(m_form).SpeedButton1, ui(m_form).sb_oog, ui(m_form).sbGrid, ui(m_form).sbFull,
          ui(m_form).sbMuis, ui(m_form).SpeedButton3, ui(m_form).sbStop, ui(m_form).sbMeet,
          m_form->findChild<SpeedButton*>("kindsButton")})
        QVERIFY2(!b->glyph().isNull(), qPrintable(b->objectName()));
}

void tst_MainWindowLayout::modeGroupIsExclusive() {
    QVERIFY(ui(m_form).sbMuis->isChecked());
    QVERIFY(!ui(m_form).sbGrid->isChecked());
    QVERIFY(!ui(m_form).sbFull->isChecked());

    int clicks = 0;
    // The lambda counts in a local variable, so the button must not be clicked after this function
    // returns; cleanup() then deletes it.
    connect(ui(m_form).sbMuis, &QAbstractButton::clicked, [&] { ++clicks; });
    // setChecked() changes the state without emitting clicked(), and the exclusive group releases
    // sbMuis in turn. The count below shows that neither comes through as a click of sbMuis.
    ui(m_form).sbGrid->setChecked(true);
    QVERIFY(ui(m_form).sbGrid->isChecked());
    QVERIFY(!ui(m_form).sbMuis->isChecked());
    QCOMPARE(clicks, 0); // released without a click

    ui(m_form).sbFull->click();
    QVERIFY(ui(m_form).sbFull->isChecked());
    QVERIFY(!ui(m_form).sbGrid->isChecked());
    ui(m_form).sbFull->click(); // one of them always stays down
    QVERIFY(ui(m_form).sbFull->isChecked());
}

void tst_MainWindowLayout::trackBar() {
    QSlider* t = ui(m_form).TrackBar1;
    QCOMPARE(t->orientation(), Qt::Vertical);
    QCOMPARE(t->minimum(), 1);
    QCOMPARE(t->maximum(), 7);
    // The start position, on the same fresh form whose label window() finds at 200m.
    QCOMPARE(t->value(), 6);
    QCOMPARE(t->pageStep(), 1);
    QVERIFY(t->invertedAppearance()); // 1 at the top
}

void tst_MainWindowLayout::iconPanelTexts() {
    QCOMPARE(ui(m_form).Button1->text(), QStringLiteral("Maak icoon"));
    QCOMPARE(ui(m_form).Button2->text(), QStringLiteral("Wis icoon"));
    QCOMPARE(ui(m_form).cbScan->text(), QStringLiteral("Zoeken naar dit icoon"));
    QVERIFY(!ui(m_form).cbScan->isChecked());
    QCOMPARE(ui(m_form).Button3->text(), QStringLiteral("x"));
    QCOMPARE(ui(m_form).Button4->text(), QStringLiteral("Open bestand"));
}

void tst_MainWindowLayout::timers() {
    // Intervals are in milliseconds.
    QCOMPARE(ui(m_form).Timer1->interval(), 2);
    QCOMPARE(ui(m_form).Timer2->interval(), 2000);
    QCOMPARE(ui(m_form).Timer3->interval(), 500);
    QCOMPARE(ui(m_form).Timer4->interval(), 200);
    QVERIFY(!ui(m_form).Timer1->isActive());
    QVERIFY(!ui(m_form).Timer2->isActive());
    QVERIFY(!ui(m_form).Timer3->isActive());
    // The only one of the four that runs after a plain start; tst_Startup reads it to tell whether
    // start-up got to its end.
    QVERIFY(ui(m_form).Timer4->isActive());
}

void tst_MainWindowLayout::followsResize() {
    // A hidden widget gets its resize event only when it is shown, so the window must be on screen
    // before the new size can be followed.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->resize(1000, 700);
    // Image1 takes what Panel1 leaves: 1000 - 33 = 967 wide and the full height, while the panel
    // keeps its width and only grows in height.
    QCOMPARE(ui(m_form).Image1->geometry(), QRect(33, 0, 967, 700));
    QCOMPARE(ui(m_form).Panel1->geometry(), QRect(0, 0, 33, 700));
}

// Widgets need a QApplication, which this main makes.
QTEST_MAIN(tst_MainWindowLayout)
#include "tst_MainWindowLayout.moc"
