// The command line's own parsers on arbitrary text: sizes, colours and format lists;
// and its input reader on data that arrives in pieces of arbitrary size, as from a
// pipe, with an arbitrary limit.

#include "fuzzinput.h"

#include "commandsupport.h"
#include "optionparsers.h"

#include <Tarvik/Format>

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

namespace {

// A sequential device handing over `data` in pieces whose sizes come from `sizes`.
class PiecemealDevice : public QIODevice
{
public:
    PiecemealDevice(QByteArray data, QByteArray sizes)
        : m_data(std::move(data))
        , m_sizes(std::move(sizes))
    {
        // Unbuffered keeps QIODevice's own read buffer from standing between the caller and the
        // pieces.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 maximum) override
    {
        // A size byte gives 1 to 1 + 255 * 37 = 9436 bytes, and the sizes are used in rotation.
        // The added 1 lets a zero byte still make progress; once the data is used up, the count is
        // 0.
        const qint64 piece = m_sizes.isEmpty() ? 4096 : 1 + uchar(m_sizes[m_pieces++ % m_sizes.size()]) * 37;
        const qint64 count = std::min({maximum, piece, qint64(m_data.size() - m_position)});
        std::copy_n(m_data.constData() + m_position, count, out);
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    QByteArray m_sizes;
    qsizetype m_position = 0;
    qsizetype m_pieces = 0;
};

void checkSize(const QString &text)
{
    const std::optional<QSizeF> size = parseSize(text);
    if (!size)
        return;
    FUZZ_CHECK(size->width() > 0 && size->height() > 0);
    FUZZ_CHECK(qIsFinite(size->width()) && qIsFinite(size->height()));
    // "10x20" has the one separator a size may have; "1x2x3" must have been refused.
    FUZZ_CHECK(text.count(u'x') + text.count(u'X') == 1);
}

void checkColour(const QString &text)
{
    const std::optional<QColor> colour = parseColour(text);
    FUZZ_CHECK(!colour || colour->isValid());
}

void checkFormats(const QString &text)
{
    const QMetaEnum keys = QMetaEnum::fromType<Tarvik::Format::BarcodeFormat>();
    int all = 0;
    for (int i = 0; i < keys.keyCount(); ++i)
        all |= keys.value(i);
    QString unknown;
    const std::optional<int> formats = parseKeyList(keys, text, &unknown);
    if (formats) {
        // Accepted text may only set bits that belong to some key of the enum.
        FUZZ_CHECK((*formats & ~all) == 0);
        return;
    }
    // The name reported as unknown must be a whole item of the list without its outer spaces: for
    // "foo , bar" it can be "foo" but not "foo ".
    const QStringList items = text.split(u',');
    FUZZ_CHECK(std::any_of(items.cbegin(), items.cend(),
                           [&](const QString &item) { return item.trimmed() == unknown; }));
}

void checkInput(FuzzInput &input)
{
    const qsizetype limit = input.uint16();
    // One byte value repeated, so all pieces of a run are equally long: the value 10 gives 371
    // bytes. An empty array selects 4096.
    const QByteArray sizes(input.below(8), char(input.byte()));
    const QByteArray data = input.rest();
    PiecemealDevice device(data, sizes);
    const std::optional<QByteArray> read = readAtMost(device, limit);
    // The limit is inclusive: with a limit of 5, five bytes are returned and six give no result.
    FUZZ_CHECK(read.has_value() == (data.size() <= limit));
    FUZZ_CHECK(!read || *read == data);

    const std::optional<QString> text = textFromInput(data);
    // Stateless makes a character cut off at the end of the data an error instead of a remainder
    // kept for a next call. The decoding happens on conversion to QString, so hasError() is
    // meaningful only after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(data);
    FUZZ_CHECK(text.has_value() == !decoder.hasError());
    if (text) {
        // Just one final line break is dropped: "a\r\n" becomes "a", while "a\n\n" keeps its first
        // one.
        const qsizetype lineBreak = decoded.endsWith(u"\r\n") ? 2 : decoded.endsWith(u'\n') ? 1 : 0;
        FUZZ_CHECK(*text == decoded.chopped(lineBreak));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const int parser = input.byte() % 4;
    // The input reader needs the raw bytes, so it branches off before the rest is consumed as
    // text.
    if (parser == 3) {
        checkInput(input);
        return 0;
    }
    // Arguments reach the commands as UTF-8 decoded by Qt.
    const QString text = QString::fromUtf8(input.rest());
    switch (parser) {
    case 0:
        checkSize(text);
        break;
    case 1:
        checkColour(text);
        break;
    default:
        checkFormats(text);
        break;
    }
    return 0;
}
