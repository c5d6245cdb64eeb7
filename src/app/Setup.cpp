/*
 * Maps each setting to its name and default text, and moves values to and from the ini file. The
 * typed methods all end in read() or write(), which use the held file when there is one and
 * otherwise open the file for that single call. An Action controls which of the two happens,
 * through the depth counter and m_held.
 */
#include "app/Setup.h"

#include "app/Settings.h"
#include "platform/StrToInt.h"

#include <array>

namespace {

struct KeyInfo {
    Setup::Key key;
    const char* name;
    const char* defaultValue;
};

// RINGWACHT_DEFAULT_EDITOR is the platform's picture program, chosen by the build.
constexpr std::array<KeyInfo, 13> Keys{{
    {Setup::Key::Icon1, "icon1", "1"},
    {Setup::Key::Icon2, "icon2", "0"},
    {Setup::Key::Icon3, "icon3", "0"},
    {Setup::Key::AutoZoom, "autozoom", "0"},
    {Setup::Key::AutoMaximize, "automaximize", "1"},
    {Setup::Key::GridResize, "gridresize", "50"},
    {Setup::Key::MouseScan, "mousescan", "10"},
    {Setup::Key::Fill, "fill", "1"},
    {Setup::Key::FillLight, "fill_light", "90"},
    {Setup::Key::Editor, "editor", RINGWACHT_DEFAULT_EDITOR},
    {Setup::Key::Debug, "debug", "0"},
    {Setup::Key::MapThreshhold, "mapThreshhold", "500"},
    {Setup::Key::PixelRatio, "pixelratio", "auto"},
}};

const KeyInfo& infoOf(Setup::Key key) {
    // The enum value is the row number, so the table must keep the order of Setup::Key: Icon1 is
    // row 0, PixelRatio row 12. The row's own key field is not compared.
    return Keys[size_t(key)];
}

} // namespace

QString Setup::keyName(Key key) {
    return QLatin1String(infoOf(key).name);
}

QString Setup::defaultValue(Key key) {
    return QLatin1String(infoOf(key).defaultValue);
}

QString Setup::read(const QString& section, const QString& key, const QString& defaultValue) {
    if (m_held)
        return readSetting(*m_held, section, key, defaultValue);
    ProfileFile file(fileName());
    return readSetting(file, section, key, defaultValue);
}

void Setup::write(const QString& section, const QString& key, const QString& value) {
    if (m_held) {
        writeSetting(*m_held, section, key, value);
        return;
    }
    ProfileFile file(fileName());
    writeSetting(file, section, key, value);
}

QString Setup::text(Key key) {
    return read(section(), keyName(key), defaultValue(key));
}

bool Setup::flag(Key key) {
    return isFlagSet(text(key));
}

int32_t Setup::integer(Key key) {
    return StrToInt(text(key));
}

void Setup::writeFlag(Key key, bool set) {
    write(section(), keyName(key), flagText(set));
}

Setup::Action::Action(Setup& setup) : m_setup(setup) {
    // Only the outermost Action sees depth 0 and opens the file; a nested one shares it. The Setup
    // must outlive its Actions, which keep a reference to it.
    if (m_setup.m_actionDepth++ == 0) {
        m_setup.m_held.emplace(m_setup.fileName());
        m_setup.m_held->hold();
    }
}

Setup::Action::~Action() {
    // Only the count matters: the file is let go when the last Action ends.
    if (--m_setup.m_actionDepth == 0)
        m_setup.m_held.reset();
}
