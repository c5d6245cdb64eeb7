#include "calibration/ScaleBarReader.h"

#include "calibration/TextReader.h"
#include "settings/SettingsFile.h"

ScaleBarReader::ScaleBarReader(SettingsFile& settings, TextReaderFactory createReader,
                               QObject* parent)
    : QObject(parent), m_settings(settings), m_createReader(std::move(createReader)) {
    m_thread.setObjectName(QStringLiteral("scale bar reader"));
    m_worker.moveToThread(&m_thread);
}

// Once the thread has ended, its worker and the engine are in use nowhere and go with the
// members.
ScaleBarReader::~ScaleBarReader() {
    m_thread.quit();
    m_thread.wait();
}

void ScaleBarReader::read(const QImage& grab) {
    if (m_switchedOff || grab.isNull())
        return;
    m_reading = m_settings.flag(SettingKey::ScaleBar);
    if (!m_reading)
        return;
    if (m_running) {
        m_waiting = grab;
        return;
    }
    start(grab, Where::Grab);
}

void ScaleBarReader::readAround() {
    if (m_switchedOff || !m_reading || !m_screenAround)
        return;
    if (m_running) {
        m_aroundWaiting = true;
        return;
    }
    const QImage around = m_screenAround();
    if (!around.isNull())
        start(around, Where::ScreenAround);
}

void ScaleBarReader::start(const QImage& picture, Where where) {
    // The thread runs from the first read until the owner goes.
    if (!m_thread.isRunning())
        m_thread.start(QThread::LowPriority);
    m_running = true;
    QMetaObject::invokeMethod(&m_worker, [this, picture, where] {
        // Made at the first read; a read that finds none switches reading off, so no other
        // read follows.
        if (!m_textReader)
            m_textReader = m_createReader();
        Outcome outcome;
        // A build without a text engine switches reading off without a word.
        if (m_textReader)
            outcome.failure = m_textReader->failure();
        outcome.off = !m_textReader || !outcome.failure.isEmpty();
        if (!outcome.off)
            outcome.reading = readScaleBar(picture, *m_textReader);
        // Back on the owner's thread; dropped if the owner is gone by then.
        QMetaObject::invokeMethod(
            this, [this, outcome, where] { finished(outcome, where); }, Qt::QueuedConnection);
    });
}

void ScaleBarReader::finished(const Outcome& outcome, Where where) {
    m_running = false;
    if (outcome.off) {
        m_switchedOff = true;
        m_waiting = QImage();
        m_aroundWaiting = false;
        if (!outcome.failure.isEmpty())
            emit failed(outcome.failure);
        emit readDone();
        return;
    }
    if (outcome.reading) {
        emit scaleRead(*outcome.reading);
    } else if (where == Where::Grab && m_waiting.isNull() && m_screenAround) {
        const QImage around = m_screenAround();
        if (!around.isNull()) {
            m_aroundWaiting = false; // this read is as new
            start(around, Where::ScreenAround);
            return;
        }
        emit noScaleBar();
    } else if (m_waiting.isNull()) {
        emit noScaleBar();
    }
    emit readDone();
    if (!m_waiting.isNull()) {
        m_aroundWaiting = false;
        const QImage next = std::exchange(m_waiting, QImage());
        start(next, Where::Grab);
    } else if (std::exchange(m_aroundWaiting, false)) {
        readAround();
    }
}
