#pragma once

#include "platform/files/Bitmap.h"
#include "templates/SlotTable.h"

#include <array>
#include <QList>
#include <QObject>
#include <QString>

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
// user gave it since: a file start-up could not read is left as it is.
//
// A template taught at a map pixel ratio of 2 or more comes with the whole icon (PickLoupe.h),
// kept in icon1-heel.bmp and so on beside it: read at start-up when it is there (a file that
// cannot be read is left out: the template alone still serves), written with its template,
// and removed when its slot is written without one.
class SlotStore : public QObject {
    Q_OBJECT
public:
    explicit SlotStore(SettingsFile& settings, QObject* parent = nullptr);

    const Bitmap& templateOf(Slot slot) const { return m_templates[slotIndex(slot)]; }
    // The whole icon taught with the template; a null image when there is none.
    const QImage& wholeIconOf(Slot slot) const { return m_wholeIcons[slotIndex(slot)]; }
    void setTemplate(Slot slot, const Bitmap& icon, const QImage& wholeIcon = QImage());
    void clearTemplate(Slot slot) { setTemplate(slot, Bitmap()); }

    // The search flag of an icon slot, or the auto-zoom flag of the zoom slot.
    bool flag(Slot slot) const { return m_flags[slotIndex(slot)]; }
    void setFlag(Slot slot, bool set) { m_flags[slotIndex(slot)] = set; }
    bool searched(Slot slot) const { return flag(slot); } // an icon slot is searched
    bool autoZoom() const { return flag(Slot::Zoom); }

    // Start-up: the icon slots are emptied, the four flags read from the settings file (a
    // missing key gets its default), shown and written back, and every template file that
    // exists loaded. A file that cannot be read leaves its slot empty and is not written by
    // save(); the slots after it are still loaded. Returns the failures in slot order. An
    // error of the settings file is raised as it comes.
    QList<TemplateLoadFailure> startUp();

    // Shows the four flags (flagsShown) and writes them to the settings file.
    void publishFlags();

    // Writes the template files of the slots that may be written, in slot order; stops at the
    // first that cannot be written (EFileError naming it).
    void save() const;

    // Whether save() writes the slot's file.
    bool mayWrite(Slot slot) const { return m_mayWrite[slotIndex(slot)]; }

signals:
    void templateChanged(Slot slot);
    void flagsShown();

private:
    QString filePath(size_t index) const;
    QString wholeFilePath(size_t index) const;
    QImage loadWholeIcon(size_t index) const;

    SettingsFile& m_settings;
    std::array<Bitmap, 4> m_templates;
    std::array<QImage, 4> m_wholeIcons;
    std::array<bool, 4> m_flags{};
    std::array<bool, 4> m_mayWrite{};
};
