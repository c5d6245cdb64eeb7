#pragma once

#include "platform/controls/OpenDialog.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class GridRectangle;
class IconPanel;
class IconPick;
class CaptureView;
class ImageControl;
class MapCalibration;
class MapPixelRatio;
class Panel;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class Recapture;
class SafetyCircles;
class ScanRun;
class ScreenSource;
class Setup;
class Shape;
class SlotStore;
class SpeedButton;
class Timer;

// The main window. It lays out the controls under their designer names and wires their
// events to the handlers below, which forward to the owners of the program's state: the
// settings (Setup), the template slots (SlotStore), the icon panel and the pick loupe, the
// grid rectangle, the scan run and its circles, the map calibration and the recapture.
// Every handler runs under the error report: an error ends it and shows a box.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // exeName is the program file's full path; the program folder is taken from it.
    TForm2(ScreenSource& screen, const QString& exeName, QWidget* parent = nullptr);
    ~TForm2() override;

    // The owners.
    Setup& setup() { return *m_setup; }
    SlotStore& slotStore() { return *m_slots; }
    IconPanel& iconPanel() { return *m_iconPanel; }
    IconPick& iconPick() { return *m_iconPick; }
    GridRectangle& gridRectangle() { return *m_grid; }
    SafetyCircles& safetyCircles() { return *m_circles; }
    ScanRun& scanRun() { return *m_scanRun; }
    MapCalibration& calibration() { return *m_calibration; }
    MapPixelRatio& pixelRatio() { return *m_pixelRatio; }
    Recapture& recapture() { return *m_recapture; }

    // Start-up: window state, program folder, slots, start-up settings, heartbeat.
    void FormCreate();

    // Settings file.
    QString ReadSetting(const QString& Section, const QString& Key, const QString& Default);
    void WriteSetting(const QString& Section, const QString& Key, const QString& Value);

    // Slots.
    SpeedButton* GetIconButton(int slot) const;
    void UpdateIconFlags();
    void SaveIcons();

    // Icon panel.
    void SpeedButton2Click(SpeedButton* Sender);
    void ShowIconPanel(int slot);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void cbScanClick();
    void Panel1MouseEnter();
    void Panel2MouseEnter();
    void Timer2Timer();

    // Pick loupe.
    void StartIconPick(int slot);
    void Image1MouseMove(int X, int Y);
    void Image1Click();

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createControls();
    void createToolbar();
    void createIconPanel();
    void createOwners(ScreenSource& screen);
    void connectEvents();
    void layoutClientArea();
    void showIndicators();

    // Controls directly on the window, in creation order (later ones lie above).
    CaptureView* Image1 = nullptr;
    ImageControl* Image2 = nullptr;
    Shape* Shape1 = nullptr;
    QFrame* Bevel1 = nullptr;
    Shape* shapezoom = nullptr;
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

    // Controls on the icon panel Panel2.
    ImageControl* Image3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* cbScan = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;
    Timer* Timer3 = nullptr;
    Timer* Timer4 = nullptr;
    OpenDialog OpenDialog1;

    QList<SpeedButton*> m_toolbarButtons; // in creation order
    QButtonGroup* m_modeGroup = nullptr;

    std::unique_ptr<Setup> m_setup;
    std::unique_ptr<SlotStore> m_slots;
    std::unique_ptr<IconPick> m_iconPick;
    std::unique_ptr<IconPanel> m_iconPanel;
    std::unique_ptr<GridRectangle> m_grid;
    std::unique_ptr<MapPixelRatio> m_pixelRatio;
    std::unique_ptr<SafetyCircles> m_circles;
    std::unique_ptr<MapCalibration> m_calibration;
    std::unique_ptr<ScanRun> m_scanRun;
    std::unique_ptr<Recapture> m_recapture;
};
