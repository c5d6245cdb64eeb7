/*
 * Keeps each slot's template, whole icon, flag and write permission in parallel arrays indexed by
 * slotIndex, and moves them between memory and the program folder. startUp fills the arrays and
 * collects template load failures instead of stopping at one. Later templates come in through
 * setTemplate, which also grants the permission, and save skips the slots without it. Permission
 * starts out false, so a save before startUp writes only slots that were given a template.
 */
#include "templates/SlotStore.h"

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>

namespace {

// The flag of each slot, in slot order.
constexpr std::array<SettingKey, 4> FlagKeys{SettingKey::Icon1, SettingKey::Icon2,
                                             SettingKey::Icon3, SettingKey::AutoZoom};

} // namespace

SlotStore::SlotStore(SettingsFile& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {}

QString SlotStore::filePath(size_t index) const {
    return m_settings.folder().file(QLatin1String(Slots[index].fileName));
}

QString SlotStore::wholeFilePath(size_t index) const {
    return m_settings.folder().file(QLatin1String(Slots[index].wholeFileName));
}

void SlotStore::setTemplate(Slot slot, const Bitmap& icon, const QImage& wholeIcon) {
    const size_t i = slotIndex(slot);
    m_templates[i] = icon;
    // An empty template drops its whole icon, so the next save removes that file instead of
    // leaving it beside an empty template.
    m_wholeIcons[i] = icon.isEmpty() ? QImage() : wholeIcon;
    m_mayWrite[i] = true; // what the user gave the slot, or what its file held
    emit templateChanged(slot);
}

QString templateLoadFailuresText(const QList<TemplateLoadFailure>& failures) {
    QStringList parts;
    for (const TemplateLoadFailure& failure : failures) {
        const QString path = QDir::toNativeSeparators(failure.file);
        QString part = errorReportText(failure.message);
        // The native form is what gets compared, so a message that spells the path with other
        // separators still gets the extra line.
        if (!failure.message.contains(path))
            part += QStringLiteral("\n\"%1\"").arg(path);
        parts << part;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QList<TemplateLoadFailure> SlotStore::startUp() {
    for (Slot slot : IconSlots) {
        clearTemplate(slot);
        // Must follow clearTemplate, which sets this to true through setTemplate.
        m_mayWrite[slotIndex(slot)] = false; // not yet what its file holds
    }
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_flags[i] = m_settings.flag(FlagKeys[i]);
    publishFlags();
    QList<TemplateLoadFailure> failures;
    for (size_t i = 0; i < Slots.size(); ++i) {
        const QString file = filePath(i);
        // Both files are read before setTemplate is entered, so a template that fails to load
        // leaves the slot and its permission as they were.
        try {
            if (QFile::exists(file))
                setTemplate(Slots[i].slot, Bitmap::loadFromFile(file), loadWholeIcon(i));
            // Reached for a missing file too, so save may create it.
            m_mayWrite[i] = true;
        } catch (const Exception& e) {
            // One bad file must not cost the user the other templates or the rest of
            // start-up: it is reported with the others once every slot has been tried.
            failures.append({file, e.message()});
        }
    }
    return failures;
}

void SlotStore::publishFlags() {
    emit flagsShown();
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_settings.writeFlag(FlagKeys[i], m_flags[i]);
}

QImage SlotStore::loadWholeIcon(size_t index) const {
    const QString file = wholeFilePath(index);
    if (!QFile::exists(file))
        return {};
    try {
        return Bitmap::loadFromFile(file).image();
    } catch (const Exception&) {
        return {}; // the template alone still finds the icon
    }
}

void SlotStore::save() const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (!m_mayWrite[i])
            continue;
        m_templates[i].saveToFile(filePath(i));
        // Not opened here: the object supplies the path, the existence check, the removal and its
        // error text.
        QFile whole(wholeFilePath(i));
        if (!m_wholeIcons[i].isNull())
            Bitmap(m_wholeIcons[i]).saveToFile(whole.fileName());
        else if (whole.exists() && !whole.remove())
            throw EFileError(
                QStringLiteral("Cannot delete file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(whole.fileName()), whole.errorString()));
    }
}
