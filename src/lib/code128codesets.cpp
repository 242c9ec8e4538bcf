#include "code128codesets_p.h"

#include "gs1elementstring_p.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Tarvik {

namespace {

using CodeSet = Code128Barcode::CodeSet;
using Selection = Code128Barcode::Selection;

// Code sets A, B and C as indices 0 to 2.
constexpr int setCount = 3;
constexpr CodeSet codeSets[setCount] = {CodeSet::A, CodeSet::B, CodeSet::C};
constexpr qsizetype unreachable = std::numeric_limits<qsizetype>::max() / 4;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool holds(int set, char c)
{
    return set == 0 ? uchar(c) < 96 : uchar(c) >= 32;
}

Code128Barcode::Operation switchTo(int set, bool start)
{
    static constexpr Code128Barcode::Operation codes[setCount]
        = {Code128Barcode::CodeA, Code128Barcode::CodeB, Code128Barcode::CodeC};
    static constexpr Code128Barcode::Operation starts[setCount]
        = {Code128Barcode::StartA, Code128Barcode::StartB, Code128Barcode::StartC};
    return start ? starts[set] : codes[set];
}

enum class Move : quint8 { Write, Shift, Switch };

struct Step
{
    qsizetype symbols = unreachable;
    Move move = Move::Write;
    int target = 0; // the set switched to
};

using Symbols = std::array<qsizetype, setCount>;

bool isSeparator(QByteArrayView payload, qsizetype i, bool gs1)
{
    return gs1 && payload[i] == Gs1ElementString::groupSeparator;
}

// The fewest symbols from position i on, by the code set in force there, and the move
// that achieves them, given the fewest from i + 1 and i + 2 on.
std::array<Step, setCount> stepsAt(QByteArrayView payload, qsizetype i, bool gs1, const Symbols &fromNext,
                                   const Symbols &fromAfterNext)
{
    const char c = payload[i];
    // Without a switch first: the character written in the set, or shifted into it.
    std::array<Step, setCount> direct;
    for (int set = 0; set < setCount; ++set) {
        Step &step = direct[set];
        step.target = set;
        if (isSeparator(payload, i, gs1))
            step.symbols = 1 + fromNext[set];
        else if (set == 2)
            step.symbols = i + 1 < payload.size() && isDigit(c) && isDigit(payload[i + 1])
                ? 1 + fromAfterNext[set]
                : unreachable;
        else if (holds(set, c))
            step.symbols = 1 + fromNext[set];
        else
            step = {2 + fromNext[set], Move::Shift, set};
    }
    std::array<Step, setCount> steps = direct;
    for (int set = 0; set < setCount; ++set) {
        for (int target = 0; target < setCount; ++target) {
            // A shift right after a switch never saves a symbol.
            const Step &after = direct[target];
            if (target != set && after.move == Move::Write && 1 + after.symbols < steps[set].symbols)
                steps[set] = {1 + after.symbols, Move::Switch, target};
        }
    }
    return steps;
}

Symbols symbolsOf(const std::array<Step, setCount> &steps)
{
    return {steps[0].symbols, steps[1].symbols, steps[2].symbols};
}

// The steps from every position, for the plan's way through the payload.
std::vector<std::array<Step, setCount>> stepTable(QByteArrayView payload, bool gs1)
{
    std::vector<std::array<Step, setCount>> table(payload.size() + 2);
    for (std::array<Step, setCount> *end : {&table[payload.size()], &table[payload.size() + 1]}) {
        for (Step &step : *end)
            step.symbols = 0;
    }
    for (qsizetype i = payload.size(); i-- > 0;)
        table[i] = stepsAt(payload, i, gs1, symbolsOf(table[i + 1]), symbolsOf(table[i + 2]));
    return table;
}

// The symbols that the look-ahead rules write, as Code128Barcode walks them.
qsizetype symbolsOfRules(const Code128Barcode::LookAhead &lookAhead, bool gs1)
{
    const QByteArrayView payload = lookAhead.payload();
    CodeSet current = Code128Barcode::selectCodeSet(lookAhead, 0, CodeSet::Start).codeSet;
    qsizetype symbols = gs1 ? 3 : 2; // start, FNC1 in GS1 data, check
    for (qsizetype position = 0; position < payload.size();) {
        if (isSeparator(payload, position, gs1)) {
            ++symbols;
            ++position;
            continue;
        }
        const Selection selection = Code128Barcode::selectCodeSet(lookAhead, position, current);
        symbols += selection.operation == Code128Barcode::NoOperation ? 1 : 2;
        if (selection.operation != Code128Barcode::Shift)
            current = selection.codeSet;
        position += current == CodeSet::C ? 2 : 1;
    }
    return symbols;
}

} // namespace

std::optional<Code128CodeSetPlan>
Code128CodeSetPlan::fewerThanRules(const Code128Barcode::LookAhead &lookAhead, bool gs1)
{
    const QByteArrayView payload = lookAhead.payload();
    const qsizetype ruleSymbols = symbolsOfRules(lookAhead, gs1);
    const std::vector<std::array<Step, setCount>> steps = stepTable(payload, gs1);
    int set = 0;
    for (int candidate = 1; candidate < setCount; ++candidate) {
        if (steps[0][candidate].symbols < steps[0][set].symbols)
            set = candidate;
    }
    // The start symbol, FNC1 after it in GS1 data, and the check symbol.
    if (1 + (gs1 ? 1 : 0) + steps[0][set].symbols + 1 >= ruleSymbols)
        return std::nullopt;
    Code128CodeSetPlan plan;
    plan.m_start = {switchTo(set, true), codeSets[set]};
    plan.m_selections.resize(payload.size(), {Code128Barcode::NoOperation, codeSets[set]});
    for (qsizetype position = 0; position < payload.size();) {
        if (isSeparator(payload, position, gs1)) {
            ++position;
            continue;
        }
        const Step &step = steps[position][set];
        switch (step.move) {
        case Move::Write:
            plan.m_selections[position] = {Code128Barcode::NoOperation, codeSets[set]};
            break;
        case Move::Shift:
            plan.m_selections[position] = {Code128Barcode::Shift, codeSets[1 - set]};
            position += 1;
            continue;
        case Move::Switch:
            set = step.target;
            plan.m_selections[position] = {switchTo(set, false), codeSets[set]};
            break;
        }
        position += set == 2 ? 2 : 1;
    }
    return plan;
}

} // namespace Tarvik
