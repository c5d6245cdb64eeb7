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

QString writeFileAtomically(const QString& fileName, const QByteArray& data) {
    const QFileInfo info(fileName);
    QString refusal = linkRefusalOf(info);
    if (!refusal.isEmpty())
        return refusal;
    // The end of a chain of links, so the file written is the one just checked.
    QSaveFile file(info.isSymLink() ? info.canonicalFilePath() : fileName);
    // Unbuffered, so a short write (a full disk, a size limit) shows in write()'s count:
    // through the buffer it would only be cut at commit without an error being reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 written = file.write(data);
    if (written != data.size()) {
        QString reason =
            written < 0 ? file.errorString()
                        : QStringLiteral("only %1 of %2 bytes could be written; is the disk full?")
                              .arg(written)
                              .arg(data.size());
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
