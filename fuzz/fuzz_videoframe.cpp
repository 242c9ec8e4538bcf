// Video frames of every pixel format, of arbitrary sizes and row strides.
// Either plane 0 as bytes the fuzzer lays out (any stride, even one too short or
// negative, and a plane that may end early) goes through readPlane, which must never
// read beyond it; or a frame in CPU memory, allocated by Qt Multimedia for the chosen
// format and filled with the fuzzer's bytes, goes through scanVideoFrame.

#include "fuzzinput.h"
#include "videoscannerframe_p.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <memory>

namespace {

constexpr int maximumSide = 300;

void fill(uchar *target, qsizetype length, const QByteArray &pattern)
{
    for (qsizetype i = 0; i < length; ++i)
        target[i] = pattern.isEmpty() ? uchar(i * 13) : uchar(pattern.at(i % pattern.size()));
}

Tarvik::Format::BarcodeFormats formatFilter(uint8_t byte)
{
    return byte == 0 ? Tarvik::Format::NoFormat : Tarvik::Format::BarcodeFormats(1 << (byte % 17));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t mode = input.byte();
    // Every format: a value beyond the last one is not a valid PixelFormat at all.
    const auto pixelFormat = QVideoFrameFormat::PixelFormat(input.below(QVideoFrameFormat::NPixelFormats));
    const Tarvik::Format::BarcodeFormats formats = formatFilter(input.byte());
    const bool bottomToTop = mode & 2;
    const QSize frameSize(1 + input.below(maximumSide), 1 + input.below(maximumSide));

    if (mode & 1) {
        QVideoFrame videoFrame(QVideoFrameFormat(frameSize, pixelFormat));
        // Qt Multimedia 6.4 cannot map a 4:2:0 planar frame one line high (a division
        // by zero); the scanner leaves such frames alone, and so does the filling here.
        Tarvik::VideoScannerFrame probe(videoFrame, bottomToTop, formats);
        const bool mappable = probe.mapForReading();
        probe.unmapIfMapped();
        if (mappable && videoFrame.map(QVideoFrame::WriteOnly)) {
            const QByteArray pattern = input.rest();
            for (int plane = 0; plane < videoFrame.planeCount(); ++plane)
                fill(videoFrame.bits(plane), videoFrame.mappedBytes(plane), pattern);
            videoFrame.unmap();
        }
        Tarvik::VideoScannerFrame frame(videoFrame, bottomToTop, formats);
        const Tarvik::ScanResult result = Tarvik::scanVideoFrame(frame);
        FUZZ_CHECK(!videoFrame.isMapped());
        FUZZ_CHECK(!result.hasContent() || result.format() != Tarvik::Format::NoFormat);
        return 0;
    }

    // Row strides: 0 (the reader's own), a padded one, or any value at all.
    const int strideKind = input.byte() % 4;
    const int padding = input.byte();
    int bytesPerLine = 0;
    if (strideKind == 1)
        bytesPerLine = frameSize.width() * 4 + padding;
    else if (strideKind == 2)
        bytesPerLine = frameSize.width() + padding;
    else if (strideKind == 3)
        bytesPerLine = int(input.uint16()) - 0x8000;
    // The plane holds the rows as the stride lays them out, give or take a few bytes.
    const qsizetype rowBytes = std::max(bytesPerLine, frameSize.width() * 4);
    const qsizetype length = std::max<qsizetype>(0, rowBytes * frameSize.height() - input.byte());
    auto plane = std::make_unique<uchar[]>(size_t(std::max<qsizetype>(length, 1)));
    fill(plane.get(), length, input.rest());
    Tarvik::readPlane(plane.get(), length, frameSize, bytesPerLine, pixelFormat, bottomToTop, formats);
    return 0;
}
