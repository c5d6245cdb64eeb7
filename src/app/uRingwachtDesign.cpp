// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uRingwacht.h"

#include "app/CaptureView.h"
#include "app/controls/ImageControl.h"
#include "app/controls/MeasureLine.h"
#include "app/controls/Panel.h"
#include "app/controls/Shape.h"
#include "app/controls/SpeedButton.h"
#include "app/Glyphs.h"
#include "app/KindsPanelView.h"
#include "capture/CaptureImage.h"
#include "scan/ScanRun.h"
#include "templates/SlotTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

// The window's design: every control with its designer name, place, size, start state, hint
// and text, in creation order (later controls lie above earlier ones).

namespace {

// How long a shown hint stays up.
constexpr int HintHidePauseMs = 10000;

// A hint the pointer shows: the control's tooltip.
void setHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    // Set explicitly because Qt otherwise derives the time from the length of the text.
    control->setToolTipDuration(HintHidePauseMs);
}

// A hint that is not shown on pointing: kept as the control's description for assistive
// technology.
void setQuietHint(QWidget* control, const QString& hint) {
    control->setAccessibleDescription(hint);
}

// A red patch to lie behind a slot button. The patch covers x 0 to 29 and a 23 wide button at x 4
// covers 4 to 26, so 4 pixels stay uncovered on the left and 3 on the right.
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

// The constructor runs this before createOwners(), so neither the owners nor their timers may be
// used here. It also comes before bindControls(), so start values set on the controls reach no
// handler.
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
    // A size in pixels does not grow with the screen's DPI, which the fixed geometries below
    // depend on.
    font.setPixelSize(11);
    setFont(font);
    move(0, 0);
    // Qt holds back the resize event of a window not yet shown. That matters because
    // layoutClientArea() uses Panel1, Image1 and MeetLine without a null check, and none of them
    // exists yet.
    resize(852, 545);

    Image1 = new CaptureView(this);
    // Begins where the 33 pixel toolbar ends and fills the rest: 33 + 819 = 852.
    // layoutClientArea() keeps this division when the window is resized.
    Image1->setGeometry(33, 0, 819, 545);

    Image2 = new ImageControl(this);
    Image2->setGeometry(400, 128, 68, 68);
    Image2->hide();
    // The loupe is a picture only: a pick shows it where it was last until the pointer moves
    // over the view, maybe over the very marker to be picked, and the pointer's moves and the
    // click there belong to the capture view beneath it.
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);

    Shape1 = new Shape(this);
    Shape1->setGeometry(152, 38, 353, 299);
    // No brush is set, so only the 3 pixel frame is painted and the picture inside it stays as it
    // is.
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
    // The 10 pixel pen leaves an open middle of 36 - 2 * 10 = 16 pixels square, so what the frame
    // surrounds stays visible.
    shapezoom->setPen(Qt::red, 10, Shape::PenMode::Mask);
    setHint(shapezoom, tr("Google Maps autozoom is gekoppeld"));
    shapezoom->hide();

    MeetLine = new MeasureLine(this);
    // Must match Image1 exactly: the pointer positions it reports are used as view coordinates
    // without conversion. While shown it lies above the view and Shape1, so it gets the pointer
    // before they do.
    MeetLine->setGeometry(Image1->geometry());
    MeetLine->hide();

    Panel1 = new Panel(this);
    Panel1->setGeometry(0, 0, 33, 545);
    createToolbar();

    Panel2 = new Panel(this);
    Panel2->setGeometry(33, 128, 296, 169);
    createIconPanel();
    Panel2->hide();

    // Made last, so the kinds panel lies above the view, the frames and the icon panel wherever
    // they overlap.
    createKindsPanel();
}

// The designer names, for finding the controls by name; the timers are their owners'.
void TForm2::nameControls() {
    // The pointers are copied into this table and each is dereferenced below, so every one must be
    // set by now. The timers are not made in this file, which is why the constructor calls this
    // after createOwners().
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
                                                      {sbMeet, "sbMeet"},
                                                      {sbLive, "sbLive"},
                                                      {m_kindsButton, "kindsButton"},
                                                      {MeetLine, "MeetLine"},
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
    // The four patches are made before the buttons so that they lie behind them. Each shares its
    // top with one slot button: 68 with SpeedButton6, 288 with SpeedButton5, 260 with SpeedButton4
    // and 232 with SpeedButton2. Move such a pair together.
    Shape5 = indicator(Panel1, 68);
    Shape4 = indicator(Panel1, 288);
    Shape3 = indicator(Panel1, 260);
    Shape2 = indicator(Panel1, 232);

    auto button = [this](const QPoint& at, const QString& hint) {
        auto* b = new SpeedButton(Panel1);
        b->setGeometry(QRect(at, QSize(23, 22)));
        // A null hint leaves the tooltip unset, as for SpeedButton2 and sbLive.
        if (!hint.isNull())
            setHint(b, hint);
        return b;
    };

    SpeedButton1 = button({4, 8}, tr("Neem screenshot"));
    SpeedButton1->setAutoRaise(true); // drawn transparent on the toolbar
    SpeedButton1->setGlyph(Glyphs::screenshot());

    // Start text only; FormCreate() passes the same 200 to the map scale.
    lbSchaal = new QLabel(QStringLiteral("200m"), Panel1);
    lbSchaal->setGeometry(0, 96, 32, 13);
    lbSchaal->setAlignment(Qt::AlignCenter);

    SpeedButton2 = button({4, 232}, QString());

    sb_oog = button({4, 424}, tr("Start scan"));
    sb_oog->setGlyph(Glyphs::startScan(), Glyphs::disabled(Glyphs::startScan()));
    sb_oog->setEnabled(false);

    sbGrid = button({4, 374}, tr("Gridscan"));
    sbGrid->setGlyph(Glyphs::gridScan());
    sbFull = button({4, 396}, tr("Volledig scherm scan"));
    sbFull->setGlyph(Glyphs::fullScan());
    sbMuis = button({4, 352}, tr("Muispointer scan"));
    sbMuis->setGlyph(Glyphs::pointerScan());

    // The ids are the ScanMode values themselves: sbGridClick() casts checkedId() straight back to
    // a ScanMode. A button added without such an id would select a wrong mode.
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    for (const auto& [b, mode] :
         {std::pair{sbGrid, ScanMode::Grid}, std::pair{sbFull, ScanMode::Full},
          std::pair{sbMuis, ScanMode::Pointer}}) {
        b->setCheckable(true);
        m_modeGroup->addButton(b, int(mode));
    }
    // An exclusive group does not check a button by itself, and checkedId() is -1 while none is
    // checked.
    sbMuis->setChecked(true);

    SpeedButton3 = button({4, 488}, tr("Save & edit"));
    SpeedButton3->setGlyph(Glyphs::saveEdit(), Glyphs::disabled(Glyphs::saveEdit()));

    SpeedButton4 = button({4, 260}, QString());
    SpeedButton5 = button({4, 288}, QString());
    SpeedButton6 = button({4, 68}, QStringLiteral(""));

    // The slot buttons open the icon panel for their slot.
    m_slotGroup = new QButtonGroup(this);
    // The group serves only to translate between button and slot: GetIconButton() looks up a
    // button by id, and SpeedButton2Click() uses the id as an index into DesignerSlots. The ids
    // must therefore stay slotIndex() values.
    m_slotGroup->setExclusive(false);
    m_slotGroup->addButton(SpeedButton2, int(slotIndex(Slot::Icon1)));
    m_slotGroup->addButton(SpeedButton4, int(slotIndex(Slot::Icon2)));
    m_slotGroup->addButton(SpeedButton5, int(slotIndex(Slot::Icon3)));
    m_slotGroup->addButton(SpeedButton6, int(slotIndex(Slot::Zoom)));

    // Takes the very place of sb_oog and lies above it, so it starts hidden to leave the start
    // button reachable.
    sbStop = button({4, 424}, tr("Stop scan"));
    sbStop->setGlyph(Glyphs::stopScan(), Glyphs::disabled(Glyphs::stopScan()));
    sbStop->hide();

    TrackBar1 = new QSlider(Qt::Vertical, Panel1);
    TrackBar1->setGeometry(4, 110, 33, 103);
    TrackBar1->setRange(1, 7);
    TrackBar1->setValue(6);
    TrackBar1->setPageStep(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setInvertedAppearance(true); // 1 at the top, 7 at the bottom
    // Goes with the inverted appearance: larger values lie lower, so without this the up key would
    // raise the value and move the handle down.
    TrackBar1->setInvertedControls(true);
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setTickInterval(1);

    sbMeet = button({4, 456}, tr("Meet schaal: sleep over de schaalbalk van de kaart, "
                                 "of over een andere afstand die u kent"));
    sbMeet->setGlyph(Glyphs::ruler());
    sbMeet->setCheckable(true);
    setHint(TrackBar1, tr("Schaal"));

    sbLive = button({4, 318}, QString());
    sbLive->setGlyph(Glyphs::live(), Glyphs::disabled(Glyphs::live()));
    // The checked state is the switch itself: sbLiveClick() passes isChecked() on to the live
    // following.
    sbLive->setCheckable(true);

    // The kinds panel's button, between the camera and the zoom slot's button: pressed while
    // the panel is open.
    m_kindsButton = button({4, 38}, tr("Iconen: alle soorten die gezocht worden"));
    m_kindsButton->setGlyph(Glyphs::kinds());
    m_kindsButton->setCheckable(true);
}

void TForm2::createIconPanel() {
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Image3 = new ImageControl(Panel2);
    Image3->setGeometry(16, 16, 128, 128);

    Button1 = pushButton(Panel2, {159, 16, 90, 25}, tr("Maak icoon"));
    setQuietHint(Button1, tr("Knip het icoon vanuit het scherm"));
    Button2 = pushButton(Panel2, {159, 47, 90, 25}, tr("Wis icoon"));
    setQuietHint(Button2, tr("Wis het icoon"));

    cbScan = new QCheckBox(tr("Zoeken naar dit icoon"), Panel2);
    cbScan->setGeometry(150, 116, 130, 17);
    setHint(cbScan, tr("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen"));

    // Sits in the top right corner of the panel: 280 + 16 = 296, the width of Panel2.
    Button3 = pushButton(Panel2, {280, 0, 16, 16}, QStringLiteral("x"));
    Button4 = pushButton(Panel2, {159, 78, 90, 25}, tr("Open bestand"));
    setQuietHint(Button4, tr("Openen vanuit bmp bestand (16x16 pixels)"));
}

void TForm2::createKindsPanel() {
    m_kindsView = new KindsPanelView(this);
    // The x is the toolbar's width. The y doubles as the margin at the bottom, because the height
    // given to fitInto() is the window's less twice this y: 545 - 2 * 8 = 529.
    m_kindsView->move(33, 8);
    m_kindsView->hide();
}

// Runs on every resize of the window. Panel2, Shape1 and the other floating controls are not
// placed here and keep their positions.
void TForm2::layoutClientArea() {
    // Panel1 is aligned to the left edge, Image1 fills the rest of the client area.
    Panel1->setGeometry(0, 0, 33, height());
    // A window narrower than the toolbar would give a negative width: at 20 pixels 20 - 33 = -13,
    // which becomes 0.
    Image1->setGeometry(33, 0, qMax(0, width() - 33), height());
    MeetLine->setGeometry(Image1->geometry());
    // Empty until createOwners() has run; a resize before that only places the controls.
    if (m_image)
        m_image->setViewArea(Image1->size());
    // isHidden() is true only after an explicit hide, whereas isVisible() is also false while the
    // window itself is not shown. An open panel is thus refitted in that case too, and a closed
    // one gets its size from showKindsPanel() when it opens.
    if (m_kindsView && !m_kindsView->isHidden())
        m_kindsView->fitInto(m_kindsView->y(), height() - 2 * m_kindsView->y());
}
