#include "readerexpectations.h"
#include "symbolreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>

namespace TestSupport {

namespace {

struct ReaderExpectation
{
    const char *key;
    int sinceVersion;
    QVariant expected;
};

// Rows of one key in ascending order of version.
const ReaderExpectation table[] = {
    // libdmtx 0.7.7's 144 x 144 symbol does not split its codewords into blocks as ISO/IEC
    // 16022 does; 1.4 refuses it, later readers correct it.
    {"reads libdmtx 144x144", QT_VERSION_CHECK(1, 4, 0), false},
    {"reads libdmtx 144x144", QT_VERSION_CHECK(2, 3, 0), true},
    // GS1 content: 1.4 reports DataBar Expanded as text in the parenthesised form, later
    // readers as GS1 content, which the scanner gives as binary data (the element strings
    // without parentheses). From 3.0 on, DataBar too, with its application identifier 01.
    {"DataBar photo", QT_VERSION_CHECK(1, 4, 0), QStringLiteral("04412345678909")},
    {"DataBar photo", QT_VERSION_CHECK(3, 0, 0), QByteArray("0104412345678909")},
    {"DataBar Expanded photo", QT_VERSION_CHECK(1, 4, 0), QStringLiteral("(10)12A")},
    {"DataBar Expanded photo", QT_VERSION_CHECK(2, 3, 0), QByteArray("1012A")},
    // How the reader reports a PDF417 symbol's error correction: 1.4 as the level, later
    // readers as the share of the codewords that correct errors.
    {"PDF417 level reported as the level", QT_VERSION_CHECK(1, 4, 0), true},
    {"PDF417 level reported as the level", QT_VERSION_CHECK(2, 3, 0), false},
    // The pictures of the thorough mode's retries that a plain read finds already: from
    // 2.3 on the reader tries light on dark itself (but for linear symbols) and reads
    // through more noise.
    {"retries: read on the first try", QT_VERSION_CHECK(1, 4, 0), QStringList()},
    {"retries: read on the first try", QT_VERSION_CHECK(2, 3, 0),
     QStringList({QStringLiteral("QR Code, light on dark"), QStringLiteral("QR Code, noise"),
                  QStringLiteral("Data Matrix, light on dark"), QStringLiteral("Data Matrix, noise"),
                  QStringLiteral("Aztec, light on dark"), QStringLiteral("Aztec, noise"),
                  QStringLiteral("QR Code, yellow on blue, RGB888"), QStringLiteral("Aztec, off the middle"),
                  QStringLiteral("Data Matrix, off the middle")})},
    // The most memory a scan of a huge picture takes, in bytes a pixel beside 40 MiB: the
    // 8-bit grey picture and what the reader needs beside it, which grows with the reader
    // (on the pictures of the test, 2.3 took up to 3.4 and 3.1 up to 3.8 bytes a pixel;
    // 2.3 built without NDEBUG keeps a byte a pixel of its thresholds for debugging).
    {"scan memory in bytes a pixel", QT_VERSION_CHECK(1, 4, 0), 2.5},
    {"scan memory in bytes a pixel", QT_VERSION_CHECK(2, 3, 0), 3.5},
    {"scan memory in bytes a pixel", QT_VERSION_CHECK(3, 0, 0), 4.5},
    // Whether a single read, without the thorough mode's retries, finds a QR Code
    // printed light on dark.
    {"single read finds a light-on-dark QR Code", QT_VERSION_CHECK(1, 4, 0), false},
    {"single read finds a light-on-dark QR Code", QT_VERSION_CHECK(2, 3, 0), true},
    // A light QR Code and a light Code 128 on dark: the first search finds the QR Code
    // from 2.3 on, and a search that finds anything is not retried.
    {"light on dark scene: first search", QT_VERSION_CHECK(1, 4, 0), QStringList()},
    {"light on dark scene: first search", QT_VERSION_CHECK(2, 3, 0), QStringList({QStringLiteral("light")})},
    {"light on dark scene: thorough", QT_VERSION_CHECK(1, 4, 0),
     QStringList({QStringLiteral("light"), QStringLiteral("ON DARK")})},
    {"light on dark scene: thorough", QT_VERSION_CHECK(2, 3, 0), QStringList({QStringLiteral("light")})},
};

} // namespace

int readerVersion()
{
    return QT_VERSION_CHECK(ZXING_VERSION_MAJOR, ZXING_VERSION_MINOR, ZXING_VERSION_PATCH);
}

QVariant expectedOfReader(const char *key)
{
    QVariant expected;
    for (const ReaderExpectation &row : table) {
        if (std::strcmp(row.key, key) == 0 && row.sinceVersion <= readerVersion())
            expected = row.expected;
    }
    if (!expected.isValid())
        qFatal("no expectation named \"%s\" for this reader", key);
    return expected;
}

} // namespace TestSupport
