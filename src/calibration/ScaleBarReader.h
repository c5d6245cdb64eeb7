// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calibration/ScaleBarReading.h"

#include <functional>
#include <memory>
#include <QImage>
#include <QObject>
#include <QThread>

class SettingsFile;
class TextReader;

// Reads the map's scale off its scale bar after every grab (setting scalebar), away from the
// GUI thread: the text engine takes tens of milliseconds per label, and its language data is
// loaded at the first read.
//
// A read looks in the grab first. Where the grab holds no bar that reads right, it asks for
// the rest of the screen the view is on (setScreenAround, asked on the GUI thread) and looks
// there: a map's scale bar usually sits in a corner outside the window. One read runs at a
// time; a grab that comes while one runs waits, and a newer grab replaces it, so a quick run
// of grabs reads only the last. When the text engine cannot work at all (its language data
// missing), that is told once and reading stays off for the rest of the run.
//
// Its going never waits long for the reading thread (see the destructor): a thread still busy
// then runs on without it and tells it nothing more.
class ScaleBarReader : public QObject {
    Q_OBJECT
public:
    using TextReaderFactory = std::function<std::unique_ptr<TextReader>()>;

    // `prepareReader` is called at the first read, on this owner's thread, and gives what
    // makes the text engine; that is called once, on the reading thread, and may still be
    // running after this owner and its own owner have gone (the window closed while the
    // language data loads), so it holds what it needs by value. Where it makes no engine (a
    // build without one), reading switches off without a word.
    ScaleBarReader(SettingsFile& settings, std::function<TextReaderFactory()> prepareReader,
                   QObject* parent = nullptr);
    ~ScaleBarReader() override;
    ScaleBarReader(const ScaleBarReader&) = delete;
    ScaleBarReader& operator=(const ScaleBarReader&) = delete;

    // The rest of the screen around the view, without the program's window; a null image
    // where it cannot be had.
    void setScreenAround(std::function<QImage()> screenAround) {
        m_screenAround = std::move(screenAround);
    }

    // Reads the scale bar on `grab` (and around it), unless scalebar is "0" or reading is off.
    void read(const QImage& grab);
    // Reads the screen around the view again, though no new grab came (the map settled
    // after following it live: the bar beside the view may have changed), if the last grab
    // was to be read. After a read under way; a grab waiting goes first and reads around
    // itself where its own picture holds no bar.
    void readAround();

    // A read runs or waits.
    bool busy() const { return m_running || !m_waiting.isNull() || m_aroundWaiting; }
    // Reading was switched off for this run: the text engine cannot work.
    bool switchedOff() const { return m_switchedOff; }
    // Whether the last grab was to be read (scalebar "1" and reading not switched off): the
    // next grab then keeps the screen around the view.
    bool reading() const { return m_reading && !m_switchedOff; }

signals:
    void scaleRead(const ScaleReading& reading);
    void noScaleBar();
    // Why no scale bar can be read in this run; told once.
    void failed(const QString& message);
    // A read ended (with scaleRead, noScaleBar or failed told before it).
    void readDone();

private:
    enum class Where { Grab, ScreenAround };
    struct Outcome {
        std::optional<ScaleReading> reading;
        bool off = false; // no text engine, or one that cannot work
        QString failure;  // why it cannot work
    };
    struct Shared;
    void start(const QImage& picture, Where where);
    void finished(const Outcome& outcome, Where where);

    SettingsFile& m_settings;
    std::function<TextReaderFactory()> m_prepareReader; // emptied at the first read
    std::function<QImage()> m_screenAround;
    std::shared_ptr<Shared> m_shared; // with the reading thread, which may outlive this owner
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread; runs the reads
    bool m_running = false;
    QImage m_waiting;
    bool m_aroundWaiting = false;
    bool m_switchedOff = false;
    bool m_reading = true;
};
