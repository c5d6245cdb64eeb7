// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/Bitmap.h"
#include "templates/SlotTable.h"

#include <array>
#include <functional>
#include <optional>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

class PendingWrite;
class SettingsFile;

// A template file start-up could not read: its full path and the error's text.
struct TemplateLoadFailure {
    QString file;
    QString message;
};

// The text of the one report of start-up's failed files, in slot order: each error's own text
// followed, unless that text already names it, by the file's native path in quotes on its
// own line; failures are separated by an empty line.
QString templateLoadFailuresText(const QList<TemplateLoadFailure>& failures);

// The template slots (Slot) with their search flags and radii: the window's four slots and
// every further icon kind, the templates as held, the flags as read at start-up and changed by
// the panels. Whoever shows them follows templateChanged, kindsChanged and flagsShown.
//
// Files: the templates live in icon1.bmp, icon2.bmp, icon3.bmp, zoom.bmp and icon4.bmp,
// icon5.bmp, ... in the program folder (a 0-byte file is an empty template). They are read at
// start-up and written by save(). A slot's file is written only when the slot holds what its
// file had or what the user gave it since: a file start-up could not read (also a link to
// nothing) is left as it is, and its kind stays, marked unreadable, until it is taught again.
//
// Kinds 1 to 3 always exist. A further kind exists while its number has a file (or a link by
// that name): teaching one adds it, removing it deletes its files at the next save. Its flag
// (the key icon<n>, exactly "1" is on) is on when the key is missing.
//
// Radius: every kind's circle has a radius in metres, the key radius<n>; a missing key (or one
// that is no whole number from 1 to MaxRadiusMeters) means DefaultRadiusMeters, and the key is
// written only when the user sets a radius.
//
// A template taught at a map pixel ratio of 2 or more comes with the whole icon (PickLoupe.h),
// kept in icon1-heel.bmp and so on beside it. At start-up it is used only when it belongs to
// its template (WholeIconPair.h); one that cannot be read, has no whole icon's size or does
// not belong is reported and left out, and the template alone still serves. A save writes a
// slot's two files as one: both new contents are written to temporary files first and only
// then put in place, template first, so a full disk or a failed write leaves both old, and a
// kill between the two renames leaves a new template beside an old whole icon that the next
// start tells apart. A whole icon that could not be read is never removed or written over
// until its slot is taught again; one that does not belong is removed by the slot's next save.
class SlotStore : public QObject {
    Q_OBJECT
public:
    explicit SlotStore(SettingsFile& settings, QObject* parent = nullptr);

    // The rule's radius, and the largest a kind may have.
    static constexpr int DefaultRadiusMeters = 161;
    static constexpr int MaxRadiusMeters = 100000;

    // The names of the template files in `folder` (with its trailing separator) that a save
    // may have left a leftover of: the window's four slots' and those of every further kind
    // of which such a leftover is there.
    static QStringList fileNames(const QString& folder);

    // Whether the slot exists: the window's four, and every further kind held.
    bool holds(Slot slot) const { return find(slot) != nullptr; }
    // Every icon kind, by number: the three icon slots first.
    QList<Slot> kinds() const;
    // The slot a new kind is taught into: the first of the three icon slots that is empty and
    // may be written, else the lowest free number from 4 up.
    Slot newKind() const;

    const Bitmap& templateOf(Slot slot) const { return state(slot).icon; }
    // The whole icon taught with the template; a null image when there is none.
    const QImage& wholeIconOf(Slot slot) const { return state(slot).whole; }
    // What the user gives the slot; a kind not held yet is added, searched. A whole icon that
    // does not belong to the template (WholeIconPair.h) is not kept.
    void setTemplate(Slot slot, const Bitmap& icon, const QImage& wholeIcon = QImage());
    // Empties one of the window's slots; a further kind goes (its files at the next save).
    void clearTemplate(Slot slot);

    // The search flag of an icon kind, or the auto-zoom flag of the zoom slot.
    bool flag(Slot slot) const { return state(slot).flag; }
    void setFlag(Slot slot, bool set);
    bool searched(Slot slot) const { return flag(slot); } // an icon kind is searched
    bool autoZoom() const { return flag(Slot::Zoom); }

    // The radius of a kind's circles in metres.
    int radiusOf(Slot slot) const { return state(slot).radius; }
    // Sets it and writes its key (a value outside 1 to MaxRadiusMeters is held to that range).
    void setRadius(Slot slot, int meters);

    // Whether start-up could not read the slot's template file: it is kept as it is.
    bool unreadable(Slot slot) const { return !state(slot).mayWrite; }

    // Start-up: the icon slots are emptied and the further kinds found (every icon<n>.bmp,
    // n from 4 up, in the program folder), the flags read from the settings file (a missing
    // key gets its default), shown and written back, the radii read, and every template file
    // that exists loaded, with its whole icon. A template file that cannot be read leaves its
    // slot empty and is not written by save(); the slots after it are still loaded. Returns
    // the failures in slot order (the window's four, then the further kinds), whole icons
    // left out among them. An error of the settings file is raised as it comes.
    QList<TemplateLoadFailure> startUp();

    // Shows the flags (flagsShown) and writes them to the settings file.
    void publishFlags();

    // Writes the files of every slot that may be written, in slot order, each slot on its
    // own, and deletes those of kinds removed: one that cannot be written keeps both its old
    // files and does not stop the others. Raises EFileError naming every slot's file that
    // failed, once all were tried.
    void save() const;

    // Whether save() writes the slot's template file, and its whole icon's.
    bool mayWrite(Slot slot) const { return state(slot).mayWrite; }
    bool mayWriteWholeIcon(Slot slot) const { return state(slot).mayWriteWhole; }

    // For tests of a save cut short: runs after each file a save puts in place (its full
    // path); an exception from it ends the save there, as a kill would.
    void setFilePlacedHook(std::function<void(const QString&)> hook) {
        m_filePlaced = std::move(hook);
    }

signals:
    void templateChanged(Slot slot);
    // A kind was added or removed, or start-up found the kinds.
    void kindsChanged();
    void flagsShown();
    // A kind's radius changed.
    void radiusChanged(Slot slot);

private:
    struct SlotState {
        Slot slot;
        Bitmap icon;
        QImage whole;
        bool flag = false;
        bool mayWrite = false;
        bool mayWriteWhole = false;
        int radius = DefaultRadiusMeters;
    };

    const SlotState* find(Slot slot) const;
    SlotState* find(Slot slot);
    // The slot's state; a slot not held reads as an empty one (never searched).
    const SlotState& state(Slot slot) const;
    SlotState& add(Slot slot);
    QString filePath(const SlotState& slot) const;
    QString wholeFilePath(const SlotState& slot) const;
    std::optional<TemplateLoadFailure> loadSlot(SlotState& slot);
    std::optional<TemplateLoadFailure> loadWholeIcon(SlotState& slot);
    QString saveSlot(const SlotState& slot) const;
    QString placeWholeIcon(const SlotState& slot, PendingWrite& whole) const;
    QString removeFiles(Slot slot) const;
    void readKindSettings(SlotState& slot);
    void placed(const QString& file) const;

    SettingsFile& m_settings;
    // The window's four slots in DesignerSlots' order, then the further kinds by number.
    std::vector<SlotState> m_slots;
    // Kinds removed since the last save, whose files it deletes.
    mutable std::vector<Slot> m_removed;
    std::function<void(const QString&)> m_filePlaced;
};
