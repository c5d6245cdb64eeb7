// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/SlotTable.h"

#include <memory>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class CacheMarker;
class EditorLauncher;
class FreeGroundWatch;
class MostRoomMark;
class OwnPointCircles;
class CaptureImage;
class CaptureView;
class GrabSequence;
class GridRectangle;
class IconPanel;
class KindsPanel;
class KindsPanelView;
class IconPick;
class LiveFollow;
class ImageControl;
class MapCalibration;
enum class MapState;
class MapPixelRatio;
class MapScale;
class MeasureLine;
class Panel;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class Recapture;
class ScaleBarReader;
class ScaleMeasure;
class ScanRun;
class ScreenSource;
class SettingsFile;
class Shape;
class SlotStore;
class SpeedButton;
class SpotReadout;
class PointerRest;

// The main window. It lays out the controls under their designer names (uRingwachtDesign.cpp),
// makes the owners of the program's state and binds the two (FormBinding.cpp): the owners'
// signals to the controls, the controls' events to the handlers below, which forward to the
// owners: the settings file, the template slots, the icon panel and the pick loupe, the grid
// rectangle, the scan run and its circles, the map scale, the map calibration, the recapture,
// following the map live and the grab sequence that joins them after a grab. Every handler
// runs under the error report: an error ends it and shows a box.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // exeName is the program file's full path; the program folder is taken from it.
    TForm2(ScreenSource& screen, const QString& exeName, QWidget* parent = nullptr);
    ~TForm2() override;

    // The owners.
    SettingsFile& settings() { return *m_settings; }
    CaptureImage& captureImage() { return *m_image; }
    SlotStore& slotStore() { return *m_slots; }
    IconPanel& iconPanel() { return *m_iconPanel; }
    IconPick& iconPick() { return *m_iconPick; }
    KindsPanel& kindsPanel() { return *m_kindsPanel; }
    GridRectangle& gridRectangle() { return *m_grid; }
    CacheMarker& cacheMarker() { return *m_marker; }
    ScanRun& scanRun() { return *m_scanRun; }
    ScaleMeasure& scaleMeasure() { return *m_measure; }
    ScaleBarReader& scaleBarReader() { return *m_scaleBar; }
    MapCalibration& calibration() { return *m_calibration; }
    MapPixelRatio& pixelRatio() { return *m_pixelRatio; }
    MapScale& mapScale() { return *m_mapScale; }
    Recapture& recapture() { return *m_recapture; }
    LiveFollow& liveFollow() { return *m_live; }
    GrabSequence& grabSequence() { return *m_sequence; }
    FreeGroundWatch& freeGround() { return *m_freeGround; }

    // Start-up: window state, program folder, slots, start-up settings, heartbeat.
    void FormCreate();
    // Start-up found no folder for the program's files: it said so, made and wrote nothing,
    // and the program is to end.
    bool lacksFolder() const { return m_lacksFolder; }

    // Settings file.
    QString ReadSetting(const QString& Section, const QString& Key, const QString& Default);
    void WriteSetting(const QString& Section, const QString& Key, const QString& Value);

    // Slots.
    SpeedButton* GetIconButton(Slot slot) const; // null for a kind beyond the three
    void UpdateIconFlags();
    void SaveIcons();

    // Icon panel.
    void SpeedButton2Click(QAbstractButton* Sender);
    void ShowIconPanel(Slot slot);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void cbScanClick();
    void Panel1MouseEnter();
    void Panel2MouseEnter();
    void Timer2Timer();

    // Kinds panel.
    void kindsButtonClick();
    void showKindsPanel();

    // Pick loupe.
    void StartIconPick(Slot slot);
    void Image1MouseMove(int X, int Y);
    void Image1Click();
    // The view's menu: a picture for the reviewer saved as a new file, and where it went said.
    void saveReviewPicture();

    // Scanning.
    void ScanArea(int X, int Y, int Radius, int Margin, bool StopAtFirst, bool ZoomMode);
    void sb_oogClick();
    void sbStopClick();
    double MetersPerPixel() const;
    void MarkCache(int x, int y);
    void TrackBar1Change();
    void sbGridClick();
    void Timer1Timer();
    void Shape1MouseMove(int X, int Y);
    void Shape1StartDrag();
    void Shape1DragOver(int X, int Y);

    // Map calibration.
    void LinkZoom(int x, int y);
    void ReadZoomLevel();
    bool IsMapView();
    void ShowMapState();

    // Measuring the scale by hand.
    void sbMeetClick();
    void MeetLineMouseDown(const QPoint& at);
    void MeetLineMouseMove(const QPoint& at);
    void MeetLineMouseUp(const QPoint& at);

    // Export.
    void SpeedButton3Click();

    // Screen capture.
    QRect GetCaptureRect() const;
    void TakeScreenshot();
    void SpeedButton1Click();
    void FormResize();
    void FormMouseUp();
    void Timer3Timer();
    void Timer4Timer();

    // Following the map live.
    void sbLiveClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // uRingwachtDesign.cpp
    void createControls();
    void createToolbar();
    void createIconPanel();
    void createKindsPanel();
    void nameControls();
    void layoutClientArea();
    // FormBinding.cpp
    void createOwners(ScreenSource& screen);
    void bindOwners();
    void bindControls();
    void showIndicators();
    void showGuide();
    void showMapState(MapState state, bool indicatorBright);
    void showScale(int position, const QString& caption, const QString& hint);
    void showScaleGuess(bool guess);
    void showScaleHint();
    void showScaleLabelColour();
    void showLive(bool on);
    void showSpotReadout(const QPoint& at);
    void showViewMenu(const QPoint& at);
    void toggleOwnPointAtPointer();
    // The key of the view's own-point entry, also without the menu.
    static constexpr Qt::Key OwnPointKey = Qt::Key_E;

    // Controls directly on the window, in creation order (later ones lie above).
    CaptureView* Image1 = nullptr;
    ImageControl* Image2 = nullptr;
    Shape* Shape1 = nullptr;
    QFrame* Bevel1 = nullptr;
    Shape* shapezoom = nullptr;
    MeasureLine* MeetLine = nullptr;
    Panel* Panel1 = nullptr;
    Panel* Panel2 = nullptr;

    // Controls on the toolbar Panel1, in creation order.
    Shape* Shape5 = nullptr;
    Shape* Shape4 = nullptr;
    Shape* Shape3 = nullptr;
    Shape* Shape2 = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    QLabel* lbSchaal = nullptr;
    SpeedButton* SpeedButton2 = nullptr;
    SpeedButton* sb_oog = nullptr;
    SpeedButton* sbGrid = nullptr;
    SpeedButton* sbFull = nullptr;
    SpeedButton* sbMuis = nullptr;
    SpeedButton* SpeedButton3 = nullptr;
    SpeedButton* SpeedButton4 = nullptr;
    SpeedButton* SpeedButton5 = nullptr;
    SpeedButton* SpeedButton6 = nullptr;
    SpeedButton* sbStop = nullptr;
    QSlider* TrackBar1 = nullptr;
    SpeedButton* sbMeet = nullptr;
    SpeedButton* sbLive = nullptr;
    SpeedButton* m_kindsButton = nullptr; // opens the kinds panel

    // Controls on the icon panel Panel2.
    ImageControl* Image3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* cbScan = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

    // The kinds panel, over the view beside the toolbar.
    KindsPanelView* m_kindsView = nullptr;

    // The timers are their owners'; the window knows them by their designer names.
    QTimer* Timer1 = nullptr; // ScanRun: the pointer pause
    QTimer* Timer2 = nullptr; // IconPanel: the auto-hide delay
    QTimer* Timer3 = nullptr; // Recapture: the recapture delay
    QTimer* Timer4 = nullptr; // Recapture: the heartbeat

    // Over the capture view, made by the binding: the readout beside the pointer and the
    // most-room mark of the free ground.
    SpotReadout* m_spotReadout = nullptr;
    PointerRest* m_pointerRest = nullptr; // while following live: when the readout shows
    MostRoomMark* m_mostRoomMark = nullptr;
    OwnPointCircles* m_ownPointCircles = nullptr;

    QButtonGroup* m_slotGroup = nullptr; // the slot buttons, ids Slot
    QButtonGroup* m_modeGroup = nullptr; // the scan mode buttons, ids ScanMode
    bool m_helpCursorShown = false;      // the application cursor is set once, restored once
    bool m_lacksFolder = false;
    QString m_scaleHint;       // the scale label's hint as the map scale gave it
    bool m_scaleGuess = false; // the map scale is a guess (MapScale::isGuess)
    bool m_mapLinked = false;  // the zoom link holds (the label is red)

    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<CaptureImage> m_image;
    std::unique_ptr<SlotStore> m_slots;
    std::unique_ptr<IconPick> m_iconPick;
    std::unique_ptr<IconPanel> m_iconPanel;
    std::unique_ptr<KindsPanel> m_kindsPanel;
    std::unique_ptr<GridRectangle> m_grid;
    std::unique_ptr<MapPixelRatio> m_pixelRatio;
    std::unique_ptr<MapScale> m_mapScale;
    std::unique_ptr<CacheMarker> m_marker;
    std::unique_ptr<MapCalibration> m_calibration;
    std::unique_ptr<ScanRun> m_scanRun;
    std::unique_ptr<Recapture> m_recapture;
    std::unique_ptr<EditorLauncher> m_editors;
    std::unique_ptr<ScaleMeasure> m_measure;
    std::unique_ptr<ScaleBarReader> m_scaleBar;
    std::unique_ptr<LiveFollow> m_live;
    std::unique_ptr<FreeGroundWatch> m_freeGround;
    std::unique_ptr<GrabSequence> m_sequence; // last made, first gone: it refers to the others
    QString m_programFile;
};
