#include "app/uRingwacht.h"

#include "app/AppDir.h"
#include "app/Setup.h"
#include "calibration/MapCalibration.h"
#include "calibration/MapPixelRatio.h"
#include "capture/CaptureView.h"
#include "capture/Recapture.h"
#include "export/SaveEdit.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Timer.h"
#include "platform/ErrorReport.h"
#include "platform/screen/DesktopScale.h"
#include "platform/screen/ScreenSource.h"
#include "scan/GridRectangle.h"
#include "scan/SafetyCircles.h"
#include "scan/ScanRun.h"
#include "templates/IconPanel.h"
#include "templates/IconPick.h"
#include "templates/SlotStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSlider>

TForm2::TForm2(ScreenSource& screen, const QString& exeName, QWidget* parent) : QWidget(parent) {
    createControls();
    screen.prepareWindow(*this);
    createOwners(screen);
    m_setup->setProgramFile(exeName);
    connectEvents();
    runGuarded([this] { FormCreate(); });
}

TForm2::~TForm2() = default;

void TForm2::connectEvents() {
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    for (SpeedButton* slotButton : {SpeedButton2, SpeedButton4, SpeedButton5, SpeedButton6})
        connect(slotButton, &QToolButton::clicked, this,
                guarded([this, slotButton] { SpeedButton2Click(slotButton); }));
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
    Timer2->OnTimer = [this] { Timer2Timer(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    connect(m_slots.get(), &SlotStore::templateChanged, this, [this](int slot) {
        GetIconButton(slot)->showTemplate(m_slots->templateOf(slot).image());
    });
    connect(m_slots.get(), &SlotStore::flagsShown, this, [this] { showIndicators(); });
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(sb_oog, &QToolButton::clicked, this, guarded([this] { sb_oogClick(); }));
    connect(sbStop, &QToolButton::clicked, this, guarded([this] { sbStopClick(); }));
    for (SpeedButton* mode : {sbGrid, sbFull, sbMuis})
        connect(mode, &QToolButton::clicked, this, guarded([this] { sbGridClick(); }));
    connect(TrackBar1, &QSlider::valueChanged, this, guarded([this] { TrackBar1Change(); }));
    connect(Shape1, &Shape::mouseMoved, this,
            guarded([this](int x, int y) { Shape1MouseMove(x, y); }));
    connect(Shape1, &Shape::startDrag, this, guarded([this] { Shape1StartDrag(); }));
    connect(Shape1, &Shape::dragOver, this,
            guarded([this](int x, int y) { Shape1DragOver(x, y); }));
    Timer3->OnTimer = [this] { Timer3Timer(); };
    Timer4->OnTimer = [this] { Timer4Timer(); };
}

void TForm2::createOwners(ScreenSource& screen) {
    m_setup = std::make_unique<Setup>();
    m_slots = std::make_unique<SlotStore>(*m_setup);
    m_iconPick =
        std::make_unique<IconPick>(*m_slots, *Image2, *Image1, QList<QWidget*>{Shape1, shapezoom});
    m_iconPanel = std::make_unique<IconPanel>(
        IconPanel::Controls{Panel2, Image3, cbScan, Timer2, &OpenDialog1}, *m_slots, *m_iconPick,
        *m_setup, [this](int slot) { return GetIconButton(slot)->y(); });
    m_grid = std::make_unique<GridRectangle>(*Shape1, *Image1);
    m_pixelRatio = std::make_unique<MapPixelRatio>(
        this, *m_setup, [this] { return desktopScaleAt(m_recapture->captureRect()); });
    m_circles =
        std::make_unique<SafetyCircles>(*Image1, *TrackBar1, *lbSchaal, *m_setup, *m_pixelRatio);
    m_pixelRatio->changed = [this] { m_circles->showScale(); };
    m_calibration = std::make_unique<MapCalibration>(
        MapCalibration::Controls{this, Image1, shapezoom, TrackBar1, lbSchaal, Shape5, SpeedButton6,
                                 sbMuis},
        *m_setup, *m_pixelRatio, [this] { sbGridClick(); });
    m_scanRun =
        std::make_unique<ScanRun>(ScanRun::Controls{Image1, Bevel1, sbStop, sb_oog, sbGrid, Timer1},
                                  *m_grid, *m_slots, *m_circles, *m_calibration);
    m_recapture = std::make_unique<Recapture>(Recapture::Controls{this, Image1, Timer3, Timer4},
                                              screen, *m_calibration, *m_slots);
}

void TForm2::showIndicators() {
    Shape2->setVisible(m_slots->flag(1));
    Shape3->setVisible(m_slots->flag(2));
    Shape4->setVisible(m_slots->flag(3));
    Shape5->setVisible(m_slots->autoZoom());
}

// --- Start-up ---------------------------------------------------------------------------

// In this order; an error ends start-up at its step and the window opens with what was set.
void TForm2::FormCreate() {
    m_recapture->rememberPosition();
    m_recapture->setNotCaptured(true);
    m_calibration->setMapUnknown(false);
    m_setup->setAppDir(appDirOf(m_setup->programFile()));
    m_iconPick->reset();
    m_circles->setScaleMeters(200);
    m_slots->startUp();
    m_recapture->setAutoMaximize(m_setup->flag(Setup::Key::AutoMaximize));
    m_grid->setGridHandle(m_setup->integer(Setup::Key::GridResize));
    m_scanRun->setMouseScanRadius(m_setup->integer(Setup::Key::MouseScan));
    m_recapture->startHeartbeat();
}

// --- Settings file ----------------------------------------------------------------------

QString TForm2::ReadSetting(const QString& Section, const QString& Key, const QString& Default) {
    return m_setup->read(Section, Key, Default);
}

void TForm2::WriteSetting(const QString& Section, const QString& Key, const QString& Value) {
    m_setup->write(Section, Key, Value);
}

// --- Slots ------------------------------------------------------------------------------

SpeedButton* TForm2::GetIconButton(int slot) const {
    SpeedButton* result = nullptr;
    for (SpeedButton* b : m_toolbarButtons) {
        if (b->Tag == slot)
            result = b;
    }
    return result;
}

void TForm2::UpdateIconFlags() {
    m_slots->publishFlags();
}

void TForm2::SaveIcons() {
    m_slots->save();
}

// --- Icon panel -------------------------------------------------------------------------

void TForm2::SpeedButton2Click(SpeedButton* Sender) {
    ShowIconPanel(Sender->Tag);
}

void TForm2::ShowIconPanel(int slot) {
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
    m_iconPanel->openFile();
}

void TForm2::cbScanClick() {
    m_iconPanel->flagToggled();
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

// --- Pick loupe -------------------------------------------------------------------------

void TForm2::StartIconPick(int slot) {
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
    else if (sbMuis->down())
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
    return m_circles->metersPerPixel();
}

void TForm2::MarkCache(int x, int y) {
    m_circles->markCache(x, y);
}

void TForm2::TrackBar1Change() {
    m_circles->scaleBarChanged();
}

void TForm2::sbGridClick() {
    m_grid->setVisible(sbGrid->down());
    sb_oog->setEnabled(!sbMuis->down());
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

// --- Export -----------------------------------------------------------------------------

void TForm2::SpeedButton3Click() {
    saveGridAndEdit(*Image1, m_grid->captureArea(), *m_setup);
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

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutClientArea();
    runGuarded([this] { FormResize(); });
}

void TForm2::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    runGuarded([this] { FormMouseUp(); });
}
