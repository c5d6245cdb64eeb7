// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templates/SlotTable.h"

#include <optional>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class IconPick;
class SlotStore;

// The side of a kind's preview in the kinds panel: a 16 x 16 template as 3 x 3 blocks.
constexpr int KindPreviewSize = 48;

// A kind's radius as the user types it (calibration/DistanceText.h: "161", "161 m", "3,2 km",
// "3.2 km", "2 mi", ...) in whole metres, rounded; nothing for a text that is no distance or
// a distance outside 1 m to SlotStore::MaxRadiusMeters.
std::optional<int> parseRadiusMeters(const QString& text);

// The kinds panel: every cache-icon kind the scan searches, one row each in SlotStore::kinds()
// order (the window's three icon slots first, then kinds 4, 5, ...), each with its template
// enlarged, its search flag, "Wis icoon" and its radius in metres; a kind whose file start-up
// could not read is shown as unreadable and its file left as it is. "Nieuw icoon" at its foot
// starts a pick for SlotStore::newKind(): the panel gives the view room while the pick runs,
// and the click on the map that commits it teaches the kind, searched, and brings the panel
// back with the kind's row, ready for the next one.
//
// Switching a kind's search, removing a kind, changing its radius or teaching a new kind
// changes what the view's circles should be: searchChanged tells so, for the view to be
// scanned again.
class KindsPanel : public QObject {
    Q_OBJECT
public:
    KindsPanel(SlotStore& slotStore, IconPick& pick, QObject* parent = nullptr);

    // One kind as the panel shows it.
    struct Row {
        Slot kind;
        QString title;         // "Icoon 4"
        QImage preview;        // the template, KindPreviewSize square; white when empty
        bool empty = true;     // no template: an empty slot, or a file that was not read
        bool searched = false; // the box "Zoeken naar dit icoon"
        QString radius;        // "161 m", "3,2 km"
        bool unreadable = false;
        QString state;          // "onleesbaar", "leeg", or nothing
        QString hint;           // where the kind is kept, and why it is unreadable
        bool removable = false; // "Wis icoon" has something to remove
    };

    bool isOpen() const { return m_open; }
    // Every kind, in SlotStore::kinds() order.
    QList<Row> rows() const;
    Row row(Slot kind) const;

    void open();
    void close();  // "x"
    void toggle(); // the toolbar button

    // "Nieuw icoon": a pick for the next kind (SlotStore::newKind()); the panel closes until
    // the pick ends.
    void newIcon();
    // The row's box changed: the kind's flag is set and the flags written.
    void searchToggled(Slot kind, bool on);
    // "Wis icoon": one of the three slots is emptied, a further kind goes; the files are
    // written at once (the slot's empty template, the kind's files deleted). An unreadable
    // kind's file is not touched.
    void removeKind(Slot kind);
    // The row's radius field was left with `text`: a distance (parseRadiusMeters) becomes the
    // kind's radius and is shown as the program writes distances; anything else is refused
    // (radiusRefused) and the row shows the radius it had. True when taken.
    bool radiusEdited(Slot kind, const QString& text);

signals:
    void opened();
    void closed();
    // The rows to show changed (rows()): a kind came or went, its template, flag or radius.
    void rowsChanged();
    // The kinds searched, or a kind's radius, changed: the view's circles are due again.
    void searchChanged();
    // A radius typed that is not one, and why; an empty text once a radius is taken.
    void radiusRefused(const QString& message);

private:
    void pickRunning(bool running);

    SlotStore& m_slots;
    IconPick& m_pick;
    bool m_open = false;
    // The kind "Nieuw icoon" started a pick for, while that pick runs.
    std::optional<Slot> m_picking;
};

Q_DECLARE_METATYPE(KindsPanel::Row)
