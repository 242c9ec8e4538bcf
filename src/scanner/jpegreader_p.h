#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace Tarvik {

// Reads a JPEG file from memory straight into 8-bit grey, row by row: libjpeg hands
// over the luma it decodes anyway, and skips the colour planes. A progressive picture
// still needs its coefficients whole; they may take at most `bufferMegabytes`.
class JpegReader
{
public:
    JpegReader(QByteArrayView bytes, int bufferMegabytes);
    ~JpegReader();
    JpegReader(const JpegReader &) = delete;
    JpegReader &operator=(const JpegReader &) = delete;

    static bool canRead(QByteArrayView bytes);

    // The size from the header; invalid when the header cannot be read.
    QSize readSize();
    // Whether libjpeg turns this picture's colour space into grey (grey, YCbCr and RGB
    // pictures; not CMYK), after readSize().
    bool convertsToGrey() const;
    // The grey picture, after readSize(); null on an error. A file that ends early
    // still gives a picture, with the missing rows grey, and truncated() set.
    QImage read();
    bool truncated() const { return m_truncated; }
    // Whether read() gave up on a picture that needs more than this reader allows, not
    // on damaged data.
    bool exceededLimits() const { return m_exceededLimits; }
    QString errorString() const { return m_error; }

private:
    struct ErrorManager : jpeg_error_mgr
    {
        std::jmp_buf jump;
        JpegReader *reader;
    };
    static void onError(j_common_ptr info);
    static void onMessage(j_common_ptr info, int level);
    static void onProgress(j_common_ptr info);
    bool readHeader();
    bool readRows(uchar *bits, qsizetype bytesPerLine);

    QByteArrayView m_bytes;
    jpeg_decompress_struct m_info {};
    ErrorManager m_errorManager {};
    jpeg_progress_mgr m_progress {};
    QSize m_size;
    bool m_truncated = false;
    bool m_tooManyScans = false;
    bool m_exceededLimits = false;
    QString m_error;
};

} // namespace Tarvik
