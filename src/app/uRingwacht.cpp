// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRingwacht.h"

#include "app/CaptureView.h"
#include "app/controls/MessageDialog.h"
#include "app/controls/OpenFileDialog.h"
#include "app/controls/SpeedButton.h"
#include "app/KindsPanelView.h"
#include "calibration/MapCalibration.h"
#include "calibration/MapPixelRatio.h"
#include "calibration/MapScale.h"
#include "calibration/ScaleBarReader.h"
#include "calibration/ScaleMeasure.h"
#include "capture/CaptureImage.h"
#include "capture/LiveFollow.h"
#include "capture/Recapture.h"
#include "export/EditorLaunch.h"
#include "export/SaveEdit.h"
#include "platform/ErrorReport.h"
#include "platform/files/StrayTemporaries.h"
#include "platform/screen/ScreenSource.h"
#include "scan/CacheMarker.h"
#include "scan/FreeGroundWatch.h"
#include "scan/GridRectangle.h"
#include "scan/ScanRun.h"
#include "sequence/GrabSequence.h"
#include "settings/SettingsFile.h"
#include "templates/IconPanel.h"
#include "templates/IconPick.h"
#include "templates/KindsPanel.h"
#include "templates/SlotStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QSlider>
#include <QTimer>

TForm2::TForm2(ScreenSource& screen, const QString& exeName, QWidget* parent)
    : QWidget(parent), m_programFile(exeName) {
    createControls();
    screen.prepareWindow(*this);
    createOwners(screen);
    nameControls();
    bindOwners();
    bindControls();
    runGuarded([this] { FormCreate(); });
}

TForm2::~TForm2() {
    // The help cursor is application-wide: do not leave it behind.
    if (m_helpCursorShown)
        QGuiApplication::restoreOverrideCursor();
}

// --- Start-up ---------------------------------------------------------------------------

namespace {

// A write that has not ended within this is taken for one a killed program left.
constexpr qint64 StrayTemporaryAgeMs = qint64(60) * 1000;

// Every file the program writes in its folder.
QStringList programFileNames(const QString& folder) {
    return QStringList{SettingsFile::baseName(), cropFileName()} + SlotStore::fileNames(folder);
}

} // namespace

// In this order; an error ends start-up at its step and the window opens with what was set.
// Template files that cannot be read are the exception: one box names them all and start-up
// goes on, so a bad file costs neither the other templates nor the settings after them.
// Without a folder for its files (an installed program with no usable home) start-up says so
// and ends there, with nothing made or written; the program then ends.
void TForm2::FormCreate() {
    m_recapture->rememberPosition();
    m_recapture->setNotCaptured(true);
    showGuide();
    m_calibration->setMapUnknown(false);
    const ProgramFolder folder = ProgramFolder::forProgram(m_programFile);
    if (!folder.found()) {
        m_lacksFolder = true;
        showFatalErrorReport(folder.missing());
        return;
    }
    folder.make(); // where it cannot be made, the first write says so
    m_settings->setFolder(folder);
    removeStrayTemporaries(m_settings->folder().path(),
                           programFileNames(m_settings->folder().path()), StrayTemporaryAgeMs);
    m_iconPick->reset();
    m_mapScale->setScaleMeters(200);
    const QList<TemplateLoadFailure> failures = m_slots->startUp();
    if (!failures.isEmpty())
        showErrorReport(templateLoadFailuresText(failures));
    m_recapture->setAutoMaximize(m_settings->flag(SettingKey::AutoMaximize));
    m_grid->setGridHandle(m_settings->integer(SettingKey::GridResize));
    m_scanRun->setMouseScanRadius(m_settings->integer(SettingKey::MouseScan));
    m_recapture->startHeartbeat();
    // Following needs the window on the screen: taken up once the event loop runs.
    QTimer::singleShot(0, this, guarded([this] { m_live->restore(); }));
}

// --- Settings file ----------------------------------------------------------------------

QString TForm2::ReadSetting(const QString& Section, const QString& Key, const QString& Default) {
    return m_settings->read(Section, Key, Default);
}

void TForm2::WriteSetting(const QString& Section, const QString& Key, const QString& Value) {
    m_settings->write(Section, Key, Value);
}

// --- Slots ------------------------------------------------------------------------------

SpeedButton* TForm2::GetIconButton(Slot slot) const {
    if (!slot.isDesignerSlot())
        return nullptr; // further kinds are shown in the kinds panel
    return static_cast<SpeedButton*>(m_slotGroup->button(int(slotIndex(slot))));
}

void TForm2::UpdateIconFlags() {
    m_slots->publishFlags();
}

void TForm2::SaveIcons() {
    m_slots->save();
}

// --- Icon panel -------------------------------------------------------------------------

void TForm2::SpeedButton2Click(QAbstractButton* Sender) {
    ShowIconPanel(DesignerSlots[size_t(m_slotGroup->id(Sender))]);
}

void TForm2::ShowIconPanel(Slot slot) {
    m_iconPanel->open(slot);
}

void TForm2::Button1Click() {
    m_iconPanel->makeIcon();
}

void TForm2::Button2Click() {
    m_iconPanel->clearIcon();
}

void TForm2::Button3Click() {
    m_iconPanel->close();
}

void TForm2::Button4Click() {
    m_iconPanel->openFile(
        chooseOpenFile(this, m_settings->folder().path(), tr("Bitmap bestanden (*.bmp)")));
}

void TForm2::cbScanClick() {
    m_iconPanel->flagToggled(cbScan->isChecked());
}

void TForm2::Panel1MouseEnter() {
    m_iconPanel->toolbarEntered();
}

void TForm2::Panel2MouseEnter() {
    m_iconPanel->panelEntered();
}

void TForm2::Timer2Timer() {
    m_iconPanel->autoHideElapsed();
}

// --- Kinds panel ------------------------------------------------------------------------

void TForm2::kindsButtonClick() {
    m_kindsPanel->toggle();
}

// The panel beside the toolbar, as high as its rows and the window allow.
void TForm2::showKindsPanel() {
    m_kindsView->showRows(m_kindsPanel->rows());
    m_kindsView->fitInto(m_kindsView->y(), height() - 2 * m_kindsView->y());
    m_kindsView->show();
    m_kindsView->raise();
}

// --- Pick loupe -------------------------------------------------------------------------

void TForm2::StartIconPick(Slot slot) {
    m_iconPick->start(slot);
}

// Shared by the pick loupe and the pointer scan: both act only after the first grab. A
// running pick takes the moves in every scan mode; otherwise they trigger pointer scans in
// pointer-scan mode.
void TForm2::Image1MouseMove(int X, int Y) {
    if (m_recapture->notCaptured())
        return;
    if (m_iconPick->running())
        m_iconPick->follow(X, Y);
    else if (m_scanRun->mode() == ScanMode::Pointer)
        m_scanRun->pointerMoved(X, Y);
}

void TForm2::Image1Click() {
    m_iconPick->commit();
}

// --- Scanning ---------------------------------------------------------------------------

void TForm2::ScanArea(int X, int Y, int Radius, int Margin, bool StopAtFirst, bool ZoomMode) {
    m_scanRun->scanArea(X, Y, Radius, Margin, StopAtFirst, ZoomMode);
}

void TForm2::sb_oogClick() {
    m_scanRun->startRegionScan();
}

void TForm2::sbStopClick() {
    m_scanRun->stop();
}

double TForm2::MetersPerPixel() const {
    return m_mapScale->metersPerPixel();
}

void TForm2::MarkCache(int x, int y) {
    m_marker->markCache(x, y);
}

void TForm2::TrackBar1Change() {
    m_mapScale->chooseStep(TrackBar1->value());
}

void TForm2::sbGridClick() {
    m_scanRun->setMode(ScanMode(m_modeGroup->checkedId()));
}

void TForm2::Timer1Timer() {
    m_scanRun->pointerPaused();
}

void TForm2::Shape1MouseMove(int X, int Y) {
    m_grid->pointerMoved(X, Y);
}

void TForm2::Shape1StartDrag() {
    m_grid->dragStarted();
}

void TForm2::Shape1DragOver(int X, int Y) {
    m_grid->draggedOver(X, Y);
}

// --- Map calibration --------------------------------------------------------------------

void TForm2::LinkZoom(int x, int y) {
    m_calibration->linkZoom(x, y);
}

void TForm2::ReadZoomLevel() {
    m_calibration->readZoomLevel();
}

bool TForm2::IsMapView() {
    return m_calibration->isMapView();
}

void TForm2::ShowMapState() {
    m_calibration->showMapState();
}

// --- Measuring the scale by hand --------------------------------------------------------

void TForm2::sbMeetClick() {
    m_measure->arm();
}

void TForm2::MeetLineMouseDown(const QPoint& at) {
    m_measure->press(at);
}

void TForm2::MeetLineMouseMove(const QPoint& at) {
    m_measure->move(at);
}

void TForm2::MeetLineMouseUp(const QPoint& at) {
    m_measure->release(at);
}

// --- Export -----------------------------------------------------------------------------

void TForm2::SpeedButton3Click() {
    const QString warning =
        saveGridAndEdit(*m_image, m_grid->captureArea(), *m_settings, *m_editors);
    if (!warning.isNull())
        showWarningMessage(this, warning);
}

// --- Screen capture ---------------------------------------------------------------------

QRect TForm2::GetCaptureRect() const {
    return m_recapture->captureRect();
}

void TForm2::TakeScreenshot() {
    m_recapture->takeScreenshot();
}

void TForm2::SpeedButton1Click() {
    TakeScreenshot();
}

void TForm2::FormResize() {
    m_recapture->windowChanged();
}

void TForm2::FormMouseUp() {
    FormResize();
}

void TForm2::Timer3Timer() {
    m_recapture->recaptureDue();
}

void TForm2::Timer4Timer() {
    m_recapture->heartbeat();
}

// --- Following the map live ---------------------------------------------------------------

void TForm2::sbLiveClick() {
    m_live->setOn(sbLive->isChecked());
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutClientArea();
    runGuarded([this] { FormResize(); });
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    runGuarded([this] { FormMouseUp(); });
}
