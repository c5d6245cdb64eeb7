// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls/MessageDialog.h"
#include "app/controls/TextQuestion.h"
#include "app/FreeGroundMarks.h"
#include "app/ScaleGuessLine.h"
#include "app/ViewGuide.h"
#include "calibration/ScaleBarReader.h"
#include "calibration/ScaleBarReading.h"
#include "capture/LiveFollow.h"
#include "scan/FreeGroundLook.h"
#include "scan/FreeGroundWatch.h"
#include "support/BmpFixtures.h"
#include "support/ErrorRecorder.h"
#include "support/FormControls.h"
#include "support/FormFixture.h"
#include "support/MapFixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <QtTest>

namespace {
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);
constexpr QRgb Grey = 0xff7f7f7f;
} // namespace

// The window shows what its owners tell and hands on what follows between them: the map
// state on the toolbar over successive heartbeats, the zoom level on the track bar, the
// recapture's and the grab's effect on the zoom link.
class tst_FormBinding : public QObject {
    Q_OBJECT
private slots:
    void unknownBlinksAndForcesPointerMode();
    void linkedShowsRedLabelAndHidesTrackBar();
    void grabTurnsStateUnknownWhenZoomSlotOn();
    void screenshotReadsTheLevelAgain();
    void recaptureDropsZoomLink();
    void slotButtonsShowTemplates();
    void indicatorsFollowFlags();
    void gridMouseDrag();
    void modeButtons_data();
    void modeButtons();
    void trackBarSetsScale();
    void measureScaleByHand();
    void movesIgnoredOutsidePointerMode();
    void scanLineAndStopButton();
    void scanHoldsTheLiveUpdateBack();
    void saveAndEditWarnsOfAFailingEditor_data();
    void saveAndEditWarnsOfAFailingEditor();
    void saveAndEditInAnUnwritableFolderShowsTheBox();
    void liveButton_data();
    void liveButton();
    void newcomersGuide();
    void guessedScaleWarns_data();
    void guessedScaleWarns();
    void guessLineLiesOverThePicture();
    void freeGroundShown();
    void freeGroundTinted();
    void ownPoints();
    void ownPointsNote();
    void ownPointByKey();
    void viewMenuPlacesAndTakesOwnPoints();
    void circlesShownAsDrawn_data();
    void circlesShownAsDrawn();
};

void tst_FormBinding::unknownBlinksAndForcesPointerMode() {
    FormFixture f;
    TForm2& form = f.start();
    ui(form).sbGrid->click();
    QVERIFY(!ui(form).Shape1->isHidden());
    form.calibration().setMapUnknown(true);

    QList<QColor> blink;
    for (int tick = 0; tick < 4; ++tick) {
        form.Timer4Timer();
        blink << ui(form).Shape5->brush();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    }
    QCOMPARE(blink, QList<QColor>({Maroon, Red, Maroon, Red}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)"));
    QVERIFY(ui(form).sbMuis->isChecked());
    QVERIFY(ui(form).Shape1->isHidden());
    QVERIFY(!ui(form).sb_oog->isEnabled());
    QVERIFY(ui(form).SpeedButton6->toolTip().startsWith("Google Maps autozoom is niet gekoppeld."));

    form.calibration().setMapUnknown(false);
    form.Timer4Timer();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr); // pushed once, restored once
    QCOMPARE(ui(form).Shape5->brush(), Red);
    QCOMPARE(ui(form).SpeedButton6->toolTip(), QStringLiteral("Google Maps autozoom"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)")); // left alone
    QVERIFY(ui(form).Timer4->isActive());
}

void tst_FormBinding::linkedShowsRedLabelAndHidesTrackBar() {
    FormFixture f;
    TForm2& form = f.start();
    form.Timer4Timer();
    QCOMPARE(ui(form).lbSchaal->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QVERIFY(!ui(form).TrackBar1->isHidden());
    form.LinkZoom(300, 100);
    QVERIFY(!ui(form).shapezoom->isHidden());
    QCOMPARE(ui(form).shapezoom->pos(), QPoint(33 + 300 - 11, 100 - 11));
    form.Timer4Timer();
    QCOMPARE(ui(form).lbSchaal->palette().color(QPalette::WindowText), Red);
    QVERIFY(ui(form).TrackBar1->isHidden());
}

void tst_FormBinding::grabTurnsStateUnknownWhenZoomSlotOn() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautozoom=1\r\n");
    f.whiteScreen();
    TForm2& form = f.start();
    QVERIFY(!form.calibration().mapUnknown());
    ui(form).SpeedButton1->click();
    QVERIFY(form.calibration().mapUnknown());
    form.Timer4Timer();
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (map onbekend)"));
    form.calibration().setMapUnknown(false);
    form.Timer4Timer();
}

// "Neem screenshot" keeps a link and reads the level again from the new grab; the track
// bar and the label show it.
void tst_FormBinding::screenshotReadsTheLevelAgain() {
    FormFixture f;
    TForm2& form = f.start();
    form.recapture().setNotCaptured(false);
    form.LinkZoom(300, 100); // linked, no mark yet
    QImage screen(1280, 800, QImage::Format_RGB32);
    screen.fill(Qt::white);
    const QPoint view = ui(form).Image1->mapToGlobal(QPoint());
    screen.setPixel(view + QPoint(307, 117 + 24), Grey); // level 4 on the new grab
    f.screen.desktop = screen;
    form.slotStore().setFlag(Slot::Zoom, true);

    ui(form).SpeedButton1->click();

    QCOMPARE(ui(form).TrackBar1->value(), 4);
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("50m"));
    QCOMPARE(form.mapScale().scaleMeters(), 50);
    QCOMPARE(form.windowTitle(), QStringLiteral("Ringwacht (kaart)"));
    QVERIFY(!form.calibration().mapUnknown()); // kept
    QVERIFY(!ui(form).shapezoom->isHidden());
}

void tst_FormBinding::recaptureDropsZoomLink() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\nautozoom=1\r\n");
    f.whiteScreen();
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE_WITH_TIMEOUT(f.screen.grabbedAreas.size(), 1, 3000); // the first recapture
    form.calibration().setMapUnknown(false);
    form.LinkZoom(300, 100); // the zoom link holds

    ui(form).Timer3->start();
    form.Timer3Timer();

    QVERIFY(ui(form).shapezoom->isHidden());
    QVERIFY(form.calibration().mapUnknown());
    QVERIFY(!ui(form).Timer3->isActive());
}

void tst_FormBinding::slotButtonsShowTemplates() {
    FormFixture f;
    const BmpFixture big = directBmp(32, 32, 24);
    f.writeFile("icon2.bmp", big.bytes);
    TForm2& form = f.start();
    const QString empty = QStringLiteral("Leeg: klik om een icoon te leren");
    QCOMPARE(form.GetIconButton(Slot::Icon2)->glyph(), big.expected);
    QVERIFY(form.GetIconButton(Slot::Icon2)->toolTip().isEmpty());
    QVERIFY(form.GetIconButton(Slot::Icon1)->glyph().isNull());
    // An empty slot says how to fill it, from the start and once cleared.
    QCOMPARE(form.GetIconButton(Slot::Icon1)->toolTip(), empty);
    QCOMPARE(form.GetIconButton(Slot::Icon3)->toolTip(), empty);
    form.slotStore().clearTemplate(Slot::Icon2);
    QVERIFY(form.GetIconButton(Slot::Icon2)->glyph().isNull());
    QCOMPARE(form.GetIconButton(Slot::Icon2)->toolTip(), empty);
    // A flat icon is matched exactly, and its button says so.
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(QColor(0xe8, 0xe4, 0xd8));
    form.slotStore().setTemplate(Slot::Icon3, Bitmap(flat));
    QVERIFY(form.GetIconButton(Slot::Icon3)->toolTip().contains(QStringLiteral("effen kleur")));
    // Taught at a map pixel ratio of 2, the middle of a plain marker comes with the whole
    // marker, which is not flat: it is matched tolerantly.
    QImage plainMarker(32, 32, QImage::Format_RGB32);
    plainMarker.fill(QColor(0xf2, 0xef, 0xe9));
    QPainter(&plainMarker).fillRect(2, 2, 28, 28, QColor(0x1c, 0x3a, 0x6a));
    QPainter(&plainMarker).fillRect(5, 5, 22, 22, QColor(0xe8, 0xe4, 0xd8));
    form.slotStore().setTemplate(Slot::Icon3, Bitmap(flat), plainMarker);
    QVERIFY(form.GetIconButton(Slot::Icon3)->toolTip().isEmpty());
    form.slotStore().setTemplate(Slot::Icon3, Bitmap(big.expected));
    QVERIFY(form.GetIconButton(Slot::Icon3)->toolTip().isEmpty());
}

void tst_FormBinding::indicatorsFollowFlags() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nicon1=0\r\nicon3=1\r\nautozoom=1\r\n");
    TForm2& form = f.start();
    QVERIFY(!ui(form).Shape2->isVisibleTo(&form));
    QVERIFY(!ui(form).Shape3->isVisibleTo(&form));
    QVERIFY(ui(form).Shape4->isVisibleTo(&form));
    QVERIFY(ui(form).Shape5->isVisibleTo(&form));
    form.slotStore().setFlag(Slot::Icon1, true);
    form.UpdateIconFlags();
    QVERIFY(ui(form).Shape2->isVisibleTo(&form));
}

// Real mouse events on the grid rectangle: a press starts the drag at once, moves over the
// rectangle drag it.
namespace {

// A pointer move over `widget` with `buttons` held, delivered to it directly: QTest's moves
// go through the platform's cursor, which not every platform has.
void moveOver(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

void tst_FormBinding::gridMouseDrag() {
    FormFixture f;
    TForm2* form = &f.start();
    ui(form).sbGrid->click();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    Shape* shape = ui(form).Shape1;
    moveOver(shape, QPoint(100, 100));
    QCOMPARE(int(shape->cursor().shape()), int(Qt::SizeAllCursor));
    QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(shape->dragging());
    moveOver(shape, QPoint(130, 120), Qt::LeftButton);
    QCOMPARE(shape->pos(), QPoint(182, 58));
    QCOMPARE(form->gridRectangle().lastPointer().x(),
             100); // no mouse-move handling during the drag
    QTest::mouseRelease(shape, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!shape->dragging());
}

void tst_FormBinding::modeButtons_data() {
    QTest::addColumn<int>("button"); // 0 pointer, 1 grid, 2 full view
    QTest::addColumn<bool>("gridShown");
    QTest::addColumn<bool>("startEnabled");
    QTest::newRow("mouse pointer") << 0 << false << false;
    QTest::newRow("grid") << 1 << true << true;
    QTest::newRow("full view") << 2 << false << true;
}

void tst_FormBinding::modeButtons() {
    QFETCH(int, button);
    QFETCH(bool, gridShown);
    QFETCH(bool, startEnabled);
    FormFixture f;
    TForm2& form = f.start();
    ui(form).sbGrid->click(); // from another mode
    SpeedButton* buttons[] = {ui(form).sbMuis, ui(form).sbGrid, ui(form).sbFull};
    buttons[button]->click();
    QVERIFY(buttons[button]->isChecked());
    QCOMPARE(int(form.scanRun().mode()),
             int(std::array{ScanMode::Pointer, ScanMode::Grid, ScanMode::Full}[size_t(button)]));
    QCOMPARE(!ui(form).Shape1->isHidden(), gridShown);
    QCOMPARE(ui(form).sb_oog->isEnabled(), startEnabled);
}

void tst_FormBinding::trackBarSetsScale() {
    FormFixture f;
    TForm2& form = f.start();
    ui(form).TrackBar1->setValue(3);
    QCOMPARE(form.mapScale().scaleMeters(), 20);
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("20m"));
    QCOMPARE(form.MetersPerPixel(), 0.37);
    ui(form).lbSchaal->setText("untouched");
    ui(form).TrackBar1->setValue(3); // the same position runs nothing
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("untouched"));
    ui(form).TrackBar1->setValue(9); // held within 1 to 7
    QCOMPARE(form.mapScale().scaleMeters(), 400);
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("400m"));
}

// "Meet schaal", a drag over the capture view and an answer: the circles follow the measured
// scale until the track bar is moved, and the label says where the scale came from.
void tst_FormBinding::measureScaleByHand() {
    QStringList questions;
    setTextAsker([&questions](const QString& question) {
        questions << question;
        return QStringLiteral("1,5 km");
    });
    FormFixture f;
    TForm2& form = f.start();
    ui(form).sbMeet->click();
    MeasureLine* line = ui(form).MeetLine;
    QVERIFY(!line->isHidden());
    QVERIFY(ui(form).sbMeet->isChecked());
    QTest::mousePress(line, Qt::LeftButton, {}, QPoint(100, 200));
    moveOver(line, QPoint(130, 240), Qt::LeftButton);
    QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(160, 280));
    QTRY_COMPARE(form.mapScale().source(), MapScale::Source::Measured);
    setTextAsker({});
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().startsWith("Hoe lang is de lijn van 100 pixels?"),
             qPrintable(questions.first()));
    QCOMPARE(form.cacheMarker().radius(), 11); // 161 m at 15 m a pixel
    QCOMPARE(ui(form).lbSchaal->text(), QStringLiteral("gemeten"));
    QCOMPARE(ui(form).lbSchaal->toolTip(),
             QStringLiteral("Schaal met de hand gemeten: 1,5 km = 100 px"));
    QVERIFY(line->isHidden());
    QVERIFY(!ui(form).sbMeet->isChecked());

    ui(form).TrackBar1->setValue(3);
    QCOMPARE(form.mapScale().source(), MapScale::Source::Step);
    QCOMPARE(ui(form).lbSchaal->toolTip(), QStringLiteral("Schaal van de schuif: 20 m"));
}

// The pointer's moves start pointer scans only in pointer mode and after the first grab.
void tst_FormBinding::movesIgnoredOutsidePointerMode() {
    FormFixture f;
    TForm2* form = &f.start();
    ui(form).image->setGrab(makeMap(819, 545, 5, 5).picture);
    form->recapture().setNotCaptured(false);
    ui(form).sbFull->click();
    form->Image1MouseMove(100, 100);
    QVERIFY(!ui(form).Timer1->isActive());
    QCOMPARE(form->scanRun().lastPointer().x(), 0);
    ui(form).sbMuis->click();
    form->recapture().setNotCaptured(true);
    form->Image1MouseMove(100, 100);
    QVERIFY(!ui(form).Timer1->isActive());
    form->recapture().setNotCaptured(false);
    form->Image1MouseMove(100, 100);
    QVERIFY(ui(form).Timer1->isActive());
}

// "Start scan" shows the stop button and the scan line over the column being scanned; the
// stop button ends the scan at the next pump.
void tst_FormBinding::scanLineAndStopButton() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nfill=0\r\n");
    TForm2* form = &f.start();
    ui(form).image->setGrab(makeMap(819, 545, 40, 17).picture);
    ui(form).sbFull->click();
    form->show();
    form->scanRun().setPumpInterval(0); // events after every column
    int lineAt = -1;
    bool stopShown = false;
    QTimer::singleShot(0, form, [&] {
        lineAt = ui(form).Bevel1->x() - ui(form).Image1->x();
        stopShown = ui(form).sbStop->isVisible() && ui(form).Bevel1->isVisible();
        QCOMPARE(ui(form).Bevel1->height(), 545);
        ui(form).sbStop->click();
    });
    ui(form).sb_oog->click();

    QCOMPARE(lineAt, 0);
    QVERIFY(stopShown);
    QVERIFY(ui(form).Bevel1->isHidden());
    QVERIFY(ui(form).sbStop->isHidden());
    QCOMPARE(form->scanRun().lastPumps(), 1);
}

// A scan under way tells following, whose update waits for its end.
void tst_FormBinding::scanHoldsTheLiveUpdateBack() {
    FormFixture f;
    TForm2* form = &f.start();
    ui(form).image->setGrab(makeMap(819, 545, 40, 17).picture);
    ui(form).sbFull->click();
    form->show();
    form->scanRun().setPumpInterval(0); // events after every column
    QList<bool> busy;
    connect(&form->scanRun(), &ScanRun::scanLineMoved, form, [&] {
        if (busy.isEmpty())
            busy << form->liveFollow().busy();
    });
    ui(form).sb_oog->click();
    busy << form->liveFollow().busy();
    QCOMPARE(busy, QList<bool>({true, false}));
}

void tst_FormBinding::saveAndEditWarnsOfAFailingEditor_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("warning");
    QTest::newRow("cannot start") << "/no/such/editor --new"
                                  << "De editor \"/no/such/editor\" kan niet worden gestart.";
    const QString failing = qEnvironmentVariable("RECORD_ARGS");
    QTest::newRow("ends with an error")
        << QStringLiteral("\"%1\" --fail=4").arg(failing)
        << QStringLiteral("De editor \"%1\" is gestopt met foutcode 4.").arg(failing);
}

// The warning of an editor that cannot start comes at once, that of one that ends with an
// error soon after when it has ended.
void tst_FormBinding::saveAndEditWarnsOfAFailingEditor() {
    QFETCH(QString, editor);
    QFETCH(QString, warning);
    QStringList warnings;
    setWarningPresenter([&warnings](const QString& text) { warnings << text; });
    FormFixture f;
    f.dir.writeIni(QStringLiteral("[settings]\r\neditor=%1\r\n").arg(editor).toLocal8Bit());
    TForm2& form = f.start();
    ui(form).SpeedButton3->click();
    QTRY_COMPARE(warnings, QStringList(warning));
    setWarningPresenter({});
    QVERIFY(f.exists("RingwachtTemp.bmp"));
}

void tst_FormBinding::saveAndEditInAnUnwritableFolderShowsTheBox() {
    ErrorRecorder errors;
    TestAppDir dir(TestAppDir::Access::Unwritable);
    MemoryScreenSource screen;
    TForm2 form(screen, dir.exeName());
    errors.reports.clear(); // start-up could not write its settings either
    ui(form).SpeedButton3->click();
    QCOMPARE(errors.texts().size(), 1);
    QVERIFY2(errors.texts().first().startsWith(
                 QStringLiteral("Cannot create file \"%1RingwachtTemp.bmp\".")
                     .arg(QDir::toNativeSeparators(dir.path()))),
             qPrintable(errors.texts().first()));
}

void tst_FormBinding::liveButton_data() {
    QTest::addColumn<ScreenSource::LiveSupport>("support");
    QTest::addColumn<QString>("hintPart"); // of the button's hint while off
    QTest::newRow("can follow") << ScreenSource::LiveSupport::Available
                                << QStringLiteral("de cirkels volgen");
    QTest::newRow("Wayland") << ScreenSource::LiveSupport::NotOnThisDesktop
                             << QStringLiteral("Het werkt onder X11 en Windows");
    QTest::newRow("old Windows") << ScreenSource::LiveSupport::CannotExclude
                                 << QStringLiteral("versie 2004");
    QTest::newRow("no Composite") << ScreenSource::LiveSupport::NoBeneathRead
                                  << QStringLiteral("Composite");
}

// "Volg de kaart": pressed while on and kept in "live"; where the source cannot follow,
// disabled with the reason as its hint; while on the grid frame's hint says it cannot be
// dragged, and a pick takes the view's clicks back.
void tst_FormBinding::liveButton() {
    QFETCH(ScreenSource::LiveSupport, support);
    QFETCH(QString, hintPart);
    FormFixture f;
    f.whiteScreen();
    f.screen.readsBeneath = true;
    f.screen.live = support;
    TForm2& form = f.start();
    form.show();
    const bool available = support == ScreenSource::LiveSupport::Available;
    QCOMPARE(ui(form).sbLive->isEnabled(), available);
    QVERIFY2(ui(form).sbLive->toolTip().contains(hintPart), qPrintable(ui(form).sbLive->toolTip()));
    if (!available)
        return;

    ui(form).sbLive->click();
    QVERIFY(form.liveFollow().isOn());
    QVERIFY(ui(form).sbLive->isChecked());
    QVERIFY(f.readFile(QStringLiteral("Setup.ini")).contains("live=1"));
    QVERIFY(ui(form).Shape1->toolTip().contains(QStringLiteral("aan de rand")));
    QCOMPARE(f.screen.inputHoles.last(), ui(form).Image1->geometry());
    // The update: a grab beneath the window, never hidden.
    QTRY_VERIFY(form.liveFollow().updates() >= 1);
    QVERIFY(!f.screen.windowVisibleAtGrab.contains(false));

    // The icon panel over the view keeps its clicks; so does the grid rectangle's rim.
    const QRegion view(ui(form).Image1->geometry());
    ui(form).SpeedButton2->click();
    QVERIFY(ui(form).Panel2->isVisible());
    QCOMPARE(f.screen.inputHoles.last(), view - ui(form).Panel2->geometry());
    ui(form).Button1->click(); // "Maak icoon": the next click on the view is the pick's
    QCOMPARE(f.screen.inputHoles.last(), QRegion());
    form.Image1MouseMove(100, 100);
    form.Image1Click();
    const QRegion panel = ui(form).Panel2->isVisible() ? ui(form).Panel2->geometry() : QRect();
    QCOMPARE(f.screen.inputHoles.last(), view - panel);
    ui(form).Button3->click(); // the panel's close button
    ui(form).sbGrid->click();
    const QRect grid = ui(form).Shape1->geometry();
    QCOMPARE(f.screen.inputHoles.last(),
             view - (QRegion(grid) - QRect(grid.topLeft() + QPoint(12, 12),
                                           grid.size() - QSize(12 + 50, 12 + 50))));

    ui(form).sbLive->click();
    QVERIFY(!form.liveFollow().isOn());
    QVERIFY(f.readFile(QStringLiteral("Setup.ini")).contains("live=0"));
    QCOMPARE(f.screen.inputHoles.last(), QRect());
    QVERIFY(ui(form).Shape1->toolTip().isEmpty());
}

namespace {

int pixelsLike(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& like) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += like(image.pixel(x, y));
    return count;
}

// RINGWACHT_DOCS_SHOTS names a folder: the window is saved there as the README shows it.
void saveForDocs(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("RINGWACHT_DOCS_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QLatin1String(name)));
}

} // namespace

// The newcomer's guide: the first steps in the view until the first grab (as the window opens
// with automaximize=1: grey, waiting for the camera), then one line along the view's top
// until an icon is taught; gone once one is, back when the last is cleared.
void tst_FormBinding::newcomersGuide() {
    FormFixture f;
    TForm2& form = f.start();
    form.mapScale().chooseStep(6); // a scale chosen: only the guide lies over the view
    form.show();
    CaptureView& view = *ui(form).Image1;
    QCOMPARE(view.guide(), ViewGuide::FirstSteps);
    QImage shown = view.grab().toImage();
    // The panel's red edge and its dark text, the camera's picture among them.
    const auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto dark = [](QRgb c) { return qGray(c) < 80; };
    QVERIFY(pixelsLike(shown, view.rect(), red) > 500);
    QVERIFY(pixelsLike(shown, view.rect(), dark) > 1000);
    QVERIFY(viewGuideTexts(ViewGuide::FirstSteps).join(' ').contains("Maak icoon"));
    saveForDocs(form, "first-start.png");

    QImage screen(1280, 800, QImage::Format_RGB32);
    screen.fill(QColor(0xe8, 0xe4, 0xd8));
    f.screen.desktop = screen;
    ui(form).SpeedButton1->click();
    QCOMPARE(view.guide(), ViewGuide::TeachLine);
    shown = view.grab().toImage();
    const QRect band(0, 0, view.width(), 10);
    const QRect below(0, 40, view.width(), view.height() - 40);
    QVERIFY(pixelsLike(shown, band, dark) > band.width() * band.height() / 2);
    QCOMPARE(pixelsLike(shown, below, [](QRgb c) { return QColor(c) != QColor(0xe8, 0xe4, 0xd8); }),
             0);

    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    icon.setPixel(8, 8, qRgb(255, 255, 0));
    form.slotStore().setTemplate(Slot::Icon2, Bitmap(icon));
    QCOMPARE(view.guide(), ViewGuide::None);
    shown = view.grab().toImage();
    QCOMPARE(pixelsLike(shown, view.rect(),
                        [](QRgb c) { return QColor(c) != QColor(0xe8, 0xe4, 0xd8); }),
             0);
    form.slotStore().clearTemplate(Slot::Icon2);
    QCOMPARE(view.guide(), ViewGuide::TeachLine);
    if (qEnvironmentVariableIsSet("RINGWACHT_DOCS_SHOTS")) {
        // Over a map, as the README shows it.
        f.screen.desktop = makeSampleMap(1280, 800, 40, 8, false).map.picture;
        ui(form).SpeedButton1->click();
        saveForDocs(form, "teach-line.png");
    }
}

namespace {

const QColor Amber(255, 193, 7);
const QColor Beige(0xe8, 0xe4, 0xd8);

// The amber of the guessed scale's line, as it lies over the view.
bool amber(QRgb c) {
    return qRed(c) > 230 && qGreen(c) > 170 && qGreen(c) < 210 && qBlue(c) < 60;
}

// A grab of a plain beige screen, the view showing it.
void grabBeige(FormFixture& f, TForm2& form) {
    QImage screen(1280, 800, QImage::Format_RGB32);
    screen.fill(Beige);
    f.screen.desktop = screen;
    ui(form).SpeedButton1->click();
}

} // namespace

// Events on the window, in words: "bar" (the scale bar reader reads a bar), "lost" (it finds
// none), "hand" (the track bar moved to 100 m), "zoom" (a grab with the zoom link reads zoom
// level 4, 50 m). After them the scale label shows `caption`, and while the scale is a guess
// it is on amber, its hint says the scale was not measured, and a line across the view's top
// says how to give it; otherwise none of these.
void tst_FormBinding::guessedScaleWarns_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("guess");
    QTest::addColumn<QString>("caption");
    QTest::newRow("start-up") << QStringList() << true << "200m";
    QTest::newRow("a bar read") << QStringList{"bar"} << false << "balk";
    QTest::newRow("the bar lost") << QStringList{"bar", "lost"} << true << "200m";
    QTest::newRow("no bar found") << QStringList{"lost"} << true << "200m";
    QTest::newRow("the slider moved") << QStringList{"hand"} << false << "100m";
    QTest::newRow("the slider's step after the bar")
        << QStringList{"hand", "bar", "lost"} << false << "100m";
    QTest::newRow("a zoom level read") << QStringList{"zoom"} << false << "50m";
    QTest::newRow("the zoom level's step after the bar")
        << QStringList{"zoom", "bar", "lost"} << false << "50m";
}

void tst_FormBinding::guessedScaleWarns() {
    QFETCH(QStringList, events);
    QFETCH(bool, guess);
    QFETCH(QString, caption);
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n"); // the view keeps its size
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grabBeige(f, form);
    for (const QString& event : events) {
        if (event == "bar")
            emit form.scaleBarReader().scaleRead(ScaleReading{{200, "m", 200}, 123});
        else if (event == "lost")
            emit form.scaleBarReader().noScaleBar();
        else if (event == "hand")
            ui(form).TrackBar1->setValue(5);
        else if (event == "zoom") {
            form.LinkZoom(300, 100);
            const QPoint view = ui(form).Image1->mapToGlobal(QPoint());
            f.screen.desktop.setPixel(view + QPoint(307, 117 + 24), Grey); // level 4
            form.slotStore().setFlag(Slot::Zoom, true);
            ui(form).SpeedButton1->click();
        }
    }

    CaptureView& view = *ui(form).Image1;
    const QLabel& label = *ui(form).lbSchaal;
    QCOMPARE(view.scaleGuess(), guess);
    QCOMPARE(label.text(), caption);
    QCOMPARE(label.autoFillBackground(), guess);
    if (guess)
        QCOMPARE(label.palette().color(QPalette::Window), Amber);
    if (!events.isEmpty()) // shown once: before, the design's label has no hint
        QCOMPARE(label.toolTip().contains("Schaal niet gemeten"), guess);
    const QImage shown = view.grab().toImage();
    const QRect top(0, 0, view.width(), 10);
    const int covered = pixelsLike(shown, top, amber);
    QVERIFY2(guess ? covered > top.width() * top.height() / 2 : covered == 0,
             qPrintable(QString::number(covered)));
}

// The line lies over the view, never in the picture that is scanned and exported, nor over
// what the program drew: a circle crossing it stays visible. The guide starts below it, and
// the text is the one the user reads.
void tst_FormBinding::guessLineLiesOverThePicture() {
    QCOMPARE(scaleGuessText(), QStringLiteral("Schaal niet gemeten: leg de schaalbalk van de "
                                              "kaart naast of onder het venster, of meet met de "
                                              "liniaal"));
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n"); // the view keeps its size
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    CaptureView& view = *ui(form).Image1;
    QImage shown = view.grab().toImage();
    // Over the first steps too, at start-up.
    QVERIFY(view.scaleGuess());
    QCOMPARE(view.guide(), ViewGuide::FirstSteps);
    const QRect band = scaleGuessBand(view.font(), view.rect());
    QVERIFY(band.height() >= 16 && band.height() < 40);
    QVERIFY(pixelsLike(shown, band, amber) > band.width() * band.height() / 2);

    grabBeige(f, form);
    QCOMPARE(form.captureImage().view(), form.captureImage().grab()); // nothing drawn in
    QCOMPARE(view.guide(), ViewGuide::TeachLine);
    // A circle's ring across the line, and its light fill beside it, drawn as the program
    // draws on the view: the ring stays above the line, the fill under it.
    QImage& picture = form.captureImage().view();
    for (int x = 200; x < 260; ++x)
        picture.setPixel(x, 6, Red.rgb());
    for (int x = 260; x < 340; ++x)
        picture.setPixel(x, 6, qRgb(255, 200, 200));
    form.captureImage().viewDrawn(QRect(200, 6, 140, 1));
    shown = view.grab().toImage();
    for (int x = 200; x < 260; ++x)
        QCOMPARE(QColor(shown.pixel(x, 6)), Red);
    QVERIFY(amber(shown.pixel(300, 6)));
    // The teach line, dark, below the amber one; the picture as it is below both.
    const QRect teach(0, band.bottom() + 2, view.width(), 8);
    const auto dark = [](QRgb c) { return qGray(c) < 80; };
    QVERIFY(pixelsLike(shown, teach, dark) > teach.width() * teach.height() / 2);
    const QRect below(0, band.bottom() + 40, picture.width(),
                      picture.height() - band.bottom() - 40);
    QCOMPARE(shown.copy(below).convertToFormat(QImage::Format_RGB32), picture.copy(below));

    form.mapScale().chooseStep(4); // measured: the line goes, the teach line takes the top
    shown = view.grab().toImage();
    QCOMPARE(pixelsLike(shown, band, amber), 0);
    QVERIFY(pixelsLike(shown, QRect(0, 0, view.width(), 10), dark) > view.width() * 5);
}

// The free ground over the view once a whole region scan of the grab is done: the most-room
// mark on the spot farthest from the circles whose own circle fits the scanned area, with its
// distance, and the readout beside the pointer at pointer rate; a new grab takes both away.
// At the start-up step, 3 m a pixel: 161 m are 53.7 pixels.
void tst_FormBinding::freeGroundShown() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n"); // the view keeps its size
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grabBeige(f, form);
    auto* readout = form.findChild<SpotReadout*>(QStringLiteral("spotReadout"));
    auto* mark = form.findChild<MostRoomMark*>(QStringLiteral("mostRoomMark"));
    QVERIFY(readout && mark);
    const QPoint view = ui(form).Image1->pos();
    emit ui(form).Image1->mouseMoved(300, 200);
    QVERIFY(readout->isHidden()); // nothing scanned yet
    form.MarkCache(93, 43);       // a circle around (100, 50)
    // A pointer's scan found it: near it too close, elsewhere not known.
    emit ui(form).Image1->mouseMoved(130, 90);
    QCOMPARE(readout->text(), QStringLiteral("te dichtbij: 150 m"));
    emit ui(form).Image1->mouseMoved(400, 300);
    QCOMPARE(readout->text(), QStringLiteral("onbekend: buiten het gescande gebied"));
    QVERIFY(mark->isHidden());
    emit form.scanRun().regionScanned(QRect(QPoint(0, 0), ui(form).Image1->size()));
    // Icons fit from (0, 0) to (803, 529): centres from (7, 7) to (810, 536); the spots whose
    // circle fits from (61, 61) to (756, 482): the farthest from (100, 50) is (756, 482), 785.5
    // pixels, 2356 m away.
    QVERIFY(mark->isVisible());
    QVERIFY(mark->marked());
    QCOMPARE(mark->text(), QStringLiteral("meeste ruimte: 2356 m"));
    QCOMPARE(mark->label(), QStringLiteral("2356 m"));
    QCOMPARE(mark->pos() + mark->ringCentre(), QPoint(756, 482) + view);
    // The mark and its distance stay well within a safety radius of the spot, so they cover
    // no marker that has a circle (16 pixels across, its centre 53.7 pixels away or more).
    const QRect around(mark->pos(), mark->size());
    for (const QPoint& corner :
         {around.topLeft(), around.topRight(), around.bottomLeft(), around.bottomRight()}) {
        const QPoint off = corner - (QPoint(756, 482) + view);
        QVERIFY(std::hypot(off.x(), off.y()) < 53.7 - 8 * std::sqrt(2.0));
    }
    emit ui(form).Image1->mouseMoved(760, 478);
    QCOMPARE(readout->text(), QStringLiteral("meeste ruimte: 2356 m"));
    // A pointer's scan finds a cache on that spot: the most room is found anew.
    form.MarkCache(756 - 7, 482 - 7);
    emit form.scanRun().scanningChanged(false);
    // Now on the bottom row, as far from both: (286, 482), 470 px from (756, 482).
    QCOMPARE(mark->text(), QStringLiteral("meeste ruimte: 1410 m"));
    QCOMPARE(mark->pos() + mark->ringCentre(), QPoint(286, 482) + view);
    emit ui(form).Image1->mouseMoved(760, 478);
    QCOMPARE(readout->text(), QStringLiteral("te dichtbij: 17 m"));
    emit ui(form).Image1->mouseMoved(130, 90); // 50 pixels from the centre
    QVERIFY(readout->isVisible());
    QCOMPARE(readout->text(), QStringLiteral("te dichtbij: 150 m"));
    QVERIFY(!readout->geometry().contains(QPoint(130, 90) + view));
    emit ui(form).Image1->mouseMoved(400, 300); // 390.5 pixels
    QCOMPARE(readout->text(), QStringLiteral("vrij: 1172 m tot de dichtstbijzijnde cache"));
    QVERIFY(!readout->geometry().contains(QPoint(400, 300) + view));
    emit ui(form).Image1->mouseMoved(800, 300); // a cache could lie just past the view's edge
    QCOMPARE(readout->text(), QStringLiteral("onbekend: te dicht bij de rand"));
    QVERIFY(readout->geometry().right() < 800 + view.x()); // turned to the pointer's left
    emit ui(form).Image1->mouseLeft();
    QVERIFY(readout->isHidden());
    QCOMPARE(form.captureImage().view().pixel(286, 482), Beige.rgb()); // not in the picture
    grabBeige(f, form);
    QVERIFY(mark->isHidden());
    emit ui(form).Image1->mouseMoved(400, 300);
    QVERIFY(readout->isHidden());
}

// With freetint=1 the free ground is tinted over the view after a whole region scan: every
// spot whose circle fits the scanned area and holds no centre, and nothing else; the picture
// stays as it was, and a new grab takes the tint away. Off by default: no tint at all.
void tst_FormBinding::freeGroundTinted() {
    for (const bool on : {false, true}) {
        FormFixture f;
        f.dir.writeIni(on ? "[settings]\r\nautomaximize=0\r\nfreetint=1\r\n"
                          : "[settings]\r\nautomaximize=0\r\n");
        TForm2& form = f.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        grabBeige(f, form);
        auto* tint = form.findChild<FreeGroundTint*>(QStringLiteral("freeGroundTint"));
        QVERIFY(tint);
        form.MarkCache(193, 143); // a circle around (200, 150)
        emit form.scanRun().regionScanned(QRect(QPoint(0, 0), ui(form).Image1->size()));
        QCOMPARE(tint->isVisible(), on);
        if (!on) {
            QVERIFY(!f.readFile("Setup.ini").contains("freetint")); // not written
            continue;
        }
        const QPoint view = ui(form).Image1->pos();
        // The spots whose circle fits: (61, 61) to (756, 482).
        QCOMPARE(tint->geometry(), QRect(QPoint(61, 61), QPoint(756, 482)).translated(view));
        const auto tinted = [&](const QPoint& at) {
            return qAlpha(tint->tint().pixel(at + view - tint->pos())) > 0;
        };
        QVERIFY(!tinted(QPoint(200, 150)));      // the centre
        QVERIFY(!tinted(QPoint(200 + 53, 150))); // 53 pixels: within 161 m
        QVERIFY(tinted(QPoint(200 + 54, 150)));  // 54 pixels: free
        QVERIFY(tinted(QPoint(700, 400)));
        QCOMPARE(form.captureImage().view().pixel(700, 400), Beige.rgb()); // not in the picture
        grabBeige(f, form);
        QVERIFY(tint->isHidden());
    }
}

// An own point placed by hand gets a blue circle of 161 m over the view and counts for the
// readout and the most room as a circle's centre does; taken away, it counts no more; a new
// grab takes it away.
void tst_FormBinding::ownPoints() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n");
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grabBeige(f, form);
    auto* circles = form.findChild<OwnPointCircles*>(QStringLiteral("ownPointCircles"));
    auto* readout = form.findChild<SpotReadout*>(QStringLiteral("spotReadout"));
    auto* mark = form.findChild<MostRoomMark*>(QStringLiteral("mostRoomMark"));
    QVERIFY(circles && readout && mark);
    QCOMPARE(circles->geometry(), ui(form).Image1->rect());
    form.MarkCache(93, 43); // a circle around (100, 50)
    emit form.scanRun().regionScanned(QRect(QPoint(0, 0), ui(form).Image1->size()));
    QCOMPARE(mark->text(), QStringLiteral("meeste ruimte: 2356 m")); // at (756, 482)
    FreeGroundWatch& ground = form.freeGround();
    ground.addOwnPoint(QPoint(700, 450)); // a final near the most room
    QCOMPARE(circles->points(), QList<QPoint>{QPoint(700, 450)});
    emit ui(form).Image1->mouseMoved(730, 490); // 50 pixels from it
    QCOMPARE(readout->text(), QStringLiteral("te dichtbij: 150 m"));
    QVERIFY(mark->text() != QStringLiteral("meeste ruimte: 2356 m"));
    // Drawn on the widget: the ring 161 m out, blue; the picture stays as it was.
    const QImage shown = ui(form).Image1->grab().toImage();
    QCOMPARE(shown.pixel(700 + 54, 450), OwnPointColour);
    QCOMPARE(form.captureImage().view().pixel(700 + 54, 450), Beige.rgb());
    QCOMPARE(ground.ownPointNear(QPoint(705, 455)), std::optional<QPoint>(QPoint(700, 450)));
    QVERIFY(!ground.ownPointNear(QPoint(720, 450)));
    ground.removeOwnPoint(QPoint(700, 450));
    QVERIFY(circles->points().isEmpty());
    QCOMPARE(mark->text(), QStringLiteral("meeste ruimte: 2356 m"));
    ground.addOwnPoint(QPoint(300, 300));
    grabBeige(f, form);
    QVERIFY(circles->points().isEmpty());
    QVERIFY(ground.ownPoints().isEmpty());
}

// The view's menu, asked for with the right button: "Eigen punt hier" places an own point
// where it was pressed, and over an own point "Eigen punt weghalen" takes it away. The readout
// goes while the menu is open and stays away after it (what it said no longer holds) until
// the pointer moves over the view again.
void tst_FormBinding::viewMenuPlacesAndTakesOwnPoints() {
    // Under Wine a menu opened by a synthetic press shows at times and at times not (its exec()
    // then returns at once or waits for ever): the Windows build's menu is seen by hand under
    // Wine (docs/free-ground-windows.png), and with a real pointer on Wayland.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("a menu from a synthetic press does not show dependably under Wine");
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n");
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grabBeige(f, form);
    auto* circles = form.findChild<OwnPointCircles*>(QStringLiteral("ownPointCircles"));
    auto* readout = form.findChild<SpotReadout*>(QStringLiteral("spotReadout"));
    QVERIFY(circles && readout);
    form.MarkCache(93, 43); // a circle around (100, 50)
    emit form.scanRun().regionScanned(QRect(QPoint(0, 0), ui(form).Image1->size()));
    CaptureView& view = *ui(form).Image1;
    struct Step {
        QPoint at;
        QString item;
        QList<QPoint> after;
    };
    for (const Step& step :
         {Step{QPoint(400, 300), QStringLiteral("Eigen punt hier"), {QPoint(400, 300)}},
          Step{QPoint(404, 303), QStringLiteral("Eigen punt weghalen"), {}}}) {
        emit view.mouseMoved(step.at.x(), step.at.y());
        QVERIFY(readout->isVisible());
        QStringList items;
        bool readoutShownInMenu = true;
        // The menu's own event loop runs while it is open: looked for from a timer in it.
        QTimer menuOpen;
        menuOpen.setInterval(10);
        connect(&menuOpen, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menuOpen.stop();
            readoutShownInMenu = readout->isVisible();
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    items << action->text();
            for (QAction* action : menu->actions())
                if (action->text() == step.item)
                    action->trigger();
            menu->close();
        });
        menuOpen.start();
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, step.at);
        menuOpen.stop();
        QCOMPARE(items,
                 (QStringList{step.item, QStringLiteral("Plaatje voor de reviewer opslaan")}));
        QVERIFY(!readoutShownInMenu);
        QCOMPARE(circles->points(), step.after);
        QVERIFY(readout->isHidden());
        emit view.mouseMoved(step.at.x(), step.at.y());
        QVERIFY(readout->isVisible());
    }
    // Placed and taken away: the readout tells of the circle around (100, 50) alone again, at
    // (404, 303) 395.5 pixels away.
    QCOMPARE(readout->text(), QStringLiteral("vrij: 1187 m tot de dichtstbijzijnde cache"));
}

// The key E places an own point at the pointer over the view and takes it away again, as the
// view's menu does: the way in while following live, where the right click goes to the map.
void tst_FormBinding::ownPointByKey() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n");
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    FreeGroundWatch& ground = form.freeGround();
    QCursor::setPos(ui(form).Image1->mapToGlobal(QPoint(300, 200)));
    QTest::keyClick(&form, Qt::Key_E);
    QVERIFY(ground.ownPoints().isEmpty()); // nothing grabbed yet
    grabBeige(f, form);
    QTest::keyClick(&form, Qt::Key_E);
    QCOMPARE(ground.ownPoints(), QList<QPoint>{QPoint(300, 200)});
    QCursor::setPos(ui(form).Image1->mapToGlobal(QPoint(304, 203)));
    QTest::keyClick(&form, Qt::Key_E); // within reach: taken away
    QVERIFY(ground.ownPoints().isEmpty());
    QCursor::setPos(ui(form).Image1->mapToGlobal(QPoint(-5, 200))); // off the view
    QTest::keyClick(&form, Qt::Key_E);
    QVERIFY(ground.ownPoints().isEmpty());
}

// Following the map, own points the icons of a new picture cannot carry are hidden, and a
// note in the view's bottom left corner says why; turned off, the note goes with them.
void tst_FormBinding::ownPointsNote() {
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n");
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grabBeige(f, form);
    auto* circles = form.findChild<OwnPointCircles*>(QStringLiteral("ownPointCircles"));
    QVERIFY(circles);
    const QRect whole(QPoint(0, 0), ui(form).Image1->size());
    for (const QPoint& at : {QPoint(93, 43), QPoint(300, 200), QPoint(500, 90)})
        form.MarkCache(at.x(), at.y());
    emit form.scanRun().regionScanned(whole);
    FreeGroundWatch& ground = form.freeGround();
    ground.addOwnPoint(QPoint(400, 300));
    ground.setFollowing(true);
    grabBeige(f, form); // no icon: the map's move cannot be told
    emit form.scanRun().regionScanned(whole);
    QVERIFY(circles->points().isEmpty());
    QCOMPARE(circles->note(),
             QStringLiteral("Eigen punten: de kaart bewoog onvolgbaar (te weinig iconen)"));
    QVERIFY(circles->isVisible());
    const QRect box = circles->noteBox();
    QVERIFY(whole.contains(box));
    QCOMPARE(box.left(), 6);
    QCOMPARE(box.bottom(), whole.bottom() - 6);
    const QImage shown = ui(form).Image1->grab().toImage();
    QCOMPARE(shown.pixel(box.left(), box.center().y()), OwnPointColour);
    ground.setFollowing(false);
    QVERIFY(circles->note().isEmpty());
    QVERIFY(circles->isHidden());
}

void tst_FormBinding::circlesShownAsDrawn_data() {
    QTest::addColumn<int>("format");    // of the picture the view is shown on
    QTest::addColumn<QPoint>("offset"); // where on it the view's top left pixel lies
    // The painter's picture in the view's own format, or in the form of the window's buffer on
    // X11: the circles drawn on it in place; in another: on a copy of the pieces they make.
    QTest::newRow("the view's format") << int(QImage::Format_RGB32) << QPoint(0, 0);
    QTest::newRow("the view's format, moved") << int(QImage::Format_RGB32) << QPoint(33, 7);
    QTest::newRow("premultiplied, moved")
        << int(QImage::Format_ARGB32_Premultiplied) << QPoint(33, 7);
    QTest::newRow("another format, moved") << int(QImage::Format_RGB888) << QPoint(33, 7);
}

// The view shows the circles as they are drawn into the whole picture, also where a repaint
// covers only part of them; below the lines across its top, that is the picture. The view's
// pixels get no circles of their own until the whole picture is asked for.
void tst_FormBinding::circlesShownAsDrawn() {
    QFETCH(int, format);
    QFETCH(QPoint, offset);
    FormFixture f;
    f.dir.writeIni("[settings]\r\nautomaximize=0\r\n");
    TForm2& form = f.start();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grabBeige(f, form);
    CaptureImage& image = form.captureImage();
    image.setGrab(makeNoise(image.viewBase().width(), image.viewBase().height(), 50, 7));
    for (const QPoint& at :
         {QPoint(100, 120), QPoint(140, 150), QPoint(-5, 300), QPoint(700, 500), QPoint(400, 60)})
        form.cacheMarker().markCache(at.x(), at.y());
    QVERIFY(!image.overlayDrawnIn());
    QCOMPARE(image.viewBase(), image.grab()); // shares the grab's pixels
    CaptureView& view = *ui(form).Image1;
    const QRect band = scaleGuessBand(view.font(), view.rect());
    // Below the scale's line and the teach line under it.
    const QRect below(0, band.bottom() + 40, image.viewBase().width(),
                      image.viewBase().height() - band.bottom() - 40);
    QImage shown(view.size() + QSize(offset.x(), offset.y()), QImage::Format(format));
    shown.fill(Qt::black);
    // Piece by piece: a repaint of a few rectangles across the circles' edges.
    for (const QRect& piece : {QRect(0, 0, 819, 545), QRect(90, 100, 40, 77), QRect(0, 290, 30, 60),
                               QRect(380, 40, 300, 500)}) {
        view.render(&shown, piece.topLeft() + offset, QRegion(piece));
        const QImage& whole = image.view(); // drawn in only now
        QVERIFY(image.overlayDrawnIn());
        QCOMPARE(
            shown.convertToFormat(QImage::Format_RGB32).copy((below & piece).translated(offset)),
            whole.copy(below & piece));
        image.resetView(image.grab());
        QVERIFY(!image.overlayDrawnIn());
    }
}

QTEST_MAIN(tst_FormBinding)
#include "tst_FormBinding.moc"
