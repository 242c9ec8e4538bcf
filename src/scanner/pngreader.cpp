/*
 * Decodes a PNG held in memory to 8-bit grey through libpng, which calls back into the object for
 * input and errors. readSize() parses the header and sets up the conversions; read() then fills an
 * image of that size, and gives a null one until readSize() has succeeded. Both steps advance one
 * shared offset, so an object decodes its data once, front to back. The bytes are viewed, not
 * copied, and must outlive the reader.
 */
#include "pngreader_p.h"

#include <algorithm>
#include <vector>

namespace Tarvik {

// libpng reports errors by longjmp() back into the function that called setjmp(): the
// functions holding a setjmp() keep no object with a destructor beyond that point.

PngReader::PngReader(QByteArrayView bytes)
    : m_bytes(bytes)
{
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, [](png_structp, png_const_charp) {});
    if (m_png)
        m_info = png_create_info_struct(m_png);
    if (m_png && m_info)
        png_set_read_fn(m_png, this, onRead);
    else
        m_error = QStringLiteral("out of memory");
}

PngReader::~PngReader()
{
    png_destroy_read_struct(&m_png, &m_info, nullptr);
}

bool PngReader::canRead(QByteArrayView bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

void PngReader::onError(png_structp png, png_const_charp message)
{
    // Stored before the jump, since png_longjmp() does not return.
    static_cast<PngReader *>(png_get_error_ptr(png))->m_error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void PngReader::onRead(png_structp png, png_bytep data, png_size_t length)
{
    auto *reader = static_cast<PngReader *>(png_get_io_ptr(png));
    // With 10 bytes left, a request for 12 ends here: png_error() jumps away, so nothing is
    // copied.
    if (qsizetype(length) > reader->m_bytes.size() - reader->m_offset)
        png_error(png, "the file ends early");
    std::copy_n(reader->m_bytes.data() + reader->m_offset, length, data);
    reader->m_offset += qsizetype(length);
}

bool PngReader::readHeader()
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_read_info(m_png, m_info);
    const int colourType = png_get_color_type(m_png, m_info);
    png_set_strip_16(m_png);
    png_set_strip_alpha(m_png);
    png_set_palette_to_rgb(m_png);
    png_set_expand_gray_1_2_4_to_8(m_png);
    // The weights in units of 1/100000; libpng's fixed point then matches the
    // reader's own 306/1024, 601/1024 and 117/1024.
    if (colourType & (PNG_COLOR_MASK_COLOR | PNG_COLOR_MASK_PALETTE))
        png_set_rgb_to_gray_fixed(m_png, PNG_ERROR_ACTION_NONE, 29883, 58691);
    png_set_interlace_handling(m_png);
    png_read_update_info(m_png, m_info);
    // One byte a pixel is what lets libpng's rows fit the Grayscale8 lines that read() supplies.
    if (png_get_channels(m_png, m_info) != 1 || png_get_bit_depth(m_png, m_info) != 8)
        png_error(m_png, "no 8-bit grey conversion for this PNG layout");
    return true;
}

QSize PngReader::readSize()
{
    if (m_png && m_info && m_size.isEmpty() && readHeader())
        m_size = QSize(int(png_get_image_width(m_png, m_info)), int(png_get_image_height(m_png, m_info)));
    return m_size;
}

bool PngReader::readRows(png_bytepp rows)
{
    // Set anew, because the jump target set in readHeader() became invalid when that function
    // returned.
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_read_image(m_png, rows);
    return true;
}

QImage PngReader::read()
{
    if (m_size.isEmpty())
        return {};
    QImage grey(m_size, QImage::Format_Grayscale8);
    if (grey.isNull()) {
        m_error = QStringLiteral("out of memory");
        return {};
    }
    // Held here rather than in readRows(), so that a jump there skips no destructor. Each line's
    // address is asked for because QImage pads lines to four bytes: a width of 5 takes 8.
    std::vector<png_bytep> rows(m_size.height());
    for (int y = 0; y < m_size.height(); ++y)
        rows[y] = grey.scanLine(y);
    if (!readRows(rows.data()))
        return {};
    return grey;
}

} // namespace Tarvik
