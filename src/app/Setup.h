#pragma once

#include "platform/files/ProfileFile.h"

#include <cstdint>
#include <optional>
#include <QString>

// The settings file "Setup.ini" in the program folder, section "settings". Every value is
// read from the file at the moment it is used, so a hand edit takes effect at its next use.
// Reading a key that is missing (or holds the sentinel "error") first writes its default, so
// the file fills itself with every setting the program has asked for.
//
// Writes raise EIniFileException "Unable to write to <path>"; an integer that is not a whole
// number raises EConvertError. Neither is caught here.
class Setup {
public:
    // Every key, with its default in the table in Setup.cpp.
    enum class Key {
        Icon1,
        Icon2,
        Icon3,
        AutoZoom,
        AutoMaximize,
        GridResize,
        MouseScan,
        Fill,
        FillLight,
        Editor,
        Debug,
        MapThreshhold,
        PixelRatio,
    };
    static QString keyName(Key key);
    static QString defaultValue(Key key);

    static QString section() { return QStringLiteral("settings"); }

    // The program file's full path, and its folder with the trailing separator, where every
    // file of the program lies. The folder is set from the path at start-up.
    const QString& programFile() const { return m_programFile; }
    void setProgramFile(const QString& path) { m_programFile = path; }
    const QString& appDir() const { return m_appDir; }
    void setAppDir(const QString& appDir) { m_appDir = appDir; }
    QString fileName() const { return m_appDir + QStringLiteral("Setup.ini"); }

    // Any key of any section, as the window's ReadSetting and WriteSetting reach it.
    QString read(const QString& section, const QString& key, const QString& defaultValue);
    void write(const QString& section, const QString& key, const QString& value);

    // The typed values: a flag is set only by the exact text "1"; an integer goes through the
    // strict conversion.
    QString text(Key key);
    bool flag(Key key);
    int32_t integer(Key key);
    void writeFlag(Key key, bool set);

    // One action (a classification, a circle) parses the file once: while an Action lives,
    // reads are answered from the file as it was read at the first of them, and writes go to
    // the file and to that copy. Actions nest.
    class Action {
    public:
        explicit Action(Setup& setup);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        Setup& m_setup;
    };

private:
    QString m_programFile;
    QString m_appDir;
    int m_actionDepth = 0;
    std::optional<ProfileFile> m_held;
};
