#include "export/SaveEdit.h"

#include "app/Setup.h"
#include "export/EditorLaunch.h"
#include "export/GridCrop.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/MessageDialog.h"
#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"

#include <QBuffer>
#include <QDir>

void saveGridAndEdit(ImageControl& view, const QRect& grid, Setup& setup) {
    if (view.picture().isNull()) {
        QImage white(view.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        view.setPicture(white);
    }
    const QImage crop = cropGrid(view.picture(), grid);

    // 24 bits per pixel keep every captured colour.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    crop.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    const QString file = setup.appDir() + QStringLiteral("RingwachtTemp.bmp");
    const QString failure = writeFileAtomically(file, bytes);
    if (!failure.isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(file), failure));

    const EditorCommand editor = editorCommand(setup.text(Setup::Key::Editor), file);
    if (!startEditor(editor))
        showWarningMessage(
            view.window(),
            QStringLiteral("De editor \"%1\" kan niet worden gestart.").arg(editor.program));
}
