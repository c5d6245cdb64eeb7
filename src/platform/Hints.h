#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Control hints as the desktop toolkit knows them: each control stores a hint text and
// whether it shows it; shown hints stay up for the application's hint hide pause.
void setHint(QWidget* control, const QString& hint, bool showHint);
QString hintOf(const QWidget* control);
bool showsHint(const QWidget* control);

// Installed once on the application; shows the hints of the controls that show theirs.
class HintController : public QObject {
    Q_OBJECT
public:
    explicit HintController(QObject* parent = nullptr);

    int hintHidePause() const { return m_hidePauseMs; }
    void setHintHidePause(int ms) { m_hidePauseMs = ms; }

    static HintController* instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_hidePauseMs = 2500;
};
