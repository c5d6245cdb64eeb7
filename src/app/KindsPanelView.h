// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/controls/Panel.h"
#include "templates/KindsPanel.h"
#include "templates/SlotTable.h"

#include <map>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The kinds panel's widgets (the owner is templates/KindsPanel): a header with the panel's
// title and its close button, a scrolling list with one row per kind (the template enlarged
// in a frame, its name and state, the box "Zoeken naar dit icoon", the radius field and "Wis
// icoon") and a foot with "Nieuw icoon" and the line that says why a radius was refused.
// It shows the rows it is given and tells what the user did; it decides nothing itself.
class KindsPanelView : public Panel {
    Q_OBJECT
public:
    explicit KindsPanelView(QWidget* parent = nullptr);
    ~KindsPanelView() override;

    // The rows as the owner gives them, in its order: a row already shown is updated in place
    // (a radius field being typed in keeps its text), a new kind gets one, a kind gone loses
    // its own.
    void showRows(const QList<KindsPanel::Row>& rows);
    // The foot's line; an empty text hides it.
    void showMessage(const QString& text);
    // Its place at `top`, as high as its rows want and `room` leaves, at least the first three
    // rows. The parts lie in fixed places: the list from 50 pixels down, each row 62 high,
    // the foot's "Nieuw icoon" 40 pixels above the bottom.
    void fitInto(int top, int room);

    // The controls of a kind's row (null when the kind has none), and the panel's own.
    QCheckBox* searchBox(Slot kind) const;
    QPushButton* removeButton(Slot kind) const;
    QLineEdit* radiusField(Slot kind) const;
    QLabel* stateLabel(Slot kind) const;
    QWidget* rowOf(Slot kind) const;
    QPushButton* newIconButton() const { return m_newIcon; }
    QToolButton* closeButton() const { return m_close; }
    QScrollArea* list() const { return m_scroll; }
    QLabel* message() const { return m_message; }
    // The kinds shown, top to bottom.
    QList<Slot> kindsShown() const;

signals:
    void searchToggled(Slot kind, bool on);
    void removeClicked(Slot kind);
    void radiusEdited(Slot kind, const QString& text);
    void newIconClicked();
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Escape closes the panel, as its close button does; a radius being typed is dropped.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct RowWidgets;
    RowWidgets* makeRow(Slot kind);
    void updateRow(RowWidgets& row, const KindsPanel::Row& shown, bool odd);

    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsHolder = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QPushButton* m_newIcon = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_foot = nullptr;
    // The rows shown, by kind number, and their order.
    std::map<int, RowWidgets*> m_rows;
    QList<Slot> m_order;
};
