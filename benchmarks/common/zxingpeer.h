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

inline QByteArray resultBytes(const ReaderResult &result)
{
    const auto &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace BenchmarkSupport
