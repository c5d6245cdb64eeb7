// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/KindsPanel.h"

#include "calibration/DistanceText.h"
#include "platform/ErrorReport.h"
#include "platform/files/Bitmap.h"
#include "templates/IconPick.h"
#include "templates/IconPreview.h"
#include "templates/SlotStore.h"

#include <cmath>
#include <QTimer>

// Builds display rows from what SlotStore holds and carries edits made on a row back into it. No
// template, flag or radius is copied into a member, so rows are made afresh on request and the
// store's signals are passed on as rowsChanged. The panel's own state is whether it is open and
// which kind its pick is for: newIcon() sets that kind and closes the panel, pickRunning() clears
// it and reopens once the pick ends. Typed radii are rounded before the range check, so 0.5 m
// counts as 1 and 0.4 m is refused.
std::optional<int> parseRadiusMeters(const QString& text) {
    const std::optional<double> meters = parseDistanceMeters(text);
    if (!meters)
        return std::nullopt;
    const double whole = std::round(*meters);
    if (whole < 1 || whole > SlotStore::MaxRadiusMeters)
        return std::nullopt;
    return int(whole);
}

KindsPanel::KindsPanel(SlotStore& slotStore, IconPick& pick, QObject* parent)
    : QObject(parent), m_slots(slotStore), m_pick(pick) {
    // Two loops because a braced list needs one member pointer type: these signals carry no
    // argument, the next two carry a Slot, which rowsChanged drops.
    for (const auto signal : {&SlotStore::kindsChanged, &SlotStore::flagsShown})
        connect(&slotStore, signal, this, &KindsPanel::rowsChanged);
    for (const auto signal : {&SlotStore::templateChanged, &SlotStore::radiusChanged})
        connect(&slotStore, signal, this, &KindsPanel::rowsChanged);
    connect(&pick, &IconPick::runningChanged, this, &KindsPanel::pickRunning);
}

KindsPanel::Row KindsPanel::row(Slot kind) const {
    Row row;
    row.kind = kind;
    row.title = tr("Icoon %1").arg(kind.number());
    const Bitmap& icon = m_slots.templateOf(kind);
    row.preview = iconPreview(icon, KindPreviewSize);
    row.empty = icon.isEmpty();
    row.searched = m_slots.searched(kind);
    row.radius = distanceText(m_slots.radiusOf(kind));
    row.unreadable = m_slots.unreadable(kind);
    // An unreadable kind must stay out of removal: clearTemplate() would make its slot writable or
    // queue its files for deletion, and the next save() would then destroy the file.
    row.removable = !row.empty && !row.unreadable;
    if (row.unreadable) {
        row.state = tr("onleesbaar");
        row.hint = tr("%1 kon bij het starten niet gelezen worden. Het bestand blijft zoals het "
                      "is tot u dit icoon opnieuw leert.")
                       .arg(kind.fileName());
    } else {
        row.state = row.empty ? tr("leeg") : QString();
        row.hint = tr("Bewaard in %1").arg(kind.fileName());
    }
    return row;
}

QList<KindsPanel::Row> KindsPanel::rows() const {
    QList<Row> rows;
    for (const Slot kind : m_slots.kinds())
        rows.append(row(kind));
    return rows;
}

void KindsPanel::open() {
    m_open = true;
    emit rowsChanged();
    emit opened();
}

void KindsPanel::close() {
    m_open = false;
    emit closed();
}

void KindsPanel::toggle() {
    if (m_open)
        close();
    else
        open();
}

void KindsPanel::newIcon() {
    const Slot kind = m_slots.newKind();
    // Set before start(), so that a runningChanged emitted during that call already finds its
    // kind.
    m_picking = kind;
    m_pick.start(kind);
    close();
}

void KindsPanel::searchToggled(Slot kind, bool on) {
    // publishFlags() leads to rowsChanged through flagsShown; a box set again from its fresh row
    // ends here instead of writing and scanning once more.
    if (!m_slots.holds(kind) || m_slots.searched(kind) == on)
        return;
    m_slots.setFlag(kind, on);
    m_slots.publishFlags();
    emit searchChanged();
}

void KindsPanel::removeKind(Slot kind) {
    if (!m_slots.holds(kind) || !row(kind).removable)
        return;
    m_slots.clearTemplate(kind);
    // clearTemplate() changes only what is held in memory; the files are emptied or deleted here.
    m_slots.save();
    emit searchChanged();
}

bool KindsPanel::radiusEdited(Slot kind, const QString& text) {
    if (!m_slots.holds(kind))
        return false;
    const std::optional<int> meters = parseRadiusMeters(text);
    if (!meters) {
        // Separates the two refusals: "0,2" is a distance but rounds to 0, so it gets the range
        // message, while "abc" is no distance at all.
        const bool distance = parseDistanceMeters(text).has_value();
        emit radiusRefused(distance
                               ? tr("%1: een straal ligt tussen 1 m en %2.")
                                     .arg(row(kind).title, distanceText(SlotStore::MaxRadiusMeters))
                               : tr("%1: \"%2\" is geen straal. Typ een afstand, bijvoorbeeld 161, "
                                    "3,2 km of 2 mi.")
                                     .arg(row(kind).title, text.trimmed()));
        emit rowsChanged(); // the field shows the radius the kind has
        return false;
    }
    emit radiusRefused(QString());
    // Compared before setRadius() overwrites the old value. A real change refreshes the rows
    // through radiusChanged, so only the unchanged case has to emit rowsChanged itself.
    const bool changed = *meters != m_slots.radiusOf(kind);
    m_slots.setRadius(kind, *meters);
    if (changed)
        emit searchChanged();
    else
        emit rowsChanged(); // "3200" shown as "3,2 km"
    return true;
}

// The pick "Nieuw icoon" started ended with a template taught: once the commit, with its save,
// is done, the kind is searched and the panel is back for the next one. A pick another button
// took over is not the panel's any more.
void KindsPanel::pickRunning(bool running) {
    if (!m_picking)
        return;
    const Slot kind = *m_picking;
    if (running) {
        if (m_pick.slot() != kind)
            m_picking.reset();
        return;
    }
    m_picking.reset();
    // Runs from the event loop after the current handlers have returned; the kind is captured by
    // value because m_picking is already cleared.
    QTimer::singleShot(0, this, guarded([this, kind] {
                           open();
                           // newKind() gave a kind without a template, so an empty one here means
                           // the pick taught nothing: the panel reopens without a new scan.
                           if (m_slots.templateOf(kind).isEmpty())
                               return;
                           // setTemplate() switches on only a kind it adds; one of the first three
                           // slots keeps its old flag and is switched on here.
                           if (!m_slots.searched(kind)) {
                               m_slots.setFlag(kind, true);
                               m_slots.publishFlags();
                           }
                           emit searchChanged();
                       }));
}
