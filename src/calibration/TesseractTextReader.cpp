// SPDX-License-Identifier: GPL-3.0-or-later
#include "calibration/TesseractTextReader.h"

#include "calibration/LanguageDataFile.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <tesseract/baseapi.h>
#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace {

constexpr char LanguageFile[] = "eng.traineddata";
// The letters a distance may hold.
constexpr char Alphabet[] = "0123456789 ,.mkftiM";
// Letters this high in pixels are read best.
constexpr int LetterHeight = 40;
// A scale bar's letters are grey or black; a pixel whose channels differ more than this is
// the map showing through the label's box (a marker, a road) and is made white.
constexpr int MaxLetterChroma = 48;

// `line` in RGB32 with its colourful pixels white.
QImage withoutColour(const QImage& line) {
    QImage plain = line.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(plain.scanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) > MaxLetterChroma)
                row[x] = qRgb(255, 255, 255);
        }
    }
    return plain;
}

// Tesseract's OpenMP parallel loops (where it is built with OpenMP, as Debian's is) run on the
// calling thread alone: for a label of a few letters a team of threads costs far more than it
// brings, and its threads spin on after every read. No level of parallel regions may be
// active (an ICV of the calling thread, so it is set on every thread that reads). Where the
// program has no OpenMP runtime loaded there is nothing to limit.
void readOnOneThread() {
#ifdef Q_OS_UNIX
    using SetLevels = void (*)(int);
    static const auto setLevels =
        reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setLevels)
        setLevels(0);
#endif
}

} // namespace

TesseractTextReader::TesseractTextReader(const QStringList& dataFolders) {
    // The first folder that holds the name decides: a broken file there is told, not passed
    // over for another, so the user learns which file to mend.
    QString fileName;
    for (const QString& folder : dataFolders) {
        const QString candidate = QDir(folder).filePath(QLatin1String(LanguageFile));
        const QFileInfo info(candidate);
        if (info.exists() || info.isSymLink()) {
            fileName = candidate;
            break;
        }
    }
    if (fileName.isEmpty()) {
        m_failure =
            QCoreApplication::translate(
                "TesseractTextReader", "De taalgegevens voor het lezen van de schaalbalk (%1) zijn "
                                       "niet gevonden in %2.")
                .arg(QLatin1String(LanguageFile),
                     QDir::toNativeSeparators(dataFolders.join(QStringLiteral(", "))));
        return;
    }
    LanguageDataFile file = LanguageDataFile::read(fileName);
    if (!file.failure.isEmpty()) {
        m_failure = file.failure;
        return;
    }
    m_data = std::move(file.bytes);
    readOnOneThread();
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    if (m_api->Init(m_data.constData(), int(m_data.size()), "eng", tesseract::OEM_LSTM_ONLY,
                    nullptr, 0, nullptr, nullptr, false, nullptr) != 0) {
        m_api.reset();
        m_failure = LanguageDataFile::unreadable(
            fileName,
            QCoreApplication::translate("TesseractTextReader", "Tesseract kan ze niet laden."));
        return;
    }
    m_api->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    m_api->SetVariable("tessedit_char_whitelist", Alphabet);
}

TesseractTextReader::~TesseractTextReader() {
    if (m_api)
        m_api->End();
}

QString TesseractTextReader::readLine(const QImage& line) {
    if (!m_api || line.isNull())
        return QString();
    // A picture of one colour holds no letters (and the engine would print its empty
    // statistics to the terminal).
    const QImage plain = line.convertToFormat(QImage::Format_RGB32);
    const QRgb first = plain.pixel(0, 0);
    bool oneColour = true;
    for (int y = 0; y < plain.height() && oneColour; ++y)
        oneColour =
            std::all_of(reinterpret_cast<const QRgb*>(plain.constScanLine(y)),
                        reinterpret_cast<const QRgb*>(plain.constScanLine(y)) + plain.width(),
                        [&](QRgb p) { return p == first; });
    if (oneColour)
        return QString();
    // Grey, enlarged, with a margin of the ground's colour around it.
    const int factor = qBound(1, LetterHeight / qMax(1, line.height() / 2), 8);
    QImage grey = withoutColour(line)
                      .convertToFormat(QImage::Format_Grayscale8)
                      .scaled(line.width() * factor, line.height() * factor, Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    const int margin = 10 * factor;
    QImage framed(grey.width() + 2 * margin, grey.height() + 2 * margin, QImage::Format_Grayscale8);
    framed.fill(grey.pixel(0, 0));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), framed.scanLine(y + margin) + margin);
    readOnOneThread();
    m_api->SetImage(framed.constBits(), framed.width(), framed.height(), 1,
                    int(framed.bytesPerLine()));
    const std::unique_ptr<char[]> text(m_api->GetUTF8Text());
    return text ? QString::fromUtf8(text.get()).simplified() : QString();
}
