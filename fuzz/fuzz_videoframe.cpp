// Video frames of every pixel format, of arbitrary sizes and row strides.
// Either plane 0 as bytes the fuzzer lays out (any stride, even one too short or
// negative, and a plane that may end early) goes through readPlane with any region,
// which must never read beyond it; or a frame in CPU memory, allocated by Qt Multimedia
// for the chosen format, turned and mirrored, and filled with the fuzzer's bytes, goes
// through scanVideoFrame with an odd region of interest, read once or thoroughly.

#include "fuzzinput.h"
#include "videoplanereader_p.h"
#include "videoscannerframe_p.h"

#include <QRectF>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <bit>
#include <limits>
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

// Any double, NaN and the infinities included.
double anyDouble(FuzzInput &input)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | input.byte();
    return std::bit_cast<double>(bits);
}

// The regions worth trying: none, one outside the picture, one pixel or less, one
// reaching out of it, and any four doubles at all.
QRectF regionOfInterest(FuzzInput &input)
{
    const auto fraction = [&input] { return input.byte() / 255.0; };
    switch (input.byte() % 6) {
    case 0:
        return {};
    case 1:
        return QRectF(1 + fraction(), fraction(), fraction(), fraction());
    case 2:
        return QRectF(fraction(), fraction(), 1e-6, 1e-6);
    case 3:
        return QRectF(fraction() - 0.5, fraction() - 0.5, 2 * fraction(), 2 * fraction());
    case 4:
        return QRectF(-std::numeric_limits<double>::infinity(), 0, std::numeric_limits<double>::infinity(),
                      1);
    default: {
        const double x = anyDouble(input);
        const double y = anyDouble(input);
        const double width = anyDouble(input);
        return QRectF(x, y, width, anyDouble(input));
    }
    }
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
        videoFrame.setRotationAngle(QVideoFrame::RotationAngle(90 * (input.byte() % 4)));
        videoFrame.setMirrored(mode & 4);
        const QRectF region = regionOfInterest(input);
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
        frame.setRegionOfInterest(region);
        frame.setThorough(mode & 8);
        const Tarvik::ScanResult result = Tarvik::scanVideoFrame(frame);
        FUZZ_CHECK(!videoFrame.isMapped());
        FUZZ_CHECK(!result.hasContent() || result.format() != Tarvik::Format::NoFormat);
        return 0;
    }

    // Row strides: 0 (the reader's own), a padded one, or any value at all.
    const QRect region(int(input.uint16()) - 0x100, int(input.uint16()) - 0x100, int(input.uint16()) - 0x100,
                       int(input.uint16()) - 0x100);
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
    Tarvik::readPlane(plane.get(), length, frameSize, bytesPerLine, pixelFormat, bottomToTop,
                      Tarvik::ReadRequest::of(formats), region);
    return 0;
}
