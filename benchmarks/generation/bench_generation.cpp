// Every symbology encoded and painted at one pixel per module, side by side with the
// peers that write it, for payloads of about 10, 100 and 1000 bytes where the
// symbology holds them. Ours goes through the public facade as a caller does (setData,
// then toImage at the minimum size); the ZXing writer ends in a QImage, zint in its own
// bitmap, and libqrencode and libdmtx are called alone. Before anything is timed, every contender's symbol is
// read back with the ZXing reader: a contender that refuses the payload or whose
// symbol does not read back is reported as an error instead of a time.
//
// Names: generate/<symbology>/<payload bytes>/<contender>.

#include "payloads.h"

#include <Tarvik/Barcode>

#include "zxingpeer.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <dmtx.h>
#include <qrencode.h>
#include <zint.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using BenchmarkSupport::Alphabet;

struct Symbology
{
    const char *name;
    Tarvik::BarcodeType type;
    ZXing::BarcodeFormat zxingFormat;
    int zintSymbology;
    Alphabet alphabet;
    std::vector<int> sizes;
    bool linear;
    // A payload of its own where the symbology takes a fixed form, with the text the
    // reader gives back for it when that differs (a check digit added, an add-on
    // after a space).
    const char *payload = nullptr;
    const char *decoded = nullptr;
    bool fullAscii = false; // Code 39 full ASCII
    bool zxingWrites = true;
};

// The linear symbologies stop at 50 characters: zint takes at most 60 symbol
// characters of Code 128, the ZXing writers 80 characters.
const std::vector<Symbology> symbologies {
    {"QRCode",
     Tarvik::QRCode,
     ZXing::BarcodeFormat::QRCode,
     BARCODE_QRCODE,
     Alphabet::Text,
     {10, 100, 1000},
     false},
    {"DataMatrix",
     Tarvik::DataMatrix,
     ZXing::BarcodeFormat::DataMatrix,
     BARCODE_DATAMATRIX,
     Alphabet::Text,
     {10, 100, 1000},
     false},
    {"Aztec",
     Tarvik::Aztec,
     ZXing::BarcodeFormat::Aztec,
     BARCODE_AZTEC,
     Alphabet::Text,
     {10, 100, 1000},
     false},
    {"PDF417",
     Tarvik::PDF417,
     ZXing::BarcodeFormat::PDF417,
     BARCODE_PDF417,
     Alphabet::Text,
     {10, 100, 1000},
     false},
    {"Code39",
     Tarvik::Code39,
     ZXing::BarcodeFormat::Code39,
     BARCODE_CODE39,
     Alphabet::Code39,
     {10, 50},
     true},
    {"Code93",
     Tarvik::Code93,
     ZXing::BarcodeFormat::Code93,
     BARCODE_CODE93,
     Alphabet::Code39,
     {10, 50},
     true},
    {"Code128",
     Tarvik::Code128,
     ZXing::BarcodeFormat::Code128,
     BARCODE_CODE128,
     Alphabet::Text,
     {10, 50},
     true},
    {"EAN13", Tarvik::EAN13, ZXing::BarcodeFormat::EAN13, BARCODE_EANX, Alphabet::Digits, {13}, true},
    {"EAN8",
     Tarvik::EAN8,
     ZXing::BarcodeFormat::EAN8,
     BARCODE_EANX_CHK,
     Alphabet::Digits,
     {8},
     true,
     "96385074"},
    {"UPCA",
     Tarvik::UPCA,
     ZXing::BarcodeFormat::UPCA,
     BARCODE_UPCA,
     Alphabet::Digits,
     {12},
     true,
     "036000291452"},
    {"UPCA+5",
     Tarvik::UPCA,
     ZXing::BarcodeFormat::UPCA,
     BARCODE_UPCA,
     Alphabet::Digits,
     {18},
     true,
     "036000291452+51995",
     "036000291452 51995",
     false,
     false},
    {"UPCE", Tarvik::UPCE, ZXing::BarcodeFormat::UPCE, BARCODE_UPCE, Alphabet::Digits, {8}, true, "01234565"},
    {"ITF14",
     Tarvik::ITF14,
     ZXing::BarcodeFormat::ITF,
     BARCODE_ITF14,
     Alphabet::Digits,
     {13},
     true,
     "1540014128876",
     "15400141288763"},
    {"Codabar",
     Tarvik::Codabar,
     ZXing::BarcodeFormat::Codabar,
     BARCODE_CODABAR,
     Alphabet::Digits,
     {10, 50},
     true},
    {"Code39FullAscii",
     Tarvik::Code39,
     ZXing::BarcodeFormat::Code39,
     BARCODE_EXCODE39,
     Alphabet::Text,
     {10, 50},
     true,
     nullptr,
     nullptr,
     true,
     false},
    {"MicroQRCode",
     Tarvik::MicroQRCode,
     ZXing::BarcodeFormat::MicroQRCode,
     BARCODE_MICROQR,
     Alphabet::Text,
     {10},
     false,
     nullptr,
     nullptr,
     false,
     false},
};

// The payload of `size` bytes for the symbology: its own, or one of its alphabet
// (Codabar's digits between start and stop characters).
QByteArray payloadFor(const Symbology &symbology, int size)
{
    if (symbology.payload)
        return symbology.payload;
    if (symbology.type == Tarvik::Codabar)
        return 'A' + QByteArray("0123456789-$:/.+").repeated(size / 16 + 1).left(size - 2) + 'B';
    return BenchmarkSupport::payload(symbology.alphabet, size);
}

// One contender for one symbology and payload: encode() is the timed unit of work,
// image() the last symbol, for reading it back.
class Contender
{
public:
    virtual ~Contender() = default;
    virtual bool encode() = 0;
    virtual QImage image() = 0;
    std::string error;
};

class TarvikContender : public Contender
{
public:
    TarvikContender(const Symbology &symbology, const QByteArray &data)
        : m_barcode(Tarvik::Barcode::create(symbology.type))
        , m_text(QString::fromLatin1(data))
    {
        Tarvik::SymbolOptions options;
        options.setFullAscii(symbology.fullAscii);
        m_barcode->setOptions(options);
    }

    bool encode() override
    {
        m_barcode->setData(m_text);
        m_image = m_barcode->toImage(m_barcode->minimumSize());
        return !m_image.isNull();
    }

    QImage image() override { return m_image; }

private:
    std::optional<Tarvik::Barcode> m_barcode;
    QString m_text;
    QImage m_image;
};

// Row by row over the matrix's cells, as our own conversion does, so that the ratio
// shows what lies around the writer rather than two ways of filling pixels.
QImage imageFromMatrix(const ZXing::BitMatrix &matrix)
{
    QImage image(matrix.width(), matrix.height(), QImage::Format_ARGB32);
    for (int y = 0; y < matrix.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
#if ZXING_VERSION_MAJOR < 3
        auto cells = matrix.row(y);
        std::transform(cells.begin(), cells.end(), line,
                       [](auto cell) { return cell ? 0xff000000 : 0xffffffff; });
#else
        // 3.0 keeps the rows to itself.
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0xff000000 : 0xffffffff;
#endif
    }
    return image;
}

// 3.0 deprecates the writer that our adapter calls for CreateBarcode(); the peer is
// that same writer.
#if ZXING_VERSION_MAJOR >= 3
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif

// The writer with the choices our encoders make: the same error correction for QR
// Code (level Q) and the same quiet zones.
class ZXingContender : public Contender
{
public:
    ZXingContender(const Symbology &symbology, const QByteArray &data)
        : m_writer(symbology.zxingFormat)
        , m_text(data.cbegin(), data.cend())
    {
        switch (symbology.type) {
        case Tarvik::QRCode:
            m_writer.setEccLevel(6).setMargin(4);
            break;
        case Tarvik::DataMatrix:
        case Tarvik::PDF417:
            m_writer.setMargin(2);
            break;
        case Tarvik::Aztec:
            m_writer.setMargin(0);
            break;
        default:
            break;
        }
        // As our PDF417 encoder asks, for horizontal rows.
        if (symbology.type == Tarvik::PDF417)
            m_width = 4;
    }

    bool encode() override
    {
        try {
            m_image = imageFromMatrix(m_writer.encode(m_text, m_width, m_height));
        } catch (const std::exception &exception) {
            error = std::string("refuses the payload: ") + exception.what();
            return false;
        }
        return true;
    }

    QImage image() override { return m_image; }

private:
    ZXing::MultiFormatWriter m_writer;
    std::wstring m_text;
    int m_width = 1;
    int m_height = 1;
    QImage m_image;
};

#if ZXING_VERSION_MAJOR >= 3
#pragma GCC diagnostic pop
#endif

// zint's raster output at scale 0.5 is one pixel per module; linear symbols are one
// module high and without their human-readable text, as ours are.
class ZintContender : public Contender
{
public:
    ZintContender(const Symbology &symbology, const QByteArray &data)
        : m_symbol(ZBarcode_Create())
        , m_data(data)
    {
        m_symbol->symbology = symbology.zintSymbology;
        m_symbol->input_mode = DATA_MODE;
        m_symbol->scale = 0.5f;
        m_symbol->show_hrt = 0;
        m_symbol->output_options |= BARCODE_QUIET_ZONES;
        if (symbology.linear)
            m_symbol->height = 1.0f;
        // zint 2.11's raster writes an add-on's raised bars past its bitmap below a
        // height of 5 modules, corrupting the heap; five rows cost it little.
        if (symbology.payload && std::strchr(symbology.payload, '+'))
            m_symbol->height = 5.0f;
        if (symbology.type == Tarvik::QRCode)
            m_symbol->option_1 = 3; // level Q
    }

    ~ZintContender() override { ZBarcode_Delete(m_symbol); }

    bool encode() override
    {
        ZBarcode_Clear(m_symbol);
        if (ZBarcode_Encode_and_Buffer(m_symbol, reinterpret_cast<const unsigned char *>(m_data.constData()),
                                       int(m_data.size()), 0)
            >= ZINT_ERROR) {
            error = std::string("refuses the payload: ") + m_symbol->errtxt;
            return false;
        }
        return true;
    }

    QImage image() override
    {
        return QImage(m_symbol->bitmap, m_symbol->bitmap_width, m_symbol->bitmap_height,
                      3 * m_symbol->bitmap_width, QImage::Format_RGB888)
            .copy();
    }

private:
    zint_symbol *m_symbol;
    QByteArray m_data;
};

// libqrencode as our QR Code encoder calls it for text that fits level Q: the module
// matrix alone, without an image.
class LibqrencodeContender : public Contender
{
public:
    explicit LibqrencodeContender(const QByteArray &data)
        : m_data(data)
    {
    }

    ~LibqrencodeContender() override { QRcode_free(m_code); }

    bool encode() override
    {
        QRcode_free(m_code);
        m_code = QRcode_encodeString(m_data.constData(), 0, QR_ECLEVEL_Q, QR_MODE_8, 1);
        if (!m_code)
            error = "refuses the payload";
        return m_code;
    }

    QImage image() override
    {
        constexpr int quietZone = 4;
        QImage image(m_code->width + 2 * quietZone, m_code->width + 2 * quietZone, QImage::Format_ARGB32);
        image.fill(Qt::white);
        for (int y = 0; y < m_code->width; ++y) {
            for (int x = 0; x < m_code->width; ++x) {
                if (m_code->data[y * m_code->width + x] & 1)
                    image.setPixel(x + quietZone, y + quietZone, 0xff000000);
            }
        }
        return image;
    }

private:
    QByteArray m_data;
    QRcode *m_code = nullptr;
};

// libdmtx encoding and painting its own 32-bit image, with our module size and margin.
class LibdmtxContender : public Contender
{
public:
    explicit LibdmtxContender(const QByteArray &data)
        : m_data(data)
    {
    }

    ~LibdmtxContender() override { release(); }

    bool encode() override
    {
        release();
        m_encode = dmtxEncodeCreate();
        dmtxEncodeSetProp(m_encode, DmtxPropPixelPacking, DmtxPack32bppRGBX);
        dmtxEncodeSetProp(m_encode, DmtxPropModuleSize, 1);
        dmtxEncodeSetProp(m_encode, DmtxPropMarginSize, 2);
        if (dmtxEncodeDataMatrix(m_encode, int(m_data.size()),
                                 reinterpret_cast<unsigned char *>(m_data.data()))
            != DmtxPass) {
            error = "refuses the payload";
            return false;
        }
        return true;
    }

    QImage image() override
    {
        const int width = dmtxImageGetProp(m_encode->image, DmtxPropWidth);
        const int height = dmtxImageGetProp(m_encode->image, DmtxPropHeight);
        return QImage(m_encode->image->pxl, width, height, 4 * width, QImage::Format_RGB32).copy();
    }

private:
    void release()
    {
        if (m_encode)
            dmtxEncodeDestroy(&m_encode);
    }

    QByteArray m_data;
    DmtxEncode *m_encode = nullptr;
};

// The symbol enlarged (linear ones also in height) on a light margin, as printed.
bool readsBack(const QImage &symbol, const Symbology &symbology, const QByteArray &data)
{
    BenchmarkSupport::ReaderOptions options;
    options.setFormats(symbology.zxingFormat);
    options.setTryCode39ExtendedMode(symbology.fullAscii);
    if (symbology.decoded && std::string_view(symbology.decoded).find(' ') != std::string_view::npos)
        options.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
#if ZXING_VERSION_MAJOR < 3
    options.setReturnCodabarStartEnd(true);
#endif
    const int scale = symbology.linear ? 2 : 3;
    const int height = symbology.linear ? 60 : symbol.height() * scale;
    const int margin = 30;
    QImage canvas(symbol.width() * scale + 2 * margin, height + 2 * margin, QImage::Format_Grayscale8);
    canvas.fill(255);
    QPainter painter(&canvas);
    painter.drawImage(QRect(margin, margin, symbol.width() * scale, height), symbol);
    painter.end();
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(), ZXing::ImageFormat::Lum,
                                int(canvas.bytesPerLine()));
    const BenchmarkSupport::ReaderResult result = ZXing::ReadBarcode(view, options);
    const QByteArray expected = symbology.decoded ? QByteArray(symbology.decoded) : data;
    return result.isValid() && QByteArray::fromStdString(result.text()) == expected;
}

void check(Contender &contender, const Symbology &symbology, const QByteArray &data)
{
    if (!contender.encode()) {
        if (contender.error.empty())
            contender.error = "refuses the payload";
        return;
    }
    if (!readsBack(contender.image(), symbology, data))
        contender.error = "its symbol does not read back";
}

void measure(benchmark::State &state, Contender *contender)
{
    if (!contender->error.empty()) {
        state.SkipWithError(contender->error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(contender->encode());
    const QImage image = contender->image();
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::unique_ptr<Contender>> contenders;
    for (const Symbology &symbology : symbologies) {
        for (const int size : symbology.sizes) {
            const QByteArray data = payloadFor(symbology, size);
            std::vector<std::pair<const char *, std::unique_ptr<Contender>>> row;
            if (Tarvik::Barcode::create(symbology.type))
                row.emplace_back("tarvik", std::make_unique<TarvikContender>(symbology, data));
            if (symbology.zxingWrites)
                row.emplace_back("zxing", std::make_unique<ZXingContender>(symbology, data));
            row.emplace_back("zint", std::make_unique<ZintContender>(symbology, data));
            if (symbology.type == Tarvik::QRCode)
                row.emplace_back("libqrencode", std::make_unique<LibqrencodeContender>(data));
            if (symbology.type == Tarvik::DataMatrix)
                row.emplace_back("libdmtx", std::make_unique<LibdmtxContender>(data));
            for (auto &[name, contender] : row) {
                check(*contender, symbology, data);
                const std::string label = std::string("generate/") + symbology.name + '/'
                    + std::to_string(data.size()) + '/' + name;
                benchmark::RegisterBenchmark(label.c_str(), measure, contender.get())->UseRealTime();
                contenders.push_back(std::move(contender));
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
