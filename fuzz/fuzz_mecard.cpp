// MeCard::parse on arbitrary UTF-16 text, and every accessor on what it returns.

#include "fuzzinput.h"

#include <Tarvik/MeCard>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    // Declared outside the block so that it outlives the text: every check after the block reads
    // the card once that string is destroyed.
    std::optional<Tarvik::MeCard> card;
    {
        // The card must stay usable after the parsed text is gone.
        const QString text = input.restAsUtf16();
        card = Tarvik::MeCard::parse(text);
        if (!card)
            return 0;
        FUZZ_CHECK(!card->header().isEmpty());
        FUZZ_CHECK(text.startsWith(card->header() + u':'));
    }
    const QVariantMap map = card->toVariantMap();
    FUZZ_CHECK(!map.isEmpty());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QStringList values = card->values(it.key());
        FUZZ_CHECK(!values.isEmpty());
        // A key with one value maps to a plain string, which value() returns too; with two or more
        // the map holds a string list and value() must be null rather than pick one.
        if (values.size() == 1) {
            FUZZ_CHECK(it.value().toString() == values.first());
            FUZZ_CHECK(card->value(it.key()) == values.first());
        } else {
            FUZZ_CHECK(it.value().toStringList() == values);
            FUZZ_CHECK(card->value(it.key()).isNull());
        }
    }
    FUZZ_CHECK(card->headerView() == card->header());
    // The map was taken before the move, so it still serves for comparison; card must not be read
    // from here on.
    Tarvik::MeCard moved = std::move(*card);
    FUZZ_CHECK(moved.toVariantMap() == map);
    return 0;
}
