// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/SaveEdit.h"

#include "capture/CaptureImage.h"
#include "export/EditorLaunch.h"
#include "export/GridCrop.h"
#include "platform/Exceptions.h"
#include "platform/files/AtomicWrite.h"
#include "settings/SettingsFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

QString saveGridAndEdit(CaptureImage& image, const QRect& grid, SettingsFile& settings,
                        EditorLauncher& editors) {
    image.ensureView();
    // The circles are drawn on the part under the rectangle only, not into a whole copy of
    // the view; the part's edges lie where the view's do, so what lies beyond stays white.
    const QRect shown = grid & image.viewBase().rect();
    const QImage crop = shown.isEmpty()
                            ? cropGrid(image.viewBase(), grid)
                            : cropGrid(image.viewPart(shown), grid.translated(-shown.topLeft()));

    // 24 bits per pixel keep every captured colour.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    crop.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    const QString file = settings.folder().file(cropFileName());
    const QString failure = writeFileAtomically(file, bytes);
    if (!failure.isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(file), failure));

    const EditorCommand editor = editorCommand(settings.text(SettingKey::Editor), file);
    if (!editors.start(editor))
        return QCoreApplication::translate("SaveEdit", "De editor \"%1\" kan niet worden gestart.")
            .arg(editor.program);
    return QString();
}
