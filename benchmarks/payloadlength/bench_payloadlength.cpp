// Time per payload byte from 1 KiB to 1 MiB, the most the command line reads, for
// every encoder that takes payloads that long and for the MeCard parser. The time per
// byte stays flat while the work is linear in the payload; a look-ahead that counts a
// run again at every symbol shows as a time per byte growing with the length. Typed
// content is read from texts that repeat what a kind repeats: vCard lines, mailto
// addressees, nested iCalendar components.
// Aztec refuses payloads beyond a few kilobytes, after encoding them: its rows start
// at 4 KiB and time that encoding.
#include "payloads.h"

#include <Tarvik/Barcode>
#include <Tarvik/Content>
#include <Tarvik/MeCard>

#include <benchmark/benchmark.h>

#include <QLoggingCategory>
#include <QString>

#include <malloc.h>

namespace {

constexpr int sizes[] = {1 << 10, 1 << 12, 1 << 14, 1 << 18, 1 << 20};

QByteArray repeated(QByteArrayView unit, int size)
{
    QByteArray bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size)
        bytes += unit;
    bytes.truncate(size);
    return bytes;
}

// A record whose keys arrive in descending order, the worst order for a parser that
// keeps its fields sorted as it reads them.
QByteArray meCardRecord(int size)
{
    QByteArray record("MECARD:");
    for (int field = 999999; record.size() < size - 1; --field)
        record += "K" + QByteArray::number(field) + ":value " + QByteArray::number(field) + ';';
    record.truncate(size - 1);
    return record + ';';
}

void encode(benchmark::State &state, Tarvik::BarcodeType type, const QByteArray &payload)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
    for (auto _ : state) {
        barcode->setData(payload); // empties the cached symbol
        benchmark::DoNotOptimize(barcode->minimumSize());
    }
    state.SetBytesProcessed(state.iterations() * payload.size());
}

void parseMeCard(benchmark::State &state, const QByteArray &record)
{
    const QString text = QString::fromLatin1(record);
    for (auto _ : state)
        benchmark::DoNotOptimize(Tarvik::MeCard::parse(text));
    state.SetBytesProcessed(state.iterations() * record.size());
}

void parseContent(benchmark::State &state, const QByteArray &payload)
{
    const QString text = QString::fromUtf8(payload);
    for (auto _ : state)
        benchmark::DoNotOptimize(Tarvik::Content::parse(text));
    state.SetBytesProcessed(state.iterations() * payload.size());
}

struct ContentCase
{
    const char *name;
    QByteArrayView head;
    QByteArrayView unit; // repeated after the head up to the size
};

const ContentCase contentCases[] = {
    {"Content/vcard", "BEGIN:VCARD\r\nVERSION:3.0\r\n",
     "TEL;TYPE=cell:+1 555 0100\r\nNOTE:a\\, b\r\n folded\r\n"},
    {"Content/vcard-quoted-printable",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:", "M=C3=BCller =\r\n"},
    {"Content/mailto", "mailto:a@b.c?", "to=x%40y.z&cc=u@v.w&"},
    {"Content/wifi", "WIFI:T:WPA;S:Home;", "X:\\;\\,;"},
    {"Content/event", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20270115T090000Z\n",
     "BEGIN:VALARM\nDESCRIPTION:x\nEND:VALARM\n"},
    {"Content/url", "https://velora.org/", "tarvik/"},
};

struct EncoderCase
{
    const char *name;
    Tarvik::BarcodeType type;
    QByteArray (*payload)(int size);
    int smallest = sizes[0];
};

const EncoderCase encoderCases[] = {
    {"Code128/digits", Tarvik::Code128, [](int size) { return repeated("0123456789", size); }},
    {"Code128/digit-runs", Tarvik::Code128, [](int size) { return repeated("123456X", size); }},
    {"Code128/controls", Tarvik::Code128, [](int size) { return repeated("abc\001d\n", size); }},
    {"Code128/text", Tarvik::Code128,
     [](int size) { return BenchmarkSupport::payload(BenchmarkSupport::Alphabet::Text, size); }},
    {"Code93/text", Tarvik::Code93,
     [](int size) { return BenchmarkSupport::payload(BenchmarkSupport::Alphabet::Text, size); }},
    {"Code39/text", Tarvik::Code39,
     [](int size) { return BenchmarkSupport::payload(BenchmarkSupport::Alphabet::Code39, size); }},
    {"Aztec/text", Tarvik::Aztec,
     [](int size) { return BenchmarkSupport::payload(BenchmarkSupport::Alphabet::Text, size); }, 1 << 12},
    // Spaces, full stops, commas and returns, which several code sets hold.
    {"Aztec/specials", Tarvik::Aztec, [](int size) { return repeated("a.\r,b ,.\r\r  x", size); }, 1 << 12},
};

const int registered = [] {
    for (const EncoderCase &c : encoderCases) {
        for (const int size : sizes) {
            if (size < c.smallest)
                continue;
            const QByteArray payload = c.payload(size);
            benchmark::RegisterBenchmark(
                ("length/" + QByteArray(c.name) + '/' + QByteArray::number(size)).constData(),
                [type = c.type, payload](benchmark::State &state) { encode(state, type, payload); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    for (const ContentCase &c : contentCases) {
        for (const int size : sizes) {
            QByteArray payload = c.head.toByteArray() + repeated(c.unit, size - int(c.head.size()));
            benchmark::RegisterBenchmark(
                ("length/" + QByteArray(c.name) + '/' + QByteArray::number(size)).constData(),
                [payload](benchmark::State &state) { parseContent(state, payload); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    for (const int size : sizes) {
        const QByteArray record = meCardRecord(size);
        benchmark::RegisterBenchmark(
            ("length/MeCard/descending-keys/" + QByteArray::number(size)).constData(),
            [record](benchmark::State &state) { parseMeCard(state, record); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    // glibc maps every block above 32 MiB afresh, and the kernel clears its pages on
    // first touch: the 64 MiB image of a 1 MiB Code 39 payload would spend most of its
    // time there. Kept on the heap, the images of every size cost alike.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Aztec's refusal of every long payload would be logged each time.
    QLoggingCategory::setFilterRules(QStringLiteral("vx.tarvik.warning=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
