#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "platform/Color.h"
#include "platform/ImageControl.h"
#include "platform/OpenDialog.h"
#include "platform/Panel.h"
#include "platform/Shape.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"

#include "capture/CapturePlan.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class ScreenSource;

// The main window: it owns every control, timer and field for the whole run. Its handlers
// are thin; the behaviour lives in the subsystem folders.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    // exeName is the program file's full path; AppDir is taken from it.
    TForm2(ScreenSource& screen, const QString& exeName, QWidget* parent = nullptr);
    ~TForm2() override;

    // Controls directly on the window, in creation order (later ones lie above).
    ImageControl* Image1;
    ImageControl* Image2;
    Shape* Shape1;
    QFrame* Bevel1;
    Shape* shapezoom;
    Panel* Panel1;
    Panel* Panel2;

    // Controls on the toolbar Panel1, in creation order.
    Shape* Shape5;
    Shape* Shape4;
    Shape* Shape3;
    Shape* Shape2;
    SpeedButton* SpeedButton1;
    QLabel* lbSchaal;
    SpeedButton* SpeedButton2;
    SpeedButton* sb_oog;
    SpeedButton* sbGrid;
    SpeedButton* sbFull;
    SpeedButton* sbMuis;
    SpeedButton* SpeedButton3;
    SpeedButton* SpeedButton4;
    SpeedButton* SpeedButton5;
    SpeedButton* SpeedButton6;
    SpeedButton* sbStop;
    QSlider* TrackBar1;

    // Controls on the icon panel Panel2.
    ImageControl* Image3;
    QPushButton* Button1;
    QPushButton* Button2;
    QCheckBox* cbScan;
    QPushButton* Button3;
    QPushButton* Button4;

    Timer* Timer1;
    Timer* Timer2;
    Timer* Timer3;
    Timer* Timer4;
    OpenDialog OpenDialog1;

    // Window state.
    int32_t GridHandle = 0;
    int32_t MouseScanRadius = 0;
    int32_t LastLeft = 0;
    int32_t LastTop = 0;
    bool AutoMaximize = false;
    bool NotCaptured = false;
    bool MapUnknown = false;
    QString AppDir;
    std::array<bool, 4> SearchIcon{}; // indexed 1 to 3 by icon slot
    bool AutoZoom = false;
    int32_t DragLastX = 0;
    int32_t DragLastY = 0;
    int32_t ShapeMouseX = 0;
    int32_t ShapeMouseY = 0;
    int32_t DragStartX = 0;
    int32_t DragStartY = 0;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    int32_t ScaleMeters = 0;
    QImage PickBitmap;

    // Start-up.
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
    QRect MarkCache(int x, int y); // returns the part of the capture it drew on
    void TrackBar1Change();
    void sbGridClick();
    void Timer1Timer();
    void Shape1MouseMove(int X, int Y);
    void Shape1StartDrag();
    void Shape1DragOver(int X, int Y);

    // Map calibration.
    void LinkZoom(int x, int y);
    void ReadZoomLevel();
    static void SplitColor(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B);
    bool IsMapView();
    void ShowMapState();

    // Export.
    void SpeedButton3Click();

    // Screen capture.
    QRect GetCaptureRect() const;
    QImage CaptureScreen(const CapturePlan& plan);
    void TakeScreenshot();
    void SpeedButton1Click();
    void FormResize();
    void FormMouseUp();
    void Timer3Timer();
    void Timer4Timer();

    // How long the window was off the screen during the last grab.
    qint64 lastHiddenMs() const { return m_lastHiddenMs; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createControls();
    void createToolbar();
    void createIconPanel();
    void connectEvents();
    void layoutClientArea();
    QPoint maximizedViewOrigin() const;

    ScreenSource& m_screen;
    QString m_exeName;
    QList<SpeedButton*> m_toolbarButtons; // in creation order
    QButtonGroup* m_modeGroup = nullptr;
    qint64 m_lastHiddenMs = 0;
    bool m_helpCursorShown = false; // the override cursor is set once and restored once
};
