// GS1 element strings from arbitrary text and from arbitrary symbol data: whatever
// reads as valid writes back to the same elements, both ways.

#include "fuzzinput.h"

#include "gs1elementstring_p.h"

using Tarvik::Gs1ElementString;

namespace {

bool holdsParenthesis(const Gs1ElementString &elements)
{
    for (const Tarvik::Gs1Element &element : elements.elements()) {
        if (element.data.contains('(') || element.data.contains(')'))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    if (input.byte() & 1) {
        // Symbol data as a reader returns it.
        const QByteArray bytes = input.rest();
        const Gs1ElementString read = Gs1ElementString::fromEncodedData(bytes);
        FUZZ_CHECK(!read.isValid() || read.isComplete());
        if (read.isValid()) {
            // The separators a symbol needs; a reader may have passed on more.
            const Gs1ElementString again = Gs1ElementString::fromEncodedData(read.encodedData());
            FUZZ_CHECK(again.isValid());
            FUZZ_CHECK(again.elements() == read.elements());
        }
        return 0;
    }

    const Gs1ElementString parsed = Gs1ElementString::fromParenthesised(input.restAsUtf16());
    FUZZ_CHECK(parsed.isValid() == parsed.isComplete());
    FUZZ_CHECK(parsed.isValid() || !parsed.errorString().isEmpty());
    if (!parsed.isValid())
        return 0;
    FUZZ_CHECK(!parsed.elements().isEmpty());
    const Gs1ElementString read = Gs1ElementString::fromEncodedData(parsed.encodedData());
    FUZZ_CHECK(read.isValid());
    FUZZ_CHECK(read.elements() == parsed.elements());
    // The printed form leaves parentheses in data unescaped, so only data without
    // them reads back from it.
    if (!holdsParenthesis(parsed)) {
        const Gs1ElementString reparsed = Gs1ElementString::fromParenthesised(parsed.toParenthesised());
        FUZZ_CHECK(reparsed.elements() == parsed.elements());
    }
    return 0;
}
