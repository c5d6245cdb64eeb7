#include "templates/SlotStore.h"

#include "app/Setup.h"
#include "templates/SlotTable.h"

#include <QFile>

namespace {

constexpr std::array<Setup::Key, 4> FlagKeys{Setup::Key::Icon1, Setup::Key::Icon2,
                                             Setup::Key::Icon3, Setup::Key::AutoZoom};

const Bitmap& noTemplate() {
    static const Bitmap empty;
    return empty;
}

} // namespace

SlotStore::SlotStore(Setup& setup, QObject* parent) : QObject(parent), m_setup(setup) {}

size_t SlotStore::indexOf(int slot) {
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (Slots[i].slot == slot)
            return i;
    }
    return Slots.size();
}

QString SlotStore::filePath(size_t index) const {
    return m_setup.appDir() + QLatin1String(Slots[index].fileName);
}

const Bitmap& SlotStore::templateOf(int slot) const {
    const size_t i = indexOf(slot);
    return i < m_templates.size() ? m_templates[i] : noTemplate();
}

void SlotStore::setTemplate(int slot, const Bitmap& icon) {
    const size_t i = indexOf(slot);
    if (i >= m_templates.size())
        return;
    m_templates[i] = icon;
    m_mayWrite[i] = true; // what the user gave the slot, or what its file held
    emit templateChanged(slot);
}

bool SlotStore::flag(int slot) const {
    const size_t i = indexOf(slot);
    return i < m_flags.size() && m_flags[i];
}

void SlotStore::setFlag(int slot, bool set) {
    const size_t i = indexOf(slot);
    if (i < m_flags.size())
        m_flags[i] = set;
}

bool SlotStore::mayWrite(int slot) const {
    const size_t i = indexOf(slot);
    return i < m_mayWrite.size() && m_mayWrite[i];
}

void SlotStore::startUp() {
    for (int slot = 1; slot <= 3; ++slot) {
        clearTemplate(slot);
        m_mayWrite[indexOf(slot)] = false; // not yet what its file holds
    }
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_flags[i] = m_setup.flag(FlagKeys[i]);
    publishFlags();
    for (size_t i = 0; i < Slots.size(); ++i) {
        const QString file = filePath(i);
        if (QFile::exists(file))
            setTemplate(Slots[i].slot, Bitmap::loadFromFile(file));
        m_mayWrite[i] = true;
    }
}

void SlotStore::publishFlags() {
    emit flagsShown();
    for (size_t i = 0; i < FlagKeys.size(); ++i)
        m_setup.writeFlag(FlagKeys[i], m_flags[i]);
}

void SlotStore::save() const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (m_mayWrite[i])
            m_templates[i].saveToFile(filePath(i));
    }
}
