// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/SlotStore.h"

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "settings/SettingsFile.h"
#include "templates/WholeIconPair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The flag of each slot, in slot order.
constexpr std::array<SettingKey, 4> FlagKeys{SettingKey::Icon1, SettingKey::Icon2,
                                             SettingKey::Icon3, SettingKey::AutoZoom};

QString nativePath(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Whether something by that name is there, a link to nothing included.
bool present(const QFileInfo& info) {
    return info.exists() || info.isSymLink();
}

// A link to nothing (or a loop of links) is a file the user put there and that cannot be
// read, not a missing file: it is reported and never written over.
void refuseDanglingLink(const QString& file) {
    const QFileInfo info(file);
    if (info.isSymLink() && !info.exists())
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(nativePath(file), linkRefusal(file)));
}

QString cannotCreate(const QString& file, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(file), reason);
}

// Why an old whole icon by that name cannot go: only a file or a link is removed (a link goes,
// not what it points to); a folder, a pipe or a device by that name is never touched. Asked
// before either file of the pair is put in place, so a refusal leaves both old.
QString removalRefusal(const QString& file) {
    const QFileInfo info(file);
    if (!present(info) || info.isSymLink() || info.isFile())
        return QString();
    return QStringLiteral("Cannot delete file \"%1\". It is not a regular file.")
        .arg(nativePath(file));
}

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
    m_wholeIcons[i] = wholeIconBelongs(icon, wholeIcon) ? wholeIcon : QImage();
    // What the user gave the slot, or what its files held.
    m_mayWrite[i] = true;
    m_mayWriteWhole[i] = true;
    emit templateChanged(slot);
}

QString templateLoadFailuresText(const QList<TemplateLoadFailure>& failures) {
    QStringList parts;
    for (const TemplateLoadFailure& failure : failures) {
        const QString path = nativePath(failure.file);
        QString part = errorReportText(failure.message);
        if (!failure.message.contains(path))
            part += QStringLiteral("\n\"%1\"").arg(path);
        parts << part;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QList<TemplateLoadFailure> SlotStore::startUp() {
    for (Slot slot : IconSlots) {
        clearTemplate(slot);
        m_mayWrite[slotIndex(slot)] = false; // not yet what its file holds
    }
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_flags[i] = m_settings.flag(FlagKeys[i]);
    publishFlags();
    QList<TemplateLoadFailure> failures;
    for (size_t i = 0; i < Slots.size(); ++i) {
        // One bad file must not cost the user the other templates or the rest of start-up:
        // it is reported with the others once every slot has been tried.
        if (auto failure = loadSlot(i))
            failures.append(*failure);
        else if (auto wholeFailure = loadWholeIcon(i))
            failures.append(*wholeFailure);
    }
    return failures;
}

std::optional<TemplateLoadFailure> SlotStore::loadSlot(size_t index) {
    const QString file = filePath(index);
    try {
        refuseDanglingLink(file);
        if (QFile::exists(file))
            setTemplate(Slots[index].slot, Bitmap::loadFromFile(file));
        m_mayWrite[index] = true;
        return std::nullopt;
    } catch (const Exception& e) {
        return TemplateLoadFailure{file, e.message()};
    }
}

// The whole icon beside a template that was read. A failure leaves the slot with its
// template alone; the text says so.
std::optional<TemplateLoadFailure> SlotStore::loadWholeIcon(size_t index) {
    const QString file = wholeFilePath(index);
    if (!present(QFileInfo(file)))
        return std::nullopt;
    const QString usedAlone = QStringLiteral("The template \"%1\" is used without it.")
                                  .arg(QLatin1String(Slots[index].fileName));
    QImage whole;
    try {
        whole = Bitmap::loadFromFile(file).image();
    } catch (const Exception& e) {
        m_mayWriteWhole[index] = false; // kept as it is until the slot is taught again
        return TemplateLoadFailure{file,
                                   errorReportText(e.message()) + QLatin1Char(' ') + usedAlone};
    }
    const QString sizeRefusal = wholeIconSizeRefusal(whole.size());
    if (!sizeRefusal.isEmpty()) {
        m_mayWriteWhole[index] = false;
        return TemplateLoadFailure{file, QStringLiteral("Cannot use file \"%1\". %2 %3")
                                             .arg(nativePath(file), sizeRefusal, usedAlone)};
    }
    if (!wholeIconBelongs(m_templates[index], whole)) {
        // What a save cut short between its two files leaves: removed by the next save.
        return TemplateLoadFailure{
            file, QStringLiteral("Cannot use file \"%1\". This whole icon was not taught with "
                                 "its template (a save may have been cut short). %2")
                      .arg(nativePath(file), usedAlone)};
    }
    m_wholeIcons[index] = whole;
    return std::nullopt;
}

void SlotStore::publishFlags() {
    emit flagsShown();
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_settings.writeFlag(FlagKeys[i], m_flags[i]);
}

void SlotStore::placed(const QString& file) const {
    if (m_filePlaced)
        m_filePlaced(file);
}

void SlotStore::save() const {
    QStringList failures;
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (!m_mayWrite[i])
            continue;
        const QString failure = saveSlot(i);
        if (!failure.isEmpty())
            failures << failure;
    }
    if (!failures.isEmpty())
        throw EFileError(failures.join(QStringLiteral("\n\n")));
}

// Writes one slot's pair; returns why it failed, or an empty text.
QString SlotStore::saveSlot(size_t index) const {
    const QString file = filePath(index);
    PendingWrite icon(file);
    QString failure = icon.write(m_templates[index].encoded());
    if (!failure.isEmpty())
        return cannotCreate(file, failure);
    PendingWrite whole(wholeFilePath(index));
    if (m_mayWriteWhole[index] && !m_wholeIcons[index].isNull()) {
        failure = whole.write(Bitmap(m_wholeIcons[index]).encoded());
        if (!failure.isEmpty())
            return cannotCreate(whole.fileName(), failure);
    } else if (m_mayWriteWhole[index]) {
        failure = removalRefusal(whole.fileName());
        if (!failure.isEmpty())
            return failure;
    }
    failure = icon.commit();
    if (!failure.isEmpty())
        return cannotCreate(file, failure);
    placed(file);
    return m_mayWriteWhole[index] ? placeWholeIcon(index, whole) : QString();
}

// The second half of a slot's save: the whole icon written, or the old one removed where the
// slot has none.
QString SlotStore::placeWholeIcon(size_t index, PendingWrite& whole) const {
    if (!m_wholeIcons[index].isNull()) {
        const QString failure = whole.commit();
        if (!failure.isEmpty())
            return cannotCreate(whole.fileName(), failure);
        placed(whole.fileName());
        return QString();
    }
    QFile old(whole.fileName());
    if (!present(QFileInfo(old.fileName())))
        return QString();
    if (!old.remove())
        return QStringLiteral("Cannot delete file \"%1\". %2")
            .arg(nativePath(old.fileName()), old.errorString());
    placed(old.fileName());
    return QString();
}
