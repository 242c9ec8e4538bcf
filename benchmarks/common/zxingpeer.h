#pragma once

// The ZXing reader as the benchmarks call it directly, beside the scanner, under the
// names of whichever ZXing-C++ version the benchmarks are built with.

#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>
#else
#include <ZXing/ZXVersion.h>
#endif
#include <ZXing/ReadBarcode.h>

#include <QByteArray>

#include <utility>
#include <vector>

namespace BenchmarkSupport {

// 2.3 renamed the reader's options, its results and its 32-bit pixel layouts.
#if ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3)
using ReaderOptions = ZXing::ReaderOptions;
using ReaderResult = ZXing::Barcode;
inline constexpr ZXing::ImageFormat readerBGRX = ZXing::ImageFormat::BGRA;
#else
using ReaderOptions = ZXing::DecodeHints;
using ReaderResult = ZXing::Result;
inline constexpr ZXing::ImageFormat readerBGRX = ZXing::ImageFormat::BGRX;
#endif

// The reader's options for every format it reads.
inline ReaderOptions everyFormat()
{
    ReaderOptions options;
#if ZXING_VERSION_MAJOR >= 3
    options.setFormats(ZXing::BarcodeFormat::AllReadable);
#else
    options.setFormats(ZXing::BarcodeFormat::Any);
#endif
    return options;
}

// Every format the reader reads but DataBar, and DataBar: the two passes in which the
// scanner reads with ZXing-C++ 1.4.
inline std::pair<ZXing::BarcodeFormats, ZXing::BarcodeFormats> dataBarApart()
{
#if ZXING_VERSION_MAJOR >= 3
    std::vector<ZXing::BarcodeFormat> others;
    for (const ZXing::BarcodeFormat format : ZXing::BarcodeFormats::list(ZXing::BarcodeFormat::AllReadable)) {
        if (!(format <= ZXing::BarcodeFormat::DataBar))
            others.push_back(format);
    }
    return {ZXing::BarcodeFormats(std::move(others)), ZXing::BarcodeFormat::DataBar};
#else
    const ZXing::BarcodeFormats dataBar
        = ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded;
    ZXing::BarcodeFormats others;
    for (const ZXing::BarcodeFormat format : ZXing::BarcodeFormats(ZXing::BarcodeFormat::Any)) {
        if (!dataBar.testFlag(format))
            others |= format;
    }
    return {others, dataBar};
#endif
}

inline QByteArray resultBytes(const ReaderResult &result)
{
    const auto &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace BenchmarkSupport
