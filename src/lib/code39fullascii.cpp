/*
 * Rewrites ASCII bytes as Code 39 characters through a table built at compile time and indexed by
 * byte value; encodeCode39 then writes the result like any other Code 39 payload.
 */
#include "code39fullascii_p.h"

#include <array>

namespace Tarvik {

namespace {

// The pair (or single character, second 0) that stands for each ASCII character.
struct FullAsciiPair
{
    char first;
    char second;
};

constexpr std::array<FullAsciiPair, 128> makeFullAscii()
{
    std::array<FullAsciiPair, 128> table {};
    table[0] = {'%', 'U'};
    for (int c = 1; c <= 26; ++c)
        table[c] = {'$', char('A' + c - 1)};
    for (int c = 27; c <= 31; ++c)
        table[c] = {'%', char('A' + c - 27)};
    // ! " # $ % & ' ( ) * + , and / as /A to /O; - and . are Code 39's own.
    for (int c = '!'; c <= '/'; ++c)
        table[c] = {'/', char('A' + c - '!')};
    // Must follow the loop above, which has already given - and . the pairs /M and /N.
    for (const char own : {' ', '-', '.'})
        table[uchar(own)] = {own, 0};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = {char(c), 0};
    table[':'] = {'/', 'Z'};
    for (int c = ';'; c <= '?'; ++c)
        table[c] = {'%', char('F' + c - ';')};
    table['@'] = {'%', 'V'};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = {char(c), 0};
    for (int c = '['; c <= '_'; ++c)
        table[c] = {'%', char('K' + c - '[')};
    table['`'] = {'%', 'W'};
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = {'+', char('A' + c - 'a')};
    // DEL ends this run: 127 - '{' is 4, so it becomes %T.
    for (int c = '{'; c <= 127; ++c)
        table[c] = {'%', char('P' + c - '{')};
    return table;
}

constexpr std::array<FullAsciiPair, 128> fullAscii = makeFullAscii();

} // namespace

std::optional<QByteArray> code39FullAscii(const QByteArray &bytes, qsizetype *beyond)
{
    QByteArray characters;
    characters.reserve(2 * bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that a byte from 128 up fails the range check instead of giving a negative
        // index.
        const uchar byte = uchar(bytes[i]);
        if (byte >= fullAscii.size()) {
            *beyond = i;
            return std::nullopt;
        }
        characters += fullAscii[byte].first;
        // A 0 here can't be data: even the NUL byte is written as %U.
        if (fullAscii[byte].second)
            characters += fullAscii[byte].second;
    }
    return characters;
}

} // namespace Tarvik
