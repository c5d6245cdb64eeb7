#include "app/uRingwacht.h"

#include "app/AppDir.h"
#include "app/Glyphs.h"
#include "app/Settings.h"
#include "calibration/MapView.h"
#include "calibration/ZoomLink.h"
#include "capture/ScreenGrab.h"
#include "export/EditorLaunch.h"
#include "export/GridCrop.h"
#include "platform/AtomicWrite.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/Hints.h"
#include "platform/MessageDialog.h"
#include "platform/ScreenSource.h"
#include "platform/StrToInt.h"
#include "scan/MapScale.h"
#include "scan/SafetyCircle.h"
#include "scan/ScanEngine.h"
#include "templates/IconPreview.h"
#include "templates/PickLoupe.h"
#include "templates/SlotTable.h"

#include <optional>
#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString SettingsSection = QStringLiteral("settings");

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
    : QWidget(parent), m_screen(screen), m_exeName(exeName) {
    createControls();
    connectEvents();
    runGuarded([this] { FormCreate(); });
}

TForm2::~TForm2() {
    // The help cursor is application-wide: do not leave it behind the window.
    if (m_helpCursorShown)
        QGuiApplication::restoreOverrideCursor();
}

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
        b->setGroupIndex(1);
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

void TForm2::layoutClientArea() {
    // Panel1 is aligned to the left edge, Image1 fills the rest of the client area.
    Panel1->setGeometry(0, 0, 33, height());
    Image1->setGeometry(33, 0, qMax(0, width() - 33), height());
}

// --- Start-up ---------------------------------------------------------------------------

void TForm2::FormCreate() {
    if (!HintController::instance())
        new HintController(qApp);
    HintController::instance()->setHintHidePause(10000);
    LastLeft = x();
    LastTop = y();
    NotCaptured = true;
    MapUnknown = false;
    AppDir = appDirOf(m_exeName);
    PickBitmap = QImage();
    ScaleMeters = 200;

    for (int slot = 1; slot <= 3; ++slot)
        GetIconButton(slot)->setPicture(Bitmap());
    SearchIcon[1] = isFlagSet(ReadSetting(SettingsSection, QStringLiteral("icon1"), "1"));
    SearchIcon[2] = isFlagSet(ReadSetting(SettingsSection, QStringLiteral("icon2"), "0"));
    SearchIcon[3] = isFlagSet(ReadSetting(SettingsSection, QStringLiteral("icon3"), "0"));
    AutoZoom = isFlagSet(ReadSetting(SettingsSection, QStringLiteral("autozoom"), "0"));
    UpdateIconFlags();
    for (const SlotInfo& s : Slots) {
        const QString file = AppDir + QLatin1String(s.fileName);
        if (QFile::exists(file))
            GetIconButton(s.slot)->setPicture(Bitmap::loadFromFile(file));
    }

    AutoMaximize = isFlagSet(ReadSetting(SettingsSection, QStringLiteral("automaximize"), "1"));
    GridHandle = StrToInt(ReadSetting(SettingsSection, QStringLiteral("gridresize"), "50"));
    MouseScanRadius = StrToInt(ReadSetting(SettingsSection, QStringLiteral("mousescan"), "10"));
    Timer4->setEnabled(true);
}

// --- Settings file ----------------------------------------------------------------------

QString TForm2::ReadSetting(const QString& Section, const QString& Key, const QString& Default) {
    return readSetting(AppDir + QStringLiteral("Setup.ini"), Section, Key, Default);
}

void TForm2::WriteSetting(const QString& Section, const QString& Key, const QString& Value) {
    writeSetting(AppDir + QStringLiteral("Setup.ini"), Section, Key, Value);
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
    Shape2->setVisible(SearchIcon[1]);
    Shape3->setVisible(SearchIcon[2]);
    Shape4->setVisible(SearchIcon[3]);
    Shape5->setVisible(AutoZoom);
    WriteSetting(SettingsSection, QStringLiteral("icon1"), flagText(SearchIcon[1]));
    WriteSetting(SettingsSection, QStringLiteral("icon2"), flagText(SearchIcon[2]));
    WriteSetting(SettingsSection, QStringLiteral("icon3"), flagText(SearchIcon[3]));
    WriteSetting(SettingsSection, QStringLiteral("autozoom"), flagText(AutoZoom));
}

void TForm2::SaveIcons() {
    for (const SlotInfo& s : Slots)
        GetIconButton(s.slot)->picture().saveToFile(AppDir + QLatin1String(s.fileName));
}

// --- Icon panel -------------------------------------------------------------------------

void TForm2::SpeedButton2Click(SpeedButton* Sender) {
    ShowIconPanel(Sender->Tag);
}

void TForm2::ShowIconPanel(int slot) {
    Image3->setPicture(iconPreview(GetIconButton(slot)->picture()));
    Panel2->move(Panel2->x(), GetIconButton(slot)->y());
    Panel2->show();
    Panel2->raise();
    Panel2->Tag = slot;
    if (isZoomSlot(slot)) {
        cbScan->setChecked(AutoZoom);
        cbScan->setText(QStringLiteral("Automatische zoom"));
        setHint(cbScan,
                QStringLiteral("Automatische zoom koppelen: beweeg de muis naar het '+' teken in "
                               "Google maps zoom"),
                true);
    } else {
        cbScan->setChecked(SearchIcon[size_t(slot)]);
        cbScan->setText(QStringLiteral("Zoeken naar dit icoon"));
        setHint(cbScan,
                QStringLiteral("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen"),
                true);
    }
}

void TForm2::Button1Click() {
    StartIconPick(Panel2->Tag);
    Panel2->hide();
}

void TForm2::Button2Click() {
    GetIconButton(Panel2->Tag)->setPicture(Bitmap());
    Panel2->hide();
}

void TForm2::Button3Click() {
    Panel2->hide();
}

void TForm2::Button4Click() {
    OpenDialog1.InitialDir = AppDir;
    if (OpenDialog1.Execute(this))
        GetIconButton(Panel2->Tag)->setPicture(Bitmap::loadFromFile(OpenDialog1.FileName));
    Panel2->hide();
}

void TForm2::cbScanClick() {
    if (isZoomSlot(Panel2->Tag))
        AutoZoom = cbScan->isChecked();
    else
        SearchIcon[size_t(Panel2->Tag)] = cbScan->isChecked();
    UpdateIconFlags();
}

void TForm2::Panel1MouseEnter() {
    Timer2->setEnabled(true);
}

void TForm2::Panel2MouseEnter() {
    Timer2->setEnabled(false);
}

void TForm2::Timer2Timer() {
    Timer2->setEnabled(false);
    Panel2->hide();
}

// --- Pick loupe -------------------------------------------------------------------------

void TForm2::StartIconPick(int slot) {
    Image2->show();
    Image2->Tag = slot;
}

void TForm2::Image1MouseMove(int X, int Y) {
    if (NotCaptured || !sbMuis->down())
        return;
    if (Image2->isHidden()) {
        // Restart the debounce: the pointer scan follows a 2 ms pause in the moves.
        Timer1->setEnabled(false);
        Timer1->setEnabled(true);
        MouseX = X;
        MouseY = Y;
        return;
    }
    const QPoint pointer(X, Y);
    Image2->move(loupePosition(pointer));
    drawLoupe(Image2->picture(), Image1->picture(), pointer);
    Image2->update();
    copyPickSquare(PickBitmap, Image1->picture(), pointer);
}

void TForm2::Image1Click() {
    if (Image2->isHidden())
        return;
    GetIconButton(Image2->Tag)->setPicture(Bitmap(PickBitmap));
    Image2->hide();
    SaveIcons();
}

// --- Scanning ---------------------------------------------------------------------------

namespace {

// The window as the scan loop sees it.
class FormScanHost : public ScanHost {
public:
    FormScanHost(TForm2& form) : m_form(form) {}

    const QImage& capture() override { return m_form.Image1->picture(); }
    const Bitmap& slotTemplate(int slot) override { return m_form.GetIconButton(slot)->picture(); }
    bool slotSearched(int slot) override { return m_form.SearchIcon[size_t(slot)]; }
    void columnStarted(int x) override {
        m_form.Bevel1->move(m_form.Image1->x() + x, m_form.Bevel1->y());
    }
    QRect hit(int slot, int x, int y) override {
        if (isZoomSlot(slot)) {
            m_form.LinkZoom(x, y);
            return m_form.Image1->picture().rect(); // marks and debug paint anywhere
        }
        return m_form.MarkCache(x, y);
    }
    bool columnDone() override {
        QCoreApplication::processEvents();
        // "Start scan" is enabled exactly in grid and full-view mode; there the hidden scan
        // line means the stop button was pressed.
        return !(m_form.sb_oog->isEnabled() && m_form.Bevel1->isHidden());
    }

private:
    TForm2& m_form;
};

} // namespace

void TForm2::ScanArea(int X, int Y, int Radius, int Margin, bool StopAtFirst, bool ZoomMode) {
    ScanRegion region;
    if (Radius == -1 && sbGrid->down()) {
        region = {Shape1->x() - Image1->x(), Shape1->x() - Image1->x() + Shape1->width() - 1,
                  Shape1->y(), Shape1->y() + Shape1->height() - 1};
        Bevel1->setGeometry(Bevel1->x(), Shape1->y(), Bevel1->width(), Shape1->height());
        Bevel1->show();
    } else if (Radius == -1) {
        region = {0, Image1->width() - 1, 0, Image1->height() - 1};
        Bevel1->setGeometry(Bevel1->x(), Image1->y(), Bevel1->width(), Image1->height());
        Bevel1->show();
    } else {
        region = {X - Radius, X + Radius, Y - Radius, Y + Radius};
    }
    Bevel1->raise();

    FormScanHost host(*this);
    const auto cleanUp = [this] {
        Bevel1->hide();
        sbStop->hide();
    };
    try {
        scanArea(region, ScanOptions{Margin, StopAtFirst, ZoomMode}, host);
    } catch (...) {
        // Unlike a bare loop, a failing hit does not leave the scan line and the stop button
        // standing as if the scan still ran.
        cleanUp();
        throw;
    }
    cleanUp();
}

void TForm2::sb_oogClick() {
    sbStop->show();
    ScanArea(0, 0, -1, 4, false, false);
}

void TForm2::sbStopClick() {
    sbStop->hide();
    Bevel1->hide();
}

double TForm2::MetersPerPixel() const {
    const MapScaleStep* step = scaleStepFor(ScaleMeters);
    return step ? step->metersPerPixel : scaleStepFor(200)->metersPerPixel;
}

QRect TForm2::MarkCache(int x, int y) {
    const QPoint centre(x + 7, y + 7);
    const int radius = safetyRadius(MetersPerPixel());
    std::optional<int> shade;
    if (ReadSetting(SettingsSection, QStringLiteral("fill"), QStringLiteral("1")) ==
        QLatin1String("1"))
        shade =
            fillShade(StrToInt(ReadSetting(SettingsSection, QStringLiteral("fill_light"), "90")));
    const QRect drawn = drawSafetyCircle(Image1->picture(), centre, radius, shade);
    Image1->repaint(drawn); // at once, so each circle shows while a long scan runs
    return drawn;
}

void TForm2::TrackBar1Change() {
    if (const MapScaleStep* step = scaleStepAt(TrackBar1->value()))
        ScaleMeters = step->meters;
    lbSchaal->setText(scaleCaption(ScaleMeters));
}

void TForm2::sbGridClick() {
    Shape1->setVisible(sbGrid->down());
    sb_oog->setEnabled(!sbMuis->down());
}

void TForm2::Timer1Timer() {
    Timer1->setEnabled(false);
    ScanArea(MouseX - 7, MouseY - 7, MouseScanRadius, 4, true, MapUnknown);
}

void TForm2::Shape1MouseMove(int X, int Y) {
    ShapeMouseX = X;
    ShapeMouseY = Y;
    const bool moveZone = X < Shape1->width() - GridHandle && Y < Shape1->height() - GridHandle;
    const Qt::CursorShape cursor = moveZone ? Qt::SizeAllCursor : Qt::SizeFDiagCursor;
    Shape1->setCursor(cursor);
    Shape1->setDragCursor(cursor);
}

void TForm2::Shape1StartDrag() {
    DragStartX = ShapeMouseX;
    DragStartY = ShapeMouseY;
    DragLastX = 0;
    DragLastY = 0;
}

void TForm2::Shape1DragOver(int X, int Y) {
    if (Shape1->dragCursor() == Qt::SizeAllCursor) {
        Shape1->move(Shape1->x() + X - DragStartX, Shape1->y());
        Shape1->move(Shape1->x(), Shape1->y() + Y - DragStartY);
    } else if (DragLastX != 0) {
        Shape1->resize(Shape1->width() + X - DragLastX, Shape1->height());
        Shape1->resize(Shape1->width(), Shape1->height() + Y - DragLastY);
        if (Shape1->width() < X + GridHandle)
            Shape1->resize(X + GridHandle, Shape1->height());
        if (Shape1->height() < Y + GridHandle)
            Shape1->resize(Shape1->width(), Y + GridHandle);
    }
    DragLastX = X;
    DragLastY = Y;
}

// --- Map calibration --------------------------------------------------------------------

void TForm2::LinkZoom(int x, int y) {
    shapezoom->move(zoomMarkerPosition(Image1->x(), x, y, shapezoom->size()));
    shapezoom->show();
    shapezoom->raise();
    ReadZoomLevel();
    MapUnknown = false;
}

void TForm2::ReadZoomLevel() {
    const ZoomProbe probe = zoomProbe(shapezoom->geometry(), Image1->x());
    const int c = probe.column;
    for (int r = probe.firstRow; r < probe.firstRow + ZoomProbeRows; ++r) {
        uint8_t red, green, blue;
        SplitColor(pixelColor(Image1->picture(), c, r), red, green, blue);
        if (red != 127 || green != 127 || blue != 127)
            continue;
        const int level = zoomLevelAt(r - probe.firstRow);
        setWindowTitle(IsMapView() ? QStringLiteral("Ringwacht (kaart)")
                                   : QStringLiteral("Ringwacht (satteliet)"));
        if (level > MaxSupportedZoomLevel) {
            showWarningMessage(this,
                               QStringLiteral("Zoomlevel %1 wordt niet ondersteund").arg(level));
            continue;
        }
        TrackBar1->setValue(level);
        QImage& capture = Image1->picture();
        for (int dx = -2; dx <= 2; ++dx) {
            if (capture.valid(c + dx, r))
                capture.setPixel(c + dx, r, qRgb(255, 0, 0));
        }
        Image1->update();
    }
}

void TForm2::SplitColor(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B) {
    R = uint8_t(Color >> 16);
    G = uint8_t(Color >> 8);
    B = uint8_t(Color);
}

bool TForm2::IsMapView() {
    QImage& capture = Image1->picture();
    const MapViewProbe probe = mapViewProbe(capture.height(), shapezoom->geometry());
    const auto debug = [this] {
        return ReadSetting(SettingsSection, QStringLiteral("debug"), QStringLiteral("0")) ==
               QLatin1String("1");
    };
    int sum = 0;
    for (int y : probe.rows)
        sum += countColorChanges(capture, probe.x0, y, MapProbeLength, debug);
    if (debug() && !capture.isNull()) {
        QPainter p(&capture);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        p.setPen(Qt::black);
        const QFontMetrics metrics(font());
        p.drawText(QPoint(probe.x0, probe.rows.back() + metrics.ascent()),
                   QStringLiteral("colorcount = %1").arg(sum));
    }
    Image1->update();
    const int threshold =
        StrToInt(ReadSetting(SettingsSection, QStringLiteral("mapThreshhold"), "500"));
    return sum < threshold;
}

void TForm2::ShowMapState() {
    const bool linked = !shapezoom->isHidden();
    QPalette palette = lbSchaal->palette();
    palette.setColor(QPalette::WindowText, linked ? QColor(255, 0, 0) : QColor(128, 128, 128));
    lbSchaal->setPalette(palette);
    TrackBar1->setVisible(!linked);

    if (MapUnknown) {
        if (!m_helpCursorShown) {
            QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
            m_helpCursorShown = true;
        }
        setWindowTitle(QStringLiteral("Ringwacht (map onbekend)"));
        Shape5->setBrush(Shape5->brush() == QColor(255, 0, 0) ? QColor(128, 0, 0)
                                                              : QColor(255, 0, 0));
        if (!sbMuis->down()) {
            sbMuis->setDown(true);
            sbGridClick();
        }
        setHint(SpeedButton6,
                QStringLiteral("Google Maps autozoom is niet gekoppeld. Beweeg de muis naar het "
                               "'+' teken van Google Maps zoom"),
                true);
    } else {
        if (m_helpCursorShown) {
            QGuiApplication::restoreOverrideCursor();
            m_helpCursorShown = false;
        }
        Shape5->setBrush(QColor(255, 0, 0));
        setHint(SpeedButton6, QStringLiteral("Google Maps autozoom"), true);
    }
}

// --- Export -----------------------------------------------------------------------------

void TForm2::SpeedButton3Click() {
    // Before the first grab the capture view holds a white picture of its own size.
    if (Image1->picture().isNull()) {
        QImage white(Image1->size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        Image1->setPicture(white);
    }
    const QRect grid(Shape1->x() - Image1->x(), Shape1->y(), Shape1->width(), Shape1->height());
    const QImage crop = cropGrid(Image1->picture(), grid);

    // 24 bits per pixel keep every captured colour.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    crop.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    const QString file = AppDir + QStringLiteral("RingwachtTemp.bmp");
    const QString failure = writeFileAtomically(file, bytes);
    if (!failure.isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(file), failure));

    const QString editor =
        ReadSetting(SettingsSection, QStringLiteral("editor"), defaultImageEditor());
    startEditor(editorCommand(editor, file));
}

// --- Screen capture ---------------------------------------------------------------------

QRect TForm2::GetCaptureRect() const {
    return QRect(m_screen.screenPosition(*Image1), Image1->size());
}

// Where the capture view of the maximised window lies on the screen. Before the window has
// been maximised for the first time, that is the top left of the screen's work area plus the
// window's own frame and the view's place in the client area.
QPoint TForm2::maximizedViewOrigin() const {
    if (isMaximized())
        return GetCaptureRect().topLeft();
    const QPoint clientOrigin = m_screen.screenPosition(*this);
    const QPoint frameOffset = clientOrigin - frameGeometry().topLeft();
    return m_screen.primaryAvailableGeometry().topLeft() + frameOffset + Image1->pos();
}

QImage TForm2::CaptureScreen(const CapturePlan& plan) {
    return grabScreen(plan, m_screen);
}

void TForm2::TakeScreenshot() {
    NotCaptured = false;
    // The place is taken while the window is still mapped; a hidden window has none.
    const CapturePlan plan =
        AutoMaximize ? planMaximizedCapture(m_screen.primaryScreenGeometry(), maximizedViewOrigin())
                     : planViewCapture(GetCaptureRect());
    QElapsedTimer hidden;
    hidden.start();
    m_screen.hideWindow(*this);
    QImage grab;
    try {
        grab = CaptureScreen(plan);
    } catch (...) {
        // Never leave the window hidden.
        show();
        m_lastHiddenMs = hidden.elapsed();
        throw;
    }
    Image1->setPicture(grab);
    show();
    m_lastHiddenMs = hidden.elapsed();
    if (AutoMaximize)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (!shapezoom->isHidden())
        ReadZoomLevel(); // the link holds: read the level again from the new grab
    else
        MapUnknown = AutoZoom;
}

void TForm2::SpeedButton1Click() {
    TakeScreenshot();
}

void TForm2::FormResize() {
    if (AutoMaximize)
        return;
    Timer3->setEnabled(false);
    Timer3->setEnabled(true);
}

void TForm2::FormMouseUp() {
    FormResize();
}

void TForm2::Timer3Timer() {
    Timer3->setEnabled(false);
    shapezoom->hide();
    TakeScreenshot();
}

void TForm2::Timer4Timer() {
    Timer4->setEnabled(false);
    if (x() != LastLeft || y() != LastTop)
        FormResize();
    LastLeft = x();
    LastTop = y();
    ShowMapState();
    Timer4->setEnabled(true);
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
