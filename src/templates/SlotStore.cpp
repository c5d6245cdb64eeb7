// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates/SlotStore.h"

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "platform/StrToInt.h"
#include "settings/SettingsFile.h"
#include "settings/SettingValues.h"
#include "templates/WholeIconPair.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The flag of each of the window's slots, in DesignerSlots' order.
constexpr std::array<SettingKey, 4> FlagKeys{SettingKey::Icon1, SettingKey::Icon2,
                                             SettingKey::Icon3, SettingKey::AutoZoom};

// The numbers of the further kinds whose template file (or a link by its name) is in
// `folder`, ascending; with `leftovers`, also those of which only a leftover of an atomic
// write ("icon7.bmp.XXXXXX", "icon7-heel.bmp.XXXXXX") is there.
std::vector<int> furtherKindNumbers(const QString& folder, bool leftovers = false) {
    static const QRegularExpression name(QStringLiteral("^icon([1-9][0-9]{0,8})\\.bmp$"));
    static const QRegularExpression leftover(
        QStringLiteral("^icon([1-9][0-9]{0,8})(-heel)?\\.bmp\\.[A-Za-z0-9]{6}$"));
    std::vector<int> numbers;
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList({QStringLiteral("icon*.bmp*")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = (leftovers ? leftover : name).match(entry);
        const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (number > 3)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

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
    : QObject(parent), m_settings(settings) {
    for (const Slot slot : DesignerSlots)
        m_slots.push_back(SlotState{slot, {}, {}, false, false, false, DefaultRadiusMeters});
}

const SlotStore::SlotState* SlotStore::find(Slot slot) const {
    if (slot.isDesignerSlot())
        return &m_slots[slotIndex(slot)];
    const auto further = m_slots.begin() + qsizetype(DesignerSlots.size());
    const auto it = std::lower_bound(further, m_slots.end(), slot,
                                     [](const SlotState& s, Slot k) { return s.slot < k; });
    return it != m_slots.end() && it->slot == slot ? &*it : nullptr;
}

SlotStore::SlotState* SlotStore::find(Slot slot) {
    return const_cast<SlotState*>(std::as_const(*this).find(slot));
}

const SlotStore::SlotState& SlotStore::state(Slot slot) const {
    static const SlotState none{};
    const SlotState* found = find(slot);
    return found ? *found : none;
}

SlotStore::SlotState& SlotStore::add(Slot slot) {
    if (SlotState* found = find(slot))
        return *found;
    const auto it =
        std::lower_bound(m_slots.begin() + qsizetype(DesignerSlots.size()), m_slots.end(), slot,
                         [](const SlotState& s, Slot k) { return s.slot < k; });
    m_removed.erase(std::remove(m_removed.begin(), m_removed.end(), slot), m_removed.end());
    return *m_slots.insert(it, SlotState{slot, {}, {}, false, false, false, DefaultRadiusMeters});
}

QList<Slot> SlotStore::kinds() const {
    QList<Slot> kinds;
    for (const SlotState& s : m_slots)
        if (!s.slot.isZoom())
            kinds.append(s.slot);
    return kinds;
}

Slot SlotStore::newKind() const {
    for (const Slot slot : IconSlots)
        if (templateOf(slot).isEmpty() && mayWrite(slot))
            return slot;
    int number = 4;
    for (auto it = m_slots.begin() + qsizetype(DesignerSlots.size());
         it != m_slots.end() && it->slot.number() == number; ++it)
        ++number;
    return Slot::kind(number);
}

QStringList SlotStore::fileNames(const QString& folder) {
    QStringList names;
    for (const Slot slot : DesignerSlots)
        names << slot.fileName() << slot.wholeFileName();
    for (const int number : furtherKindNumbers(folder, true))
        names << Slot::kind(number).fileName() << Slot::kind(number).wholeFileName();
    return names;
}

QString SlotStore::filePath(const SlotState& slot) const {
    return m_settings.folder().file(slot.slot.fileName());
}

QString SlotStore::wholeFilePath(const SlotState& slot) const {
    return m_settings.folder().file(slot.slot.wholeFileName());
}

void SlotStore::setTemplate(Slot slot, const Bitmap& icon, const QImage& wholeIcon) {
    const bool added = !holds(slot);
    SlotState& s = add(slot);
    s.icon = icon;
    s.whole = wholeIconBelongs(icon, wholeIcon) ? wholeIcon : QImage();
    // What the user gave the slot, or what its files held.
    s.mayWrite = true;
    s.mayWriteWhole = true;
    if (added) {
        // A new kind is searched, at the rule's radius whatever an earlier kind of its
        // number left in the settings file.
        s.flag = true;
        m_settings.writeText(slot.flagKey(), flagText(true));
        const QString radiusKey = slot.radiusKey();
        const QString left = m_settings.peekText(radiusKey, QString());
        if (!left.isEmpty() && left != QString::number(DefaultRadiusMeters))
            m_settings.writeText(radiusKey, QString::number(DefaultRadiusMeters));
        emit kindsChanged();
    }
    emit templateChanged(slot);
}

void SlotStore::clearTemplate(Slot slot) {
    if (slot.isDesignerSlot() || !holds(slot)) {
        setTemplate(slot, Bitmap());
        return;
    }
    m_slots.erase(m_slots.begin() + (find(slot) - m_slots.data()));
    m_removed.push_back(slot);
    emit kindsChanged();
    emit templateChanged(slot);
}

void SlotStore::setFlag(Slot slot, bool set) {
    if (SlotState* s = find(slot))
        s->flag = set;
}

void SlotStore::setRadius(Slot slot, int meters) {
    SlotState* s = find(slot);
    if (!s || slot.isZoom())
        return;
    meters = std::clamp(meters, 1, MaxRadiusMeters);
    m_settings.writeText(slot.radiusKey(), QString::number(meters));
    if (s->radius == meters)
        return;
    s->radius = meters;
    emit radiusChanged(slot);
}

// A kind's radius from its key: a whole number of metres in range, else the rule's.
void SlotStore::readKindSettings(SlotState& slot) {
    if (!slot.slot.isDesignerSlot())
        slot.flag = parseFlag(m_settings.peekText(slot.slot.flagKey(), flagText(true)));
    slot.radius = DefaultRadiusMeters;
    if (slot.slot.isZoom())
        return;
    const QString text = m_settings.peekText(slot.slot.radiusKey(), QString());
    if (text.isEmpty())
        return;
    try {
        const int32_t meters = StrToInt(text);
        if (meters >= 1 && meters <= MaxRadiusMeters)
            slot.radius = meters;
    } catch (const EConvertError&) {
        // Not a radius: the rule's, as for a missing key.
    }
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
    m_slots.resize(DesignerSlots.size());
    m_removed.clear();
    for (const Slot slot : IconSlots) {
        SlotState& s = m_slots[slotIndex(slot)];
        s.icon = Bitmap();
        s.whole = QImage();
        s.mayWrite = false; // not yet what its file holds
        s.mayWriteWhole = true;
        emit templateChanged(slot);
    }
    for (const int number : furtherKindNumbers(m_settings.folder().file(QString())))
        add(Slot::kind(number));
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_slots[i].flag = m_settings.flag(FlagKeys[i]);
    for (SlotState& s : m_slots)
        readKindSettings(s);
    publishFlags();
    emit kindsChanged();
    QList<TemplateLoadFailure> failures;
    for (SlotState& s : m_slots) {
        // One bad file must not cost the user the other templates or the rest of start-up:
        // it is reported with the others once every slot has been tried.
        if (auto failure = loadSlot(s))
            failures.append(*failure);
        else if (auto wholeFailure = loadWholeIcon(s))
            failures.append(*wholeFailure);
    }
    return failures;
}

std::optional<TemplateLoadFailure> SlotStore::loadSlot(SlotState& slot) {
    const QString file = filePath(slot);
    try {
        refuseDanglingLink(file);
        if (QFile::exists(file)) {
            const Bitmap icon = Bitmap::loadFromFile(file);
            slot.icon = icon;
            slot.whole = QImage();
            emit templateChanged(slot.slot);
        }
        slot.mayWrite = true;
        slot.mayWriteWhole = true;
        return std::nullopt;
    } catch (const Exception& e) {
        return TemplateLoadFailure{file, e.message()};
    }
}

// The whole icon beside a template that was read. A failure leaves the slot with its
// template alone; the text says so.
std::optional<TemplateLoadFailure> SlotStore::loadWholeIcon(SlotState& slot) {
    const QString file = wholeFilePath(slot);
    if (!present(QFileInfo(file)))
        return std::nullopt;
    const QString usedAlone =
        QStringLiteral("The template \"%1\" is used without it.").arg(slot.slot.fileName());
    QImage whole;
    try {
        whole = Bitmap::loadFromFile(file).image();
    } catch (const Exception& e) {
        slot.mayWriteWhole = false; // kept as it is until the slot is taught again
        return TemplateLoadFailure{file,
                                   errorReportText(e.message()) + QLatin1Char(' ') + usedAlone};
    }
    const QString sizeRefusal = wholeIconSizeRefusal(whole.size());
    if (!sizeRefusal.isEmpty()) {
        slot.mayWriteWhole = false;
        return TemplateLoadFailure{file, QStringLiteral("Cannot use file \"%1\". %2 %3")
                                             .arg(nativePath(file), sizeRefusal, usedAlone)};
    }
    if (!wholeIconBelongs(slot.icon, whole)) {
        // What a save cut short between its two files leaves: removed by the next save.
        return TemplateLoadFailure{
            file, QStringLiteral("Cannot use file \"%1\". This whole icon was not taught with "
                                 "its template (a save may have been cut short). %2")
                      .arg(nativePath(file), usedAlone)};
    }
    slot.whole = whole;
    return std::nullopt;
}

void SlotStore::publishFlags() {
    emit flagsShown();
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_settings.writeFlag(FlagKeys[i], m_slots[i].flag);
    for (size_t i = DesignerSlots.size(); i < m_slots.size(); ++i)
        m_settings.writeText(m_slots[i].slot.flagKey(), flagText(m_slots[i].flag));
}

void SlotStore::placed(const QString& file) const {
    if (m_filePlaced)
        m_filePlaced(file);
}

void SlotStore::save() const {
    QStringList failures;
    for (const SlotState& slot : m_slots) {
        if (!slot.mayWrite)
            continue;
        const QString failure = saveSlot(slot);
        if (!failure.isEmpty())
            failures << failure;
    }
    std::vector<Slot> kept;
    for (const Slot slot : m_removed) {
        const QString failure = removeFiles(slot);
        if (!failure.isEmpty()) {
            failures << failure;
            kept.push_back(slot);
        }
    }
    m_removed = kept;
    if (!failures.isEmpty())
        throw EFileError(failures.join(QStringLiteral("\n\n")));
}

// Deletes a removed kind's two files (a link goes, not what it points to); returns why it
// failed, or an empty text.
QString SlotStore::removeFiles(Slot slot) const {
    for (const QString& name : {slot.fileName(), slot.wholeFileName()}) {
        const QString file = m_settings.folder().file(name);
        QString failure = removalRefusal(file);
        if (!failure.isEmpty())
            return failure;
        QFile old(file);
        if (!present(QFileInfo(file)))
            continue;
        if (!old.remove())
            return QStringLiteral("Cannot delete file \"%1\". %2")
                .arg(nativePath(file), old.errorString());
        placed(file);
    }
    return QString();
}

// Writes one slot's pair; returns why it failed, or an empty text.
QString SlotStore::saveSlot(const SlotState& slot) const {
    const QString file = filePath(slot);
    PendingWrite icon(file);
    QString failure = icon.write(slot.icon.encoded());
    if (!failure.isEmpty())
        return cannotCreate(file, failure);
    PendingWrite whole(wholeFilePath(slot));
    if (slot.mayWriteWhole && !slot.whole.isNull()) {
        failure = whole.write(Bitmap(slot.whole).encoded());
        if (!failure.isEmpty())
            return cannotCreate(whole.fileName(), failure);
    } else if (slot.mayWriteWhole) {
        failure = removalRefusal(whole.fileName());
        if (!failure.isEmpty())
            return failure;
    }
    failure = icon.commit();
    if (!failure.isEmpty())
        return cannotCreate(file, failure);
    placed(file);
    return slot.mayWriteWhole ? placeWholeIcon(slot, whole) : QString();
}

// The second half of a slot's save: the whole icon written, or the old one removed where the
// slot has none.
QString SlotStore::placeWholeIcon(const SlotState& slot, PendingWrite& whole) const {
    if (!slot.whole.isNull()) {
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
