#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <png.h>

namespace Tarvik {

// Reads a PNG file from memory straight into 8-bit grey, row by row: the picture never
// exists in its own depth, which for 16-bit colour with alpha is eight bytes a pixel.
// Grey is taken as the scanner takes it from colour (weights 0.299, 0.587, 0.114, alpha
// ignored), and from 16-bit samples their more significant byte.
class PngReader
{
public:
    explicit PngReader(QByteArrayView bytes);
    ~PngReader();
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;

    static bool canRead(QByteArrayView bytes);

    // The size from the header; invalid when the header cannot be read.
    QSize readSize();
    // The grey picture, after readSize(); null when the data is damaged or ends early.
    QImage read();
    QString errorString() const { return m_error; }

private:
    static void onError(png_structp png, png_const_charp message);
    static void onRead(png_structp png, png_bytep data, png_size_t length);
    bool readHeader();
    bool readRows(png_bytepp rows);

    QByteArrayView m_bytes;
    qsizetype m_offset = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    QSize m_size;
    QString m_error;
};

} // namespace Tarvik
