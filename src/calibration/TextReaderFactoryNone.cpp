#include "calibration/TextReader.h"

namespace {

// A build without a text engine reads nothing and says so.
class NoTextReader : public TextReader {
public:
    QString readLine(const QImage& /*line*/) override { return QString(); }
    QString failure() const override {
        return QStringLiteral("Deze versie van Ringwacht kan geen schaalbalk lezen.");
    }
};

} // namespace

std::unique_ptr<TextReader> createTextReader(const QStringList& /*dataFolders*/) {
    return std::make_unique<NoTextReader>();
}
