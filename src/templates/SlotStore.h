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

// The four template slots (Slot) with their search flags: the templates as held, the flags
// as read at start-up and changed by the icon panel. Whoever shows them follows
// templateChanged and flagsShown.
//
// Files: the templates live in icon1.bmp, icon2.bmp, icon3.bmp and zoom.bmp in the program
// folder (a 0-byte file is an empty template). They are read at start-up and written by
// save(). A slot's file is written only when the slot holds what its file had or what the
// user gave it since: a file start-up could not read (also a link to nothing) is left as it is.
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

    const Bitmap& templateOf(Slot slot) const { return m_templates[slotIndex(slot)]; }
    // The whole icon taught with the template; a null image when there is none.
    const QImage& wholeIconOf(Slot slot) const { return m_wholeIcons[slotIndex(slot)]; }
    // What the user gives the slot. A whole icon that does not belong to the template
    // (WholeIconPair.h) is not kept.
    void setTemplate(Slot slot, const Bitmap& icon, const QImage& wholeIcon = QImage());
    void clearTemplate(Slot slot) { setTemplate(slot, Bitmap()); }

    // The search flag of an icon slot, or the auto-zoom flag of the zoom slot.
    bool flag(Slot slot) const { return m_flags[slotIndex(slot)]; }
    void setFlag(Slot slot, bool set) { m_flags[slotIndex(slot)] = set; }
    bool searched(Slot slot) const { return flag(slot); } // an icon slot is searched
    bool autoZoom() const { return flag(Slot::Zoom); }

    // Start-up: the icon slots are emptied, the four flags read from the settings file (a
    // missing key gets its default), shown and written back, and every template file that
    // exists loaded, with its whole icon. A template file that cannot be read leaves its slot
    // empty and is not written by save(); the slots after it are still loaded. Returns the
    // failures in slot order, whole icons left out among them. An error of the settings file
    // is raised as it comes.
    QList<TemplateLoadFailure> startUp();

    // Shows the four flags (flagsShown) and writes them to the settings file.
    void publishFlags();

    // Writes the files of every slot that may be written, in slot order, each slot on its
    // own: one that cannot be written keeps both its old files and does not stop the others.
    // Raises EFileError naming every slot's file that failed, once all were tried.
    void save() const;

    // Whether save() writes the slot's template file, and its whole icon's.
    bool mayWrite(Slot slot) const { return m_mayWrite[slotIndex(slot)]; }
    bool mayWriteWholeIcon(Slot slot) const { return m_mayWriteWhole[slotIndex(slot)]; }

    // For tests of a save cut short: runs after each file a save puts in place (its full
    // path); an exception from it ends the save there, as a kill would.
    void setFilePlacedHook(std::function<void(const QString&)> hook) {
        m_filePlaced = std::move(hook);
    }

signals:
    void templateChanged(Slot slot);
    void flagsShown();

private:
    QString filePath(size_t index) const;
    QString wholeFilePath(size_t index) const;
    std::optional<TemplateLoadFailure> loadSlot(size_t index);
    std::optional<TemplateLoadFailure> loadWholeIcon(size_t index);
    QString saveSlot(size_t index) const;
    QString placeWholeIcon(size_t index, PendingWrite& whole) const;
    void placed(const QString& file) const;

    SettingsFile& m_settings;
    std::array<Bitmap, 4> m_templates;
    std::array<QImage, 4> m_wholeIcons;
    std::array<bool, 4> m_flags{};
    std::array<bool, 4> m_mayWrite{};
    std::array<bool, 4> m_mayWriteWhole{};
    std::function<void(const QString&)> m_filePlaced;
};
