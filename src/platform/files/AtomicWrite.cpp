#include "platform/files/AtomicWrite.h"

#include <QSaveFile>

QString writeFileAtomically(const QString& fileName, const QByteArray& data) {
    QSaveFile file(fileName);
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
