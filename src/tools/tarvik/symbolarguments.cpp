#include "symbolarguments.h"

#include <QRegularExpression>

namespace {

QString typeNames(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    const QString last = list.takeLast();
    return list.isEmpty() ? last : list.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

std::optional<int> wholeNumber(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// The level that --ecc names on the symbology's scale, or the message of a bad one.
std::optional<int> errorCorrectionLevel(Tarvik::BarcodeType type, const QString &text, QString *error)
{
    std::optional<int> level;
    switch (type) {
    case Tarvik::QRCode:
    case Tarvik::MicroQRCode: {
        const QString levels = type == Tarvik::QRCode ? QStringLiteral("LMQH") : QStringLiteral("LMQ");
        const qsizetype index = text.size() == 1 ? levels.indexOf(text.toUpper()) : -1;
        if (index >= 0)
            return int(index);
        *error = type == Tarvik::QRCode
            ? QStringLiteral("bad --ecc '%1' for qrcode (expected L, M, Q or H)").arg(text)
            : QStringLiteral("bad --ecc '%1' for microqr (expected L, M or Q)").arg(text);
        return std::nullopt;
    }
    case Tarvik::Aztec:
        level = wholeNumber(text.endsWith(u'%') ? text.chopped(1) : text, 5, 95);
        if (!level)
            *error = QStringLiteral("bad --ecc '%1' for aztec (expected a percentage, 5 to 95)").arg(text);
        return level;
    default:
        level = wholeNumber(text, 0, 8);
        if (!level)
            *error = QStringLiteral("bad --ecc '%1' for pdf417 (expected 0 to 8)").arg(text);
        return level;
    }
}

} // namespace

SymbolArguments::SymbolArguments()
    : m_ecc(QStringLiteral("ecc"),
            QStringLiteral(
                "Minimum error correction: L, M, Q or H for qrcode; L, M or Q (M4 only) for microqr; the "
                "percentage of check words, 5 to 95, for aztec; 0 to 8 for pdf417."),
            QStringLiteral("LEVEL"))
    , m_version(QStringLiteral("vers"),
                QStringLiteral("QR Code version, 1 (21x21 modules) to 40 (177x177); Micro QR Code version, 1 "
                               "(M1, 11x11) to 4 (M4, 17x17). The payload must fit it."),
                QStringLiteral("N"))
    , m_layers(QStringLiteral("layers"),
               QStringLiteral("Aztec layers: 1 to 4 give a compact symbol, 5 to 32 a full-range one."),
               QStringLiteral("N"))
    , m_compact(QStringLiteral("compact"), QStringLiteral("Aztec: a compact symbol (1 to 4 layers)."))
    , m_fullRange(QStringLiteral("full-range"),
                  QStringLiteral("Aztec: a full-range symbol (1 to 32 layers)."))
    , m_square(QStringLiteral("square"),
               QStringLiteral("Data Matrix: the smallest square symbol (the default)."))
    , m_rectangular(QStringLiteral("rectangular"),
                    QStringLiteral("Data Matrix: the smallest rectangular symbol (8x18 to 16x48)."))
    , m_symbolSize(
          QStringLiteral("symbol-size"),
          QStringLiteral("Data Matrix symbol of ROWSxCOLUMNS modules, such as 24x24 or 16x48; the payload "
                         "must fit it."),
          QStringLiteral("RxC"))
    , m_columns(QStringLiteral("cols"), QStringLiteral("PDF417 data columns, 1 to 30."), QStringLiteral("N"))
    , m_gs1(QStringLiteral("gs1"),
            QStringLiteral(
                "DATA is a GS1 element string such as (01)09506000134352(10)ABC123, checked and written "
                "as GS1-128 (code128), GS1 Data Matrix or GS1 QR Code."))
    , m_fullAscii(QStringLiteral("full-ascii"),
                  QStringLiteral("Code 39: all 128 ASCII characters, those beyond its own 43 as the "
                                 "standard's full-ASCII pairs."))
{
}

QList<QCommandLineOption> SymbolArguments::options() const
{
    return {m_ecc,         m_version,    m_layers,  m_compact, m_fullRange, m_square,
            m_rectangular, m_symbolSize, m_columns, m_gs1,     m_fullAscii};
}

std::optional<Tarvik::SymbolOptions> SymbolArguments::read(const QCommandLineParser &parser,
                                                           Tarvik::BarcodeType type, QString *error) const
{
    Tarvik::SymbolOptions options;
    auto refuse = [error](const QString &message) {
        *error = message;
        return std::nullopt;
    };
    // Every option names the symbologies it applies to, so that a misplaced one is
    // bad usage rather than a symbol that cannot be made.
    auto appliesTo = [&](const QCommandLineOption &option, std::initializer_list<Tarvik::BarcodeType> types,
                         std::initializer_list<const char *> names) {
        if (!parser.isSet(option) || std::find(types.begin(), types.end(), type) != types.end())
            return true;
        *error = QStringLiteral("--%1 applies to %2 only").arg(option.names().first(), typeNames(names));
        return false;
    };
    if (!appliesTo(m_ecc, {Tarvik::QRCode, Tarvik::MicroQRCode, Tarvik::Aztec, Tarvik::PDF417},
                   {"qrcode", "microqr", "aztec", "pdf417"})
        || !appliesTo(m_version, {Tarvik::QRCode, Tarvik::MicroQRCode}, {"qrcode", "microqr"})
        || !appliesTo(m_layers, {Tarvik::Aztec}, {"aztec"})
        || !appliesTo(m_compact, {Tarvik::Aztec}, {"aztec"})
        || !appliesTo(m_fullRange, {Tarvik::Aztec}, {"aztec"})
        || !appliesTo(m_square, {Tarvik::DataMatrix}, {"datamatrix"})
        || !appliesTo(m_rectangular, {Tarvik::DataMatrix}, {"datamatrix"})
        || !appliesTo(m_symbolSize, {Tarvik::DataMatrix}, {"datamatrix"})
        || !appliesTo(m_columns, {Tarvik::PDF417}, {"pdf417"})
        || !appliesTo(m_gs1, {Tarvik::Code128, Tarvik::DataMatrix, Tarvik::QRCode},
                      {"code128", "datamatrix", "qrcode"})
        || !appliesTo(m_fullAscii, {Tarvik::Code39}, {"code39"}))
        return std::nullopt;

    if (parser.isSet(m_ecc)) {
        const std::optional<int> level = errorCorrectionLevel(type, parser.value(m_ecc).trimmed(), error);
        if (!level)
            return std::nullopt;
        options.setErrorCorrectionLevel(*level);
    }
    if (parser.isSet(m_version)) {
        const int maximum = type == Tarvik::MicroQRCode ? 4 : 40;
        const std::optional<int> version = wholeNumber(parser.value(m_version), 1, maximum);
        if (!version)
            return refuse(QStringLiteral("bad --vers '%1' (expected 1 to %2)")
                              .arg(parser.value(m_version))
                              .arg(maximum));
        options.setVersion(*version);
    }

    if (parser.isSet(m_compact) && parser.isSet(m_fullRange))
        return refuse(QStringLiteral("--compact and --full-range exclude each other"));
    if (parser.isSet(m_square) + parser.isSet(m_rectangular) + parser.isSet(m_symbolSize) > 1)
        return refuse(QStringLiteral("--square, --rectangular and --symbol-size exclude each other"));
    if (parser.isSet(m_compact))
        options.setForm(Tarvik::SymbolOptions::CompactForm);
    if (parser.isSet(m_fullRange))
        options.setForm(Tarvik::SymbolOptions::FullRangeForm);
    if (parser.isSet(m_square))
        options.setForm(Tarvik::SymbolOptions::SquareForm);
    if (parser.isSet(m_rectangular))
        options.setForm(Tarvik::SymbolOptions::RectangularForm);

    if (parser.isSet(m_layers)) {
        const int maximum = parser.isSet(m_compact) ? 4 : 32;
        const std::optional<int> layers = wholeNumber(parser.value(m_layers), 1, maximum);
        if (!layers)
            return refuse(QStringLiteral("bad --layers '%1' (expected 1 to %2)")
                              .arg(parser.value(m_layers))
                              .arg(maximum));
        options.setLayers(*layers);
    }
    if (parser.isSet(m_symbolSize)) {
        static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,3})[xX](\d{1,3})$)"));
        const QRegularExpressionMatch match = pattern.match(parser.value(m_symbolSize));
        if (!match.hasMatch())
            return refuse(QStringLiteral("bad --symbol-size '%1' (expected ROWSxCOLUMNS, for example 16x48)")
                              .arg(parser.value(m_symbolSize)));
        options.setMatrixSize(QSize(match.captured(2).toInt(), match.captured(1).toInt()));
    }
    if (parser.isSet(m_columns)) {
        const std::optional<int> columns = wholeNumber(parser.value(m_columns), 1, 30);
        if (!columns)
            return refuse(QStringLiteral("bad --cols '%1' (expected 1 to 30)").arg(parser.value(m_columns)));
        options.setColumns(*columns);
    }
    options.setGs1(parser.isSet(m_gs1));
    options.setFullAscii(parser.isSet(m_fullAscii));
    return options;
}
