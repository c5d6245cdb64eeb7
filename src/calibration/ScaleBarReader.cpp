// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/ScaleBarReader.h"

#include "calibration/TextReader.h"
#include "settings/SettingsFile.h"

#include <QDeadlineTimer>
#include <QMutex>

namespace {

// How long the owner's going waits for the reading thread: a read takes tens of milliseconds
// and loading the language data well under a second, so a thread that is not done by then is
// stuck (a call into the engine that does not return) and is left behind.
constexpr int ThreadEndWaitMs = 2000;

} // namespace

// What the reading thread works with. Each read holds it, so it lives on after the owner
// while a read still runs; the owner is reached only through `owner`, under the mutex.
struct ScaleBarReader::Shared {
    QMutex mutex;
    ScaleBarReader* owner = nullptr;        // null once the owner is going
    TextReaderFactory createReader;         // set at the first read, before the thread uses it
    std::unique_ptr<TextReader> textReader; // used on the reading thread only

    bool ownerGone() {
        const QMutexLocker lock(&mutex);
        return owner == nullptr;
    }
};

ScaleBarReader::ScaleBarReader(SettingsFile& settings,
                               std::function<TextReaderFactory()> prepareReader, QObject* parent)
    : QObject(parent), m_settings(settings), m_prepareReader(std::move(prepareReader)),
      m_shared(std::make_shared<Shared>()), m_thread(std::make_unique<QThread>()),
      m_worker(std::make_unique<QObject>()) {
    m_shared->owner = this;
    m_thread->setObjectName(QStringLiteral("scale bar reader"));
    m_worker->moveToThread(m_thread.get());
}

// Closing the window must end the program whatever the reading thread is doing, so the wait
// for it is bounded. Its reads stop telling this owner first: once `owner` is null under the
// mutex no read posts to it, and what was posted before goes with this object. A thread
// that ends in time is gone before the members. One still busy keeps what it works with (the
// shared part, held by its read) and is left to the process's end; its thread object and
// worker free themselves should it end after all (one that ends between the wait and these
// connections keeps them until the process ends).
ScaleBarReader::~ScaleBarReader() {
    {
        const QMutexLocker lock(&m_shared->mutex);
        m_shared->owner = nullptr;
    }
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(ThreadEndWaitMs)))
        return;
    QThread* thread = m_thread.release();
    QObject* worker = m_worker.release();
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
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
    if (!m_thread->isRunning())
        m_thread->start(QThread::LowPriority);
    if (m_prepareReader)
        m_shared->createReader = std::exchange(m_prepareReader, nullptr)();
    m_running = true;
    // The read refers to the shared part only, never to this owner, which may go meanwhile.
    QMetaObject::invokeMethod(m_worker.get(), [shared = m_shared, picture, where] {
        // A read still waiting when the owner went is of no use.
        if (shared->ownerGone())
            return;
        // Made at the first read; a read that finds none switches reading off, so no other
        // read follows.
        if (!shared->textReader && shared->createReader)
            shared->textReader = shared->createReader();
        Outcome outcome;
        // A build without a text engine switches reading off without a word.
        if (shared->textReader)
            outcome.failure = shared->textReader->failure();
        outcome.off = !shared->textReader || !outcome.failure.isEmpty();
        if (!outcome.off)
            outcome.reading = readScaleBar(picture, *shared->textReader);
        // Back on the owner's thread, if it is still there; posted under the mutex, so the
        // owner cannot begin to go meanwhile, and dropped with it if it goes before it runs.
        const QMutexLocker lock(&shared->mutex);
        if (ScaleBarReader* owner = shared->owner)
            QMetaObject::invokeMethod(
                owner, [owner, outcome, where] { owner->finished(outcome, where); },
                Qt::QueuedConnection);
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
