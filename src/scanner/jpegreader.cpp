#include "jpegreader_p.h"

#include <jerror.h>

namespace Tarvik {

// libjpeg reports errors by longjmp() back into the function that called setjmp(): the
// functions holding a setjmp() keep no object with a destructor beyond that point.

namespace {

// Each scan of a progressive picture is a pass over all of it; a file of a few hundred
// bytes can hold thousands. Real pictures have about ten.
constexpr int maximumScans = 100;

} // namespace

JpegReader::JpegReader(QByteArrayView bytes, int bufferMegabytes)
    : m_bytes(bytes)
{
    m_info.err = jpeg_std_error(&m_errorManager);
    m_errorManager.error_exit = onError;
    m_errorManager.emit_message = onMessage;
    m_errorManager.reader = this;
    jpeg_create_decompress(&m_info);
    // Only the buffers a picture needs whole count against this: a progressive
    // picture's coefficients. libjpeg has nowhere else to put them and stops.
    m_info.mem->max_memory_to_use = long(bufferMegabytes) << 20;
    m_progress.progress_monitor = onProgress;
    m_info.progress = &m_progress;
}

JpegReader::~JpegReader()
{
    jpeg_destroy_decompress(&m_info);
}

bool JpegReader::canRead(QByteArrayView bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

void JpegReader::onError(j_common_ptr info)
{
    auto *manager = static_cast<ErrorManager *>(info->err);
    JpegReader *reader = manager->reader;
    if (reader->m_tooManyScans) {
        reader->m_exceededLimits = true;
        reader->m_error = QStringLiteral("the JPEG picture has more than %1 scans").arg(maximumScans);
    } else if (info->err->msg_code == JERR_NO_BACKING_STORE) {
        reader->m_exceededLimits = true;
        reader->m_error = QStringLiteral("the progressive JPEG picture needs more than %1 MB to decode")
                              .arg(reader->m_info.mem->max_memory_to_use >> 20);
    } else {
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        reader->m_error = QString::fromLatin1(message);
    }
    std::longjmp(manager->jump, 1);
}

// Warnings are no reason to give up a picture, except the one that tells it ends early.
void JpegReader::onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        static_cast<ErrorManager *>(info->err)->reader->m_truncated = true;
}

void JpegReader::onProgress(j_common_ptr info)
{
    auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > maximumScans) {
        static_cast<ErrorManager *>(info->err)->reader->m_tooManyScans = true;
        info->err->error_exit(info);
    }
}

bool JpegReader::readHeader()
{
    if (setjmp(m_errorManager.jump))
        return false;
    jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char *>(m_bytes.data()),
                 (unsigned long)m_bytes.size());
    jpeg_read_header(&m_info, TRUE);
    if (convertsToGrey()) {
        m_info.out_color_space = JCS_GRAYSCALE;
        jpeg_calc_output_dimensions(&m_info);
    }
    return true;
}

QSize JpegReader::readSize()
{
    if (m_size.isEmpty() && readHeader())
        m_size = QSize(int(m_info.image_width), int(m_info.image_height));
    return m_size;
}

bool JpegReader::convertsToGrey() const
{
    return m_info.jpeg_color_space == JCS_GRAYSCALE || m_info.jpeg_color_space == JCS_YCbCr
        || m_info.jpeg_color_space == JCS_RGB;
}

bool JpegReader::readRows(uchar *bits, qsizetype bytesPerLine)
{
    if (setjmp(m_errorManager.jump))
        return false;
    jpeg_start_decompress(&m_info);
    while (m_info.output_scanline < m_info.output_height) {
        JSAMPROW row = bits + qsizetype(m_info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&m_info, &row, 1);
    }
    jpeg_finish_decompress(&m_info);
    return true;
}

QImage JpegReader::read()
{
    if (m_size.isEmpty() || !convertsToGrey())
        return {};
    QImage grey(int(m_info.output_width), int(m_info.output_height), QImage::Format_Grayscale8);
    if (grey.isNull()) {
        m_error = QStringLiteral("out of memory");
        return {};
    }
    if (!readRows(grey.bits(), grey.bytesPerLine()))
        return {};
    return grey;
}

} // namespace Tarvik
