// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CaptureView.h"
#include "app/controls/ImageControl.h"
#include "app/controls/MeasureLine.h"
#include "app/controls/MessageDialog.h"
#include "app/controls/Panel.h"
#include "app/controls/Shape.h"
#include "app/controls/SpeedButton.h"
#include "app/controls/TextQuestion.h"
#include "app/FreeGroundMarks.h"
#include "app/KindsPanelView.h"
#include "app/PointerRest.h"
#include "app/uRingwacht.h"
#include "calibration/MapCalibration.h"
#include "calibration/MapPixelRatio.h"
#include "calibration/MapScale.h"
#include "calibration/SafetyRadius.h"
#include "calibration/ScaleBarReader.h"
#include "calibration/ScaleMeasure.h"
#include "calibration/TextReader.h"
#include "capture/CaptureImage.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "export/EditorLaunch.h"
#include "export/ReviewPicture.h"
#include "platform/ErrorReport.h"
#include "platform/screen/DesktopScale.h"
#include "platform/screen/ScreenSource.h"
#include "scan/CacheMarker.h"
#include "scan/FreeGroundWatch.h"
#include "scan/GridRectangle.h"
#include "scan/PreparedTemplate.h"
#include "scan/ScanEngine.h"
#include "scan/ScanRun.h"
#include "sequence/GrabSequence.h"
#include "settings/SettingsFile.h"
#include "templates/IconPanel.h"
#include "templates/IconPick.h"
#include "templates/KindsPanel.h"
#include "templates/SlotStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>

// The binding of the window: the owners are made here, their signals shown on the
// designer-named controls, and the controls' events handed to the window's handlers.

namespace {

// The hint of a slot whose icon is one flat colour.
const char* const FlatIconHint = QT_TRANSLATE_NOOP(
    "TForm2",
    "Dit icoon is één effen kleur: het wordt alleen gevonden waar de kleuren precies gelijk "
    "zijn, zonder tolerantie. Knip een icoon met zijn tekening erin.");

// The hint of a slot without an icon.
const char* const EmptySlotHint = QT_TRANSLATE_NOOP("TForm2", "Leeg: klik om een icoon te leren");

} // namespace

void TForm2::createOwners(ScreenSource& screen) {
    m_settings = std::make_unique<SettingsFile>();
    m_image = std::make_unique<CaptureImage>();
    m_image->setViewArea(Image1->size());
    m_slots = std::make_unique<SlotStore>(*m_settings);
    m_iconPick = std::make_unique<IconPick>(*m_slots, *m_image);
    m_iconPanel = std::make_unique<IconPanel>(*m_slots, *m_iconPick);
    m_kindsPanel = std::make_unique<KindsPanel>(*m_slots, *m_iconPick);
    m_grid = std::make_unique<GridRectangle>(Shape1->geometry(), Image1->x());
    m_pixelRatio = std::make_unique<MapPixelRatio>(
        *m_settings, [this] { return desktopScaleAt(m_recapture->captureRect()); });
    m_mapScale = std::make_unique<MapScale>(*m_pixelRatio);
    m_marker = std::make_unique<CacheMarker>(*m_image, *m_settings, *m_mapScale);
    m_iconPick->setPixelRatio([this] { return m_pixelRatio->ratio(); });
    m_calibration = std::make_unique<MapCalibration>(*m_image, *m_settings, *m_pixelRatio,
                                                     shapezoom->size(), Image1->x());
    m_calibration->setDebugFont(font());
    m_scanRun = std::make_unique<ScanRun>(*m_image, *m_grid, *m_slots, *m_marker, *m_calibration,
                                          *m_settings, *m_pixelRatio);
    m_scanRun->setRefreshRate([this] {
        const QScreen* shown = Image1->screen();
        return shown ? shown->refreshRate() : 0.0;
    });
    m_recapture = std::make_unique<Recapture>(*this, *Image1, screen, *m_image);
    m_live = std::make_unique<LiveFollow>(*this, *Image1, screen, *m_recapture, *m_settings);
    m_editors = std::make_unique<EditorLauncher>();
    m_measure = std::make_unique<ScaleMeasure>();
    // The language data is looked for beside the program first; the folder is set by the
    // first read and taken then, so the engine's maker, which may outlive the window on the
    // reading thread, refers to nothing of the window.
    m_scaleBar = std::make_unique<ScaleBarReader>(*m_settings, [this] {
        return ScaleBarReader::TextReaderFactory(
            [folder = m_settings->folder().path()] { return createTextReader({folder}); });
    });
    m_recapture->setKeepScreen(true);

    Timer1 = &m_scanRun->pointerPauseTimer();
    Timer2 = &m_iconPanel->autoHideTimer();
    Timer3 = &m_recapture->recaptureDelay();
    Timer4 = &m_recapture->heartbeatTimer();

    m_freeGround = std::make_unique<FreeGroundWatch>(*m_image, *m_marker, *m_mapScale, *m_settings);
    m_sequence = std::make_unique<GrabSequence>(*m_image, *m_slots, *m_calibration, *m_scaleBar,
                                                *m_scanRun, *m_recapture, *m_live);
}

// What the owners tell, shown on the controls; and what follows what between owners.
void TForm2::bindOwners() {
    Image1->showImage(m_image.get());
    // The free ground over the view, under the toolbar and the icon panel.
    auto* tint = new FreeGroundTint(this);
    tint->setObjectName(QStringLiteral("freeGroundTint"));
    tint->stackUnder(Image2);
    connect(m_freeGround.get(), &FreeGroundWatch::freeGroundTinted, tint,
            [this, tint](const QImage& picture, const QPoint& topLeft) {
                tint->showTint(picture, topLeft + Image1->pos());
            });
    m_ownPointCircles = new OwnPointCircles(Image1);
    m_ownPointCircles->setObjectName(QStringLiteral("ownPointCircles"));
    connect(m_freeGround.get(), &FreeGroundWatch::ownPointsChanged, m_ownPointCircles,
            &OwnPointCircles::showPoints);
    connect(m_freeGround.get(), &FreeGroundWatch::ownPointsNote, m_ownPointCircles,
            &OwnPointCircles::showNote);
    m_spotReadout = new SpotReadout(this);
    m_spotReadout->setObjectName(QStringLiteral("spotReadout"));
    m_spotReadout->stackUnder(Panel1);
    m_mostRoomMark = new MostRoomMark(this);
    m_mostRoomMark->setObjectName(QStringLiteral("mostRoomMark"));
    m_mostRoomMark->stackUnder(Panel1);
    connect(m_scanRun.get(), &ScanRun::regionScanned, m_freeGround.get(),
            &FreeGroundWatch::regionScanned);
    connect(m_scanRun.get(), &ScanRun::scanningChanged, m_freeGround.get(), [this](bool on) {
        if (!on)
            m_freeGround->scanEnded();
    });
    connect(m_freeGround.get(), &FreeGroundWatch::mostRoomChanged, this,
            [this](bool marked, const QPoint& spot, const QString& text) {
                const QPoint view = Image1->pos();
                m_mostRoomMark->showMark(marked, spot + view,
                                         m_freeGround->scannedArea().topLeft() + view, text,
                                         Image1->geometry());
            });
    connect(m_image.get(), &CaptureImage::viewChanged, Image1, &CaptureView::viewChanged);

    connect(m_slots.get(), &SlotStore::templateChanged, this, [this](Slot slot) {
        // A kind beyond the three slots has no button: the kinds panel shows it.
        if (!slot.isDesignerSlot()) {
            showGuide();
            return;
        }
        const QImage& icon = m_slots->templateOf(slot).image();
        GetIconButton(slot)->showTemplate(icon);
        // An empty slot says how it is filled. A flat icon would match every patch of its
        // colour: the scan compares it exactly.
        showGuide();
        if (!isZoomSlot(slot))
            GetIconButton(slot)->setToolTip(
                icon.isNull()                                                  ? tr(EmptySlotHint)
                : matchedExactly(icon, m_slots->wholeIconOf(slot), ScanMargin) ? tr(FlatIconHint)
                                                                               : QString());
    });
    connect(m_slots.get(), &SlotStore::flagsShown, this, [this] { showIndicators(); });

    connect(m_iconPanel.get(), &IconPanel::previewChanged, Image3, &ImageControl::setPicture);
    connect(m_iconPanel.get(), &IconPanel::opened, this, [this](Slot slot) {
        Panel2->move(Panel2->x(), GetIconButton(slot)->y());
        Panel2->show();
        Panel2->raise();
    });
    connect(m_iconPanel.get(), &IconPanel::checkBoxChanged, this,
            [this](const IconPanel::CheckBox& box) {
                cbScan->setChecked(box.checked); // a change runs cbScanClick
                cbScan->setText(box.caption);
                cbScan->setToolTip(box.hint);
            });
    connect(m_iconPanel.get(), &IconPanel::closed, Panel2, &QWidget::hide);

    // The kinds panel; it and the icon panel take the same place: one opening closes the other.
    connect(m_kindsPanel.get(), &KindsPanel::rowsChanged, this, [this] {
        if (m_kindsPanel->isOpen())
            showKindsPanel(); // as high as its rows now
    });
    connect(m_kindsPanel.get(), &KindsPanel::opened, this, [this] {
        m_kindsButton->setChecked(true);
        if (m_iconPanel->isOpen())
            m_iconPanel->close();
        showKindsPanel();
    });
    connect(m_kindsPanel.get(), &KindsPanel::closed, this, [this] {
        m_kindsButton->setChecked(false);
        m_kindsView->showMessage(QString());
        m_kindsView->hide();
    });
    connect(m_iconPanel.get(), &IconPanel::opened, this, [this] {
        if (m_kindsPanel->isOpen())
            m_kindsPanel->close();
    });
    connect(m_kindsPanel.get(), &KindsPanel::radiusRefused, m_kindsView,
            &KindsPanelView::showMessage);
    // What the view's circles should be changed: they are scanned again.
    connect(m_kindsPanel.get(), &KindsPanel::searchChanged, m_sequence.get(),
            &GrabSequence::searchChanged);

    connect(m_iconPick.get(), &IconPick::runningChanged, this, [this](bool running) {
        Image2->setVisible(running);
        if (running)
            Image2->raise();
        // While a pick runs the overlays let the pointer through to the capture view.
        for (QWidget* overlay : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(shapezoom)})
            overlay->setAttribute(Qt::WA_TransparentForMouseEvents, running);
        // A pick takes the next click on the view, also while the view follows the map.
        m_live->setViewTakesInput(running || m_measure->armed());
    });
    connect(m_iconPick.get(), &IconPick::loupeMoved, Image2,
            [this](const QPoint& at) { Image2->move(at); });
    connect(m_iconPick.get(), &IconPick::loupeChanged, Image2,
            [this] { Image2->setPicture(m_iconPick->loupe()); });

    connect(m_grid.get(), &GridRectangle::frameChanged, Shape1,
            [this](const QRect& frame) { Shape1->setGeometry(frame); });
    connect(m_grid.get(), &GridRectangle::cursorChanged, Shape1, [this](Qt::CursorShape cursor) {
        Shape1->setCursor(cursor);
        Shape1->setDragCursor(cursor);
    });

    connect(m_mapScale.get(), &MapScale::scaleShown, this, &TForm2::showScale);
    connect(m_mapScale.get(), &MapScale::guessChanged, this, &TForm2::showScaleGuess);
    showScaleGuess(m_mapScale->isGuess());
    connect(m_pixelRatio.get(), &MapPixelRatio::advice, this,
            [this](const QString& text) { showWarningMessage(this, text); });

    connect(m_calibration.get(), &MapCalibration::markerChanged, this,
            [this](bool shown, const QRect& marker) {
                shapezoom->setGeometry(marker.isNull() ? shapezoom->geometry() : marker);
                shapezoom->setVisible(shown);
                if (shown)
                    shapezoom->raise();
            });
    connect(m_calibration.get(), &MapCalibration::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_calibration.get(), &MapCalibration::zoomLevelRead, this,
            [this](int level) { m_mapScale->chooseZoomStep(level); });
    connect(m_calibration.get(), &MapCalibration::warning, this,
            [this](const QString& text) { showWarningMessage(this, text); });
    connect(m_editors.get(), &EditorLauncher::editorFailed, this,
            [this](const QString& text) { showWarningMessage(this, text); });

    connect(m_measure.get(), &ScaleMeasure::armedChanged, this, [this](bool armed) {
        m_live->setViewTakesInput(armed || m_iconPick->running());
        sbMeet->setChecked(armed);
        MeetLine->setVisible(armed);
        if (armed)
            MeetLine->raise();
    });
    connect(m_measure.get(), &ScaleMeasure::lineChanged, MeetLine, &MeasureLine::setLine);
    const auto askDistance = [this](double pixels) {
        const QString question =
            tr("Hoe lang is de lijn van %1 pixels? Bijvoorbeeld 100 m, 1,5 km, "
               "500 ft of 0,1 mi (zonder eenheid: meter).")
                .arg(qRound(pixels));
        m_measure->answer(askText(this, question));
    };
    // Asked once the release has been handled, not inside it.
    connect(m_measure.get(), &ScaleMeasure::distanceAsked, this, guarded(askDistance),
            Qt::QueuedConnection);
    connect(m_measure.get(), &ScaleMeasure::measured, this,
            [this](double meters, double pixels) { m_mapScale->setMeasuredScale(meters, pixels); });
    connect(m_measure.get(), &ScaleMeasure::warning, this,
            [this](const QString& text) { showWarningMessage(this, text); });
    connect(m_scaleBar.get(), &ScaleBarReader::scaleRead, this, [this](const ScaleReading& read) {
        // The scale of all of the bar's boxes, given over the longest one's length.
        m_mapScale->setScaleBarScale(read.metersPerPixel() * read.pixels, read.pixels, read.text());
    });
    connect(m_scaleBar.get(), &ScaleBarReader::noScaleBar, this,
            [this] { m_mapScale->scaleBarMissing(); });
    connect(m_scaleBar.get(), &ScaleBarReader::failed, this,
            [this](const QString& text) { showWarningMessage(this, text); });
    m_scaleBar->setScreenAround([this] { return m_recapture->screenAround(); });
    connect(m_calibration.get(), &MapCalibration::mapStateShown, this, &TForm2::showMapState);
    connect(m_calibration.get(), &MapCalibration::pointerModeNeeded, this, [this] {
        if (m_scanRun->mode() != ScanMode::Pointer)
            m_scanRun->setMode(ScanMode::Pointer);
    });

    connect(m_scanRun.get(), &ScanRun::modeChanged, this, [this](ScanMode mode) {
        m_modeGroup->button(int(mode))->setChecked(true);
        Shape1->setVisible(mode == ScanMode::Grid);
        sb_oog->setEnabled(mode != ScanMode::Pointer);
    });
    connect(m_scanRun.get(), &ScanRun::stoppable, sbStop, &QWidget::setVisible);
    connect(m_scanRun.get(), &ScanRun::scanLineShown, Bevel1, [this](int top, int height) {
        Bevel1->setGeometry(Bevel1->x(), top, Bevel1->width(), height);
        Bevel1->show();
        Bevel1->raise();
    });
    connect(m_scanRun.get(), &ScanRun::scanLineMoved, Bevel1,
            [this](int column) { Bevel1->move(Image1->x() + column, Bevel1->y()); });
    connect(m_scanRun.get(), &ScanRun::scanLineHidden, Bevel1, &QWidget::hide);

    // Following the map live.
    connect(m_live.get(), &LiveFollow::onChanged, this, &TForm2::showLive);
    // While following, the view hears no pointer moves: the readout shows once the pointer
    // rests over it, never while it drags the map (PointerRest.h).
    m_pointerRest = new PointerRest(this);
    m_pointerRest->setPointer([this]() -> std::optional<QPoint> {
        const QPoint at = Image1->mapFromGlobal(QCursor::pos());
        if (!isVisible() || !Image1->rect().contains(at))
            return std::nullopt;
        return at;
    });
    connect(m_pointerRest, &PointerRest::resting, this,
            [this](const QPoint& at) { showSpotReadout(at); });
    connect(m_pointerRest, &PointerRest::gone, m_spotReadout, &QWidget::hide);
    connect(m_live.get(), &LiveFollow::onChanged, this, [this](bool on) {
        if (on)
            m_pointerRest->start();
        else
            m_pointerRest->stop();
    });
    // Following, the own points are carried as the map moves beneath the view.
    connect(m_live.get(), &LiveFollow::onChanged, m_freeGround.get(),
            &FreeGroundWatch::setFollowing);
    connect(m_live.get(), &LiveFollow::stopped, this, [this] {
        showWarningMessage(this, tr("Volg de kaart is uitgezet: Windows houdt dit venster "
                                    "niet buiten de schermkopie, zodat niet te lezen is wat "
                                    "eronder ligt."));
    });
    // While following, what lies over the view and takes the mouse keeps it: the icon panel,
    // the loupe, the zoom marker, and the grid rectangle's rim.
    m_live->addOverlay(*Panel2);
    m_live->addOverlay(*m_kindsView);
    m_live->addOverlay(*Image2);
    m_live->addOverlay(*shapezoom);
    m_live->addOverlay(*Shape1, [this] { return m_grid->grips(); });
    showLive(false);

    // The grab sequence takes every grab through the subsystems (it connects itself, in line
    // with the grab); the window shows its guide between the scale bar read and the scan.
    connect(m_sequence.get(), &GrabSequence::grabHandled, this, &TForm2::showGuide);
}

// The controls' events and the timers, each to its handler under the error report.
void TForm2::bindControls() {
    auto* ownPointKey = new QShortcut(OwnPointKey, this);
    connect(ownPointKey, &QShortcut::activated, this,
            guarded([this] { toggleOwnPointAtPointer(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(m_slotGroup, &QButtonGroup::buttonClicked, this,
            guarded([this](QAbstractButton* button) { SpeedButton2Click(button); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    // The box's handler runs on every change of its state, by the user or by the program.
    connect(cbScan, &QCheckBox::toggled, this, guarded([this] { cbScanClick(); }));
    connect(Panel1, &Panel::mouseEntered, this, guarded([this] { Panel1MouseEnter(); }));
    connect(Panel2, &Panel::mouseEntered, this, guarded([this] { Panel2MouseEnter(); }));
    connect(Image1, &ImageControl::mouseMoved, this,
            guarded([this](int x, int y) { Image1MouseMove(x, y); }));
    connect(Image1, &ImageControl::clicked, this, guarded([this] { Image1Click(); }));
    connect(Image1, &ImageControl::mouseMoved, this,
            [this](int x, int y) { showSpotReadout(QPoint(x, y)); });
    connect(Image1, &ImageControl::mouseLeft, m_spotReadout, &QWidget::hide);
    connect(Image1, &ImageControl::menuAsked, this,
            guarded([this](const QPoint& at) { showViewMenu(at); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(sbMeet, &QToolButton::clicked, this, guarded([this] { sbMeetClick(); }));
    connect(MeetLine, &MeasureLine::pressed, this,
            guarded([this](const QPoint& at) { MeetLineMouseDown(at); }));
    connect(MeetLine, &MeasureLine::moved, this,
            guarded([this](const QPoint& at) { MeetLineMouseMove(at); }));
    connect(MeetLine, &MeasureLine::released, this,
            guarded([this](const QPoint& at) { MeetLineMouseUp(at); }));
    connect(sb_oog, &QToolButton::clicked, this, guarded([this] { sb_oogClick(); }));
    connect(sbStop, &QToolButton::clicked, this, guarded([this] { sbStopClick(); }));
    connect(m_modeGroup, &QButtonGroup::idClicked, this, guarded([this] { sbGridClick(); }));
    connect(TrackBar1, &QSlider::valueChanged, this, guarded([this] { TrackBar1Change(); }));
    connect(Shape1, &Shape::mouseMoved, this,
            guarded([this](int x, int y) { Shape1MouseMove(x, y); }));
    connect(Shape1, &Shape::startDrag, this, guarded([this] { Shape1StartDrag(); }));
    connect(Shape1, &Shape::dragOver, this,
            guarded([this](int x, int y) { Shape1DragOver(x, y); }));
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(Timer2, &QTimer::timeout, this, guarded([this] { Timer2Timer(); }));
    connect(Timer3, &QTimer::timeout, this, guarded([this] { Timer3Timer(); }));
    connect(Timer4, &QTimer::timeout, this, guarded([this] { Timer4Timer(); }));
    connect(sbLive, &QToolButton::clicked, this, guarded([this] { sbLiveClick(); }));
    connect(m_kindsButton, &QToolButton::clicked, this, guarded([this] { kindsButtonClick(); }));
    connect(m_kindsView, &KindsPanelView::closeClicked, this,
            guarded([this] { m_kindsPanel->close(); }));
    connect(m_kindsView, &KindsPanelView::newIconClicked, this,
            guarded([this] { m_kindsPanel->newIcon(); }));
    connect(m_kindsView, &KindsPanelView::searchToggled, this,
            guarded([this](Slot kind, bool on) { m_kindsPanel->searchToggled(kind, on); }));
    connect(m_kindsView, &KindsPanelView::removeClicked, this,
            guarded([this](Slot kind) { m_kindsPanel->removeKind(kind); }));
    connect(m_kindsView, &KindsPanelView::radiusEdited, this,
            guarded([this](Slot kind, const QString& text) {
                m_kindsPanel->radiusEdited(kind, text);
            }));
    connect(&m_live->updateTimer(), &QTimer::timeout, this,
            guarded([this] { m_live->updateDue(); }));
    connect(&m_live->settleTimer(), &QTimer::timeout, this,
            guarded([this] { m_live->settledDue(); }));
}

// The newcomer's guide: the first steps until the first grab, then the line on teaching an
// icon until a slot holds one.
void TForm2::showGuide() {
    bool taught = false;
    for (Slot slot : IconSlots)
        taught = taught || !m_slots->templateOf(slot).image().isNull();
    Image1->setGuide(m_recapture->notCaptured() ? ViewGuide::FirstSteps
                     : taught                   ? ViewGuide::None
                                                : ViewGuide::TeachLine);
}

void TForm2::showIndicators() {
    Shape2->setVisible(m_slots->flag(Slot::Icon1));
    Shape3->setVisible(m_slots->flag(Slot::Icon2));
    Shape4->setVisible(m_slots->flag(Slot::Icon3));
    Shape5->setVisible(m_slots->autoZoom());
}

// The heartbeat's display: the label red and the track bar hidden while linked; while
// unknown the help cursor, the blinking zoom indicator and the hint that asks for the '+'.
void TForm2::showMapState(MapState state, bool indicatorBright) {
    const bool linked = state == MapState::Linked;
    QPalette palette = lbSchaal->palette();
    palette.setColor(QPalette::WindowText, linked ? QColor(255, 0, 0) : QColor(128, 128, 128));
    lbSchaal->setPalette(palette);
    TrackBar1->setVisible(!linked);
    m_mapLinked = linked;
    showScaleLabelColour();

    const bool unknown = state == MapState::Unknown;
    if (unknown != m_helpCursorShown) {
        if (unknown)
            QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        m_helpCursorShown = unknown;
    }
    Shape5->setBrush(indicatorBright ? QColor(255, 0, 0) : QColor(128, 0, 0));
    SpeedButton6->setToolTip(
        unknown ? tr("Google Maps autozoom is niet gekoppeld. Beweeg de muis naar het "
                     "'+' teken van Google Maps zoom")
                : tr("Google Maps autozoom"));
}

// The live button: pressed while on; disabled, with the reason as its hint, where the screen
// source cannot follow. While on, the grid rectangle is dragged by its rim only (the map
// takes the rest), and its hint says so.
void TForm2::showLive(bool on) {
    sbLive->setChecked(on);
    using Support = ScreenSource::LiveSupport;
    const Support support = m_live->support();
    sbLive->setEnabled(support == Support::Available);
    switch (support) {
    case Support::Available:
        sbLive->setToolTip(
            on ? tr("Volg de kaart: aan. Versleep en zoom de kaart door het venster "
                    "heen; de cirkels volgen. Klik om uit te zetten")
               : tr("Volg de kaart: versleep en zoom de kaart door het venster heen, "
                    "de cirkels volgen"));
        break;
    case Support::NotOnThisDesktop:
        sbLive->setToolTip(tr("Volg de kaart kan niet op dit bureaublad: het "
                              "scherm onder het venster is hier niet snel genoeg te "
                              "lezen. Het werkt onder X11 en Windows"));
        break;
    case Support::CannotExclude:
        sbLive->setToolTip(tr("Volg de kaart kan niet: Windows kan dit venster niet "
                              "buiten de schermkopie houden (Windows 10 versie 2004 "
                              "of nieuwer nodig)"));
        break;
    case Support::NoBeneathRead:
        sbLive->setToolTip(tr("Volg de kaart kan niet: de X-server bewaart de inhoud "
                              "van de vensters niet (Composite of DAMAGE ontbreekt)"));
        break;
    }
    Shape1->setToolTip(on ? tr("Versleep het gridkader aan de rand; de kaart "
                               "erbinnen volgt de muis")
                          : QString());
}

// The scale on the track bar (without running its handler again) and the label. The toolbar
// is narrow: a caption with the ratio gets a smaller font until it fits.
void TForm2::showScale(int position, const QString& caption, const QString& hint) {
    if (position > 0) {
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setValue(position);
    }
    QFont small = Panel1->font();
    small.setPointSizeF(QFontInfo(small).pointSizeF());
    while (small.pointSizeF() > 5 &&
           QFontMetrics(small).horizontalAdvance(caption) > lbSchaal->width())
        small.setPointSizeF(small.pointSizeF() - 0.5);
    lbSchaal->setFont(small);
    lbSchaal->setText(caption);
    m_scaleHint = hint;
    showScaleHint();
}

// While the scale is a guess the label is on amber in dark ink and its hint says what that
// means, and a line across the capture view says how to give the scale; the circles keep
// their radius.
// The readout of the free ground beside the pointer at view pixel `at`: not while a pick or
// a measure takes the pointer.
void TForm2::showSpotReadout(const QPoint& at) {
    const bool busy = m_iconPick->running() || m_measure->armed();
    m_spotReadout->showAt(at + Image1->pos(), busy ? QString() : m_freeGround->readoutAt(at),
                          Image1->geometry());
}

// The view's menu at view pixel `at`, after the first grab: an own point placed there, or the
// own point there taken away. Not while a pick or a measure takes the pointer. The readout
// goes while the menu is open: what the menu does changes what it would say, and on Wayland
// the view gets no leave for the pointer that left through the menu, so a readout kept would
// stay behind, stale, until the pointer came back.
void TForm2::showViewMenu(const QPoint& at) {
    if (m_recapture->notCaptured() || m_iconPick->running() || m_measure->armed())
        return;
    // The menu and what it opens (a message box) take the pointer: the readout goes until
    // the pointer moves over the view again.
    m_spotReadout->hide();
    QMenu menu(this);
    const std::optional<QPoint> own = m_freeGround->ownPointNear(at);
    // The key E does the same without the menu (toggleOwnPointAtPointer).
    if (own)
        menu.addAction(tr("Eigen punt weghalen"), this,
                       [this, near = *own] { m_freeGround->removeOwnPoint(near); });
    else
        menu.addAction(tr("Eigen punt hier"), this, [this, at] { m_freeGround->addOwnPoint(at); });
    menu.addSeparator();
    menu.addAction(tr("Plaatje voor de reviewer opslaan"), this,
                   guarded([this] { saveReviewPicture(); }));
    menu.exec(Image1->mapToGlobal(at));
}

// The key E over the view: an own point placed at the pointer, or the one there taken away,
// as the view's menu does. The way in while following live, where the view lets the pointer
// through and its right click goes to the map.
void TForm2::toggleOwnPointAtPointer() {
    const QPoint at = Image1->mapFromGlobal(QCursor::pos());
    if (!Image1->rect().contains(at) || m_recapture->notCaptured() || m_iconPick->running() ||
        m_measure->armed())
        return;
    if (const std::optional<QPoint> own = m_freeGround->ownPointNear(at))
        m_freeGround->removeOwnPoint(*own);
    else
        m_freeGround->addOwnPoint(at);
}

// The review picture of the grid rectangle's part of the view with what the free ground
// tells, saved as a new file in the user's pictures (else beside the program), and where it
// went said.
void TForm2::saveReviewPicture() {
    ReviewFacts facts;
    facts.ownPoints = m_freeGround->ownPoints();
    facts.roomMarked = m_freeGround->roomMarked();
    facts.roomSpot = m_freeGround->roomSpot();
    facts.roomText = m_freeGround->roomText();
    facts.metersPerPixel = m_freeGround->metersPerPixel();
    facts.radiusMeters = double(SafetyDistance);
    facts.scaleSource = m_mapScale->sourceText();
    facts.when = QDateTime::currentDateTime();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = m_settings->folder().path();
    // What was looked at as a whole: the area of the last whole region scan (its icons'
    // squares), else the grid rectangle.
    const QRect scanned = m_freeGround->scannedArea();
    const QRect area = scanned.isValid() ? scanned.adjusted(-7, -7, 8, 8) : m_grid->captureArea();
    if ((area & m_image->viewBase().rect()).isEmpty()) {
        showWarningMessage(this, tr("Er is niets om op te slaan: het raster ligt buiten het "
                                    "beeld."));
        return;
    }
    const QString file = ::saveReviewPicture(*m_image, area, facts, folder);
    showInformationMessage(
        this,
        tr("Plaatje voor de reviewer opgeslagen in \"%1\".").arg(QDir::toNativeSeparators(file)));
}

void TForm2::showScaleGuess(bool guess) {
    m_scaleGuess = guess;
    QPalette palette = lbSchaal->palette();
    palette.setColor(QPalette::Window, QColor(255, 193, 7));
    palette.setColor(QPalette::BrightText, QColor(51, 34, 0));
    lbSchaal->setPalette(palette);
    lbSchaal->setAutoFillBackground(guess);
    showScaleLabelColour();
    showScaleHint();
    Image1->setScaleGuess(guess);
}

// The label's ink: the map state's colour (WindowText), but dark on the amber of a guess
// unless the zoom link's red is to be seen.
void TForm2::showScaleLabelColour() {
    lbSchaal->setForegroundRole(m_scaleGuess && !m_mapLinked ? QPalette::BrightText
                                                             : QPalette::WindowText);
}

void TForm2::showScaleHint() {
    // Until the scale is first shown the label keeps the design's caption, without a hint.
    if (m_scaleHint.isEmpty())
        return;
    QStringList lines{m_scaleHint};
    if (m_scaleGuess)
        lines << tr("Schaal niet gemeten: de cirkels kunnen veel te groot of te "
                    "klein zijn. Leg de schaalbalk van de kaart naast of onder het "
                    "venster, meet met de liniaal of kies de schaal met de schuif.");
    lbSchaal->setToolTip(lines.join('\n'));
}
