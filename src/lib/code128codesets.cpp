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

// The fewest symbols for the payload from each position on, by the code set in force
// there, with the move that achieves them.
class Costs
{
public:
    enum class Move : quint8 { Write, Shift, Switch };
    struct Step
    {
        qsizetype symbols = unreachable;
        Move move = Move::Write;
        int target = 0; // the set switched to
    };

    Costs(QByteArrayView payload, bool gs1)
        : m_payload(payload)
        , m_gs1(gs1)
        , m_steps(payload.size() + 1)
    {
        for (Step &step : m_steps.back())
            step.symbols = 0;
        for (qsizetype i = payload.size(); i-- > 0;)
            fill(i);
    }

    const Step &step(qsizetype position, int set) const { return m_steps[position][set]; }
    bool isSeparator(qsizetype position) const
    {
        return m_gs1 && m_payload[position] == Gs1ElementString::groupSeparator;
    }
    // The payload's bytes that one data symbol writes in `set`.
    static qsizetype width(int set) { return set == 2 ? 2 : 1; }

private:
    // Without a switch first: a character written in the set, or shifted into it.
    qsizetype direct(qsizetype i, int set, Move *move) const
    {
        const char c = m_payload[i];
        *move = Move::Write;
        if (isSeparator(i))
            return 1 + m_steps[i + 1][set].symbols;
        if (set == 2) {
            const bool pair = i + 1 < m_payload.size() && isDigit(c) && isDigit(m_payload[i + 1]);
            return pair ? 1 + m_steps[i + 2][set].symbols : unreachable;
        }
        if (holds(set, c))
            return 1 + m_steps[i + 1][set].symbols;
        *move = Move::Shift;
        return 2 + m_steps[i + 1][set].symbols;
    }

    void fill(qsizetype i)
    {
        std::array<Step, setCount> direct;
        for (int set = 0; set < setCount; ++set) {
            direct[set].symbols = this->direct(i, set, &direct[set].move);
            direct[set].target = set;
        }
        std::array<Step, setCount> &steps = m_steps[i];
        steps = direct;
        for (int set = 0; set < setCount; ++set) {
            for (int target = 0; target < setCount; ++target) {
                // A shift right after a switch never saves a symbol.
                const Step &after = direct[target];
                if (target != set && after.move == Move::Write && 1 + after.symbols < steps[set].symbols)
                    steps[set] = {1 + after.symbols, Move::Switch, target};
            }
        }
    }

    QByteArrayView m_payload;
    bool m_gs1;
    std::vector<std::array<Step, setCount>> m_steps;
};

} // namespace

std::optional<Code128CodeSetPlan> Code128CodeSetPlan::shorterThan(QByteArrayView payload, bool gs1,
                                                                  qsizetype ruleSymbols)
{
    const Costs costs(payload, gs1);
    int set = 0;
    for (int candidate = 1; candidate < setCount; ++candidate) {
        if (costs.step(0, candidate).symbols < costs.step(0, set).symbols)
            set = candidate;
    }
    // The start symbol, FNC1 after it in GS1 data, and the check symbol.
    const qsizetype symbols = 1 + (gs1 ? 1 : 0) + costs.step(0, set).symbols + 1;
    if (symbols >= ruleSymbols)
        return std::nullopt;

    Code128CodeSetPlan plan;
    plan.m_start = {switchTo(set, true), codeSets[set]};
    plan.m_selections.resize(payload.size(), {Code128Barcode::NoOperation, codeSets[set]});
    for (qsizetype position = 0; position < payload.size();) {
        if (costs.isSeparator(position)) {
            ++position;
            continue;
        }
        const Costs::Step &step = costs.step(position, set);
        switch (step.move) {
        case Costs::Move::Write:
            plan.m_selections[position] = {Code128Barcode::NoOperation, codeSets[set]};
            break;
        case Costs::Move::Shift:
            plan.m_selections[position] = {Code128Barcode::Shift, codeSets[1 - set]};
            position += 1;
            continue;
        case Costs::Move::Switch:
            set = step.target;
            plan.m_selections[position] = {switchTo(set, false), codeSets[set]};
            break;
        }
        position += Costs::width(set);
    }
    return plan;
}

} // namespace Tarvik
