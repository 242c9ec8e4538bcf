// Content::parse on arbitrary text. Whatever it reads without problems, make() writes
// back into a payload that parse() reads into the same kind and the same fields.

#include "fuzzinput.h"

#include <Tarvik/Content>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    // UTF-8 rather than UTF-16, so that the fuzzer finds the ASCII prefixes of the kinds.
    const QString text = QString::fromUtf8(input.rest());
    const Tarvik::Content content = Tarvik::Content::parse(text);
    FUZZ_CHECK(content.text() == text);
    FUZZ_CHECK(Tarvik::Content::kindFromName(content.kindName()) == content.kind());
    FUZZ_CHECK(!content.fields().isEmpty());
    if (!content.isValid())
        return 0;
    QString reason;
    const std::optional<QString> payload = Tarvik::Content::make(content.kind(), content.fields(), &reason);
    if (!payload)
        std::fprintf(stderr, "refused: %s\n", qPrintable(reason));
    FUZZ_CHECK(payload.has_value());
    const Tarvik::Content again = Tarvik::Content::parse(*payload);
    FUZZ_CHECK(again.kind() == content.kind());
    FUZZ_CHECK(again.fields() == content.fields());
    FUZZ_CHECK(again.isValid());
    return 0;
}
