// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString linkRefusalOf(const QFileInfo& info) {
    if (!info.isSymLink())
        return QString();
    const QString target = QDir::toNativeSeparators(info.symLinkTarget());
    if (!info.exists())
        return QStringLiteral("It is a link to \"%1\", which does not exist.").arg(target);
    if (!info.isFile())
        return QStringLiteral("It is a link to \"%1\", which is not a regular file.").arg(target);
    return QString();
}

} // namespace

QString linkRefusal(const QString& fileName) {
    return linkRefusalOf(QFileInfo(fileName));
}

PendingWrite::PendingWrite(QString fileName) : m_fileName(std::move(fileName)) {}

PendingWrite::~PendingWrite() = default;

QString PendingWrite::write(const QByteArray& data) {
    const QFileInfo info(m_fileName);
    QString refusal = linkRefusalOf(info);
    if (!refusal.isEmpty())
        return refusal;
    // The end of a chain of links, so the file written is the one just checked.
    m_file = std::make_unique<QSaveFile>(info.isSymLink() ? info.canonicalFilePath() : m_fileName);
    // Unbuffered, so a short write (a full disk, a size limit) shows in write()'s count:
    // through the buffer it would only be cut at commit without an error being reported.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        QString reason = m_file->errorString();
        m_file.reset();
        return reason;
    }
    const qint64 written = m_file->write(data);
    if (written != data.size()) {
        QString reason =
            written < 0 ? m_file->errorString()
                        : QStringLiteral("Only %1 of %2 bytes could be written; is the disk full?")
                              .arg(written)
                              .arg(data.size());
        m_file->cancelWriting();
        m_file.reset();
        return reason;
    }
    return QString();
}

QString PendingWrite::commit() {
    Q_ASSERT(m_file);
    const bool committed = m_file->commit();
    QString reason = committed ? QString() : m_file->errorString();
    m_file.reset();
    return reason;
}

QString writeFileAtomically(const QString& fileName, const QByteArray& data) {
    PendingWrite write(fileName);
    const QString failure = write.write(data);
    return failure.isEmpty() ? write.commit() : failure;
}
