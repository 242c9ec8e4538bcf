#include "pdf417barcode_p.h"

#include "zxingwriter_p.h"

namespace Tarvik {

Encoded encodePdf417(const QVariant &data, const SymbolOptions &options)
{
    // Bytes go in as they are, announced as binary (ECI 899). Text keeps the writer's
    // default character set, which holds Latin-1: the writer refuses text beyond it.
    const int level = options.errorCorrectionLevel();
    if (level != -1) {
        if (const QString reason = levelOutOfRange(level, 0, 8, QStringLiteral("PDF417")); !reason.isEmpty())
            return Encoded::refusal(Barcode::UnsupportedOptionError, reason);
    }
    if (data.typeId() == QMetaType::QString) {
        if (const OrRefusal<QByteArray> latin1 = latin1Bytes(PDF417, data); !latin1)
            return latin1.refusal();
    }
    WriterRequest request {PDF417, data.typeId() == QMetaType::QByteArray, 4, 1};
    request.errorCorrectionLevel = level;
    request.columns = options.columns();
    Encoded encoded = writeSymbol(request, data);
    // Text beyond Latin-1 is refused above, so what the writer refuses is too much data.
    if (encoded.isRefused() && request.columns == 0)
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the PDF417 writer refused the payload: %1").arg(encoded.errorString));
    return encoded;
}

} // namespace Tarvik
