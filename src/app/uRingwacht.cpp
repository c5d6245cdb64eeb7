#include "app/uRingwacht.h"

#include "app/AppDir.h"
#include "app/Glyphs.h"
#include "app/Setup.h"
#include "calibration/MapCalibration.h"
#include "capture/Recapture.h"
#include "export/SaveEdit.h"
#include "platform/controls/Hints.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Timer.h"
#include "platform/ErrorReport.h"
#include "scan/GridRectangle.h"
#include "scan/SafetyCircles.h"
#include "scan/ScanRun.h"
#include "templates/IconPanel.h"
#include "templates/IconPick.h"
#include "templates/SlotStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

Shape* indicator(QWidget* parent, int top) {
    auto* shape = new Shape(parent);
    shape->setGeometry(0, top, 30, 22);
    shape->setPen(Qt::red, 1, Shape::PenMode::Copy);
    shape->setBrush(Qt::red);
    return shape;
}

QPushButton* pushButton(QWidget* parent, const QRect& geometry, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TForm2::TForm2(ScreenSource& screen, const QString& exeName, QWidget* parent)
    : QWidget(parent), m_exeName(exeName) {
    createControls();
    createOwners(screen);
    connectEvents();
    runGuarded([this] { FormCreate(); });
}

TForm2::~TForm2() = default;

void TForm2::createControls() {
    setWindowTitle(QStringLiteral("Ringwacht"));
    setWindowIcon(Glyphs::programIcon());
    // Tahoma 8 pt: 11 pixels high. Where Tahoma is missing a narrow sans takes its place, so
    // the captions fit the controls they were laid out for.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    move(0, 0);
    resize(852, 545);

    Image1 = new ImageControl(this);
    Image1->setGeometry(33, 0, 819, 545);

    Image2 = new ImageControl(this);
    Image2->setGeometry(400, 128, 68, 68);
    Image2->hide();

    Shape1 = new Shape(this);
    Shape1->setGeometry(152, 38, 353, 299);
    Shape1->setPen(Qt::red, 3, Shape::PenMode::Mask);
    Shape1->setDragEnabled(true);
    Shape1->setDragCursor(Qt::PointingHandCursor);
    Shape1->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(120, 288, 9, 9);
    Bevel1->hide();

    shapezoom = new Shape(this);
    shapezoom->setGeometry(680, 108, 36, 36);
    shapezoom->setPen(Qt::red, 10, Shape::PenMode::Mask);
    setHint(shapezoom, QStringLiteral("Google Maps autozoom is gekoppeld"), true);
    shapezoom->hide();

    Panel1 = new Panel(this);
    Panel1->setGeometry(0, 0, 33, 545);
    createToolbar();

    Panel2 = new Panel(this);
    Panel2->setGeometry(33, 128, 296, 169);
    createIconPanel();
    Panel2->hide();

    Timer1 = new Timer(2, this);
    Timer2 = new Timer(2000, this);
    Timer3 = new Timer(500, this);
    Timer4 = new Timer(200, this);
    OpenDialog1.Filter = QStringLiteral("Bitmap bestanden (*.bmp)|*.bmp");

    // The designer names, for finding the controls by name.
    const std::pair<QObject*, const char*> names[] = {{Image1, "Image1"},
                                                      {Image2, "Image2"},
                                                      {Shape1, "Shape1"},
                                                      {Bevel1, "Bevel1"},
                                                      {shapezoom, "shapezoom"},
                                                      {Panel1, "Panel1"},
                                                      {Panel2, "Panel2"},
                                                      {Shape5, "Shape5"},
                                                      {Shape4, "Shape4"},
                                                      {Shape3, "Shape3"},
                                                      {Shape2, "Shape2"},
                                                      {SpeedButton1, "SpeedButton1"},
                                                      {lbSchaal, "lbSchaal"},
                                                      {SpeedButton2, "SpeedButton2"},
                                                      {sb_oog, "sb_oog"},
                                                      {sbGrid, "sbGrid"},
                                                      {sbFull, "sbFull"},
                                                      {sbMuis, "sbMuis"},
                                                      {SpeedButton3, "SpeedButton3"},
                                                      {SpeedButton4, "SpeedButton4"},
                                                      {SpeedButton5, "SpeedButton5"},
                                                      {SpeedButton6, "SpeedButton6"},
                                                      {sbStop, "sbStop"},
                                                      {TrackBar1, "TrackBar1"},
                                                      {Image3, "Image3"},
                                                      {Button1, "Button1"},
                                                      {Button2, "Button2"},
                                                      {cbScan, "cbScan"},
                                                      {Button3, "Button3"},
                                                      {Button4, "Button4"},
                                                      {Timer1, "Timer1"},
                                                      {Timer2, "Timer2"},
                                                      {Timer3, "Timer3"},
                                                      {Timer4, "Timer4"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
    setObjectName(QStringLiteral("Form2"));
}

void TForm2::createToolbar() {
    Shape5 = indicator(Panel1, 68);
    Shape4 = indicator(Panel1, 288);
    Shape3 = indicator(Panel1, 260);
    Shape2 = indicator(Panel1, 232);

    auto button = [this](const QPoint& at, int tag, const QString& hint) {
        auto* b = new SpeedButton(Panel1);
        b->setGeometry(QRect(at, QSize(23, 22)));
        b->Tag = tag;
        if (!hint.isNull())
            setHint(b, hint, true);
        m_toolbarButtons.append(b);
        return b;
    };

    SpeedButton1 = button({4, 8}, 0, QStringLiteral("Neem screenshot"));
    SpeedButton1->setAutoRaise(true); // drawn transparent on the toolbar
    SpeedButton1->setGlyph(Glyphs::screenshot());

    lbSchaal = new QLabel(QStringLiteral("200m"), Panel1);
    lbSchaal->setGeometry(0, 96, 32, 13);
    lbSchaal->setAlignment(Qt::AlignCenter);

    SpeedButton2 = button({4, 232}, 1, QString());

    sb_oog = button({4, 424}, 0, QStringLiteral("Start scan"));
    sb_oog->setGlyph(Glyphs::startScan(), Glyphs::disabled(Glyphs::startScan()));
    sb_oog->setEnabled(false);

    sbGrid = button({4, 374}, 0, QStringLiteral("Gridscan"));
    sbGrid->setGlyph(Glyphs::gridScan());
    sbFull = button({4, 396}, 0, QStringLiteral("Volledig scherm scan"));
    sbFull->setGlyph(Glyphs::fullScan());
    sbMuis = button({4, 352}, 0, QStringLiteral("Muispointer scan"));
    sbMuis->setGlyph(Glyphs::pointerScan());

    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    for (SpeedButton* b : {sbGrid, sbFull, sbMuis}) {
        b->setCheckable(true);
        m_modeGroup->addButton(b);
    }
    sbMuis->setDown(true);

    SpeedButton3 = button({4, 488}, 0, QStringLiteral("Save & edit"));
    SpeedButton3->setGlyph(Glyphs::saveEdit(), Glyphs::disabled(Glyphs::saveEdit()));

    SpeedButton4 = button({4, 260}, 2, QString());
    SpeedButton5 = button({4, 288}, 3, QString());
    SpeedButton6 = button({4, 68}, 100, QStringLiteral(""));

    sbStop = button({4, 424}, 0, QStringLiteral("Start scan"));
    sbStop->setGlyph(Glyphs::stopScan(), Glyphs::disabled(Glyphs::stopScan()));
    sbStop->hide();

    TrackBar1 = new QSlider(Qt::Vertical, Panel1);
    TrackBar1->setGeometry(4, 110, 33, 103);
    TrackBar1->setRange(1, 7);
    TrackBar1->setValue(6);
    TrackBar1->setPageStep(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setInvertedAppearance(true); // 1 at the top, 7 at the bottom
    TrackBar1->setInvertedControls(true);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setTickInterval(1);
    setHint(TrackBar1, QStringLiteral("Schaal"), true);
}

void TForm2::createIconPanel() {
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Image3 = new ImageControl(Panel2);
    Image3->setGeometry(16, 16, 128, 128);

    Button1 = pushButton(Panel2, {159, 16, 90, 25}, QStringLiteral("Maak icoon"));
    setHint(Button1, QStringLiteral("Knip het icoon vanuit het scherm"), false);
    Button2 = pushButton(Panel2, {159, 47, 90, 25}, QStringLiteral("Wis icoon"));
    setHint(Button2, QStringLiteral("Wis het icoon"), false);

    cbScan = new QCheckBox(QStringLiteral("Zoeken naar dit icoon"), Panel2);
    cbScan->setGeometry(150, 116, 130, 17);
    setHint(cbScan,
            QStringLiteral("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen"),
            true);

    Button3 = pushButton(Panel2, {280, 0, 16, 16}, QStringLiteral("x"));
    Button4 = pushButton(Panel2, {159, 78, 90, 25}, QStringLiteral("Open bestand"));
    setHint(Button4, QStringLiteral("Openen vanuit bmp bestand (16x16 pixels)"), false);
}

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
    connect(m_slots.get(), &SlotStore::templateChanged, this,
            [this](int slot) { GetIconButton(slot)->setPicture(m_slots->templateOf(slot)); });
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
    m_iconPick = std::make_unique<IconPick>(*m_slots, *Image2, *Image1);
    m_iconPanel = std::make_unique<IconPanel>(
        IconPanel::Controls{Panel2, Image3, cbScan, Timer2, &OpenDialog1}, *m_slots, *m_iconPick,
        *m_setup, [this](int slot) { return GetIconButton(slot)->y(); });
    m_grid = std::make_unique<GridRectangle>(*Shape1, *Image1);
    m_circles = std::make_unique<SafetyCircles>(*Image1, *TrackBar1, *lbSchaal, *m_setup);
    m_calibration = std::make_unique<MapCalibration>(
        MapCalibration::Controls{this, Image1, shapezoom, TrackBar1, lbSchaal, Shape5, SpeedButton6,
                                 sbMuis},
        *m_setup, [this] { sbGridClick(); });
    m_scanRun =
        std::make_unique<ScanRun>(ScanRun::Controls{Image1, Bevel1, sbStop, sb_oog, sbGrid, Timer1},
                                  *m_grid, *m_slots, *m_circles, *m_calibration);
    m_recapture = std::make_unique<Recapture>(Recapture::Controls{this, Image1, Timer3, Timer4},
                                              screen, *m_calibration, *m_slots);
}

void TForm2::layoutClientArea() {
    // Panel1 is aligned to the left edge, Image1 fills the rest of the client area.
    Panel1->setGeometry(0, 0, 33, height());
    Image1->setGeometry(33, 0, qMax(0, width() - 33), height());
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
    m_setup->setAppDir(appDirOf(m_exeName));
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

// Shared by the pick loupe and the pointer scan: both act only after the first grab and in
// pointer-scan mode; a running pick takes the moves.
void TForm2::Image1MouseMove(int X, int Y) {
    if (m_recapture->notCaptured() || !sbMuis->down())
        return;
    if (m_iconPick->running())
        m_iconPick->follow(X, Y);
    else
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

QRect TForm2::MarkCache(int x, int y) {
    return m_circles->markCache(x, y);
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
