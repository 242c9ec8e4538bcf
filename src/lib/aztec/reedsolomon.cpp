#include "reedsolomon_p.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <mutex>

namespace Tarvik {

namespace {

using Element = ReedSolomon::Element;

// Data words per pass of the encoder, and the zero coefficients it reads below x^0.
constexpr int wordsPerPass = 4;
constexpr int generatorPadding = wordsPerPass - 1;

// A stand-in logarithm for the element 0: it and any sum with it index the zeros at
// the end of the exp table, so products need no test for a zero factor.
int zeroLog(int order)
{
    return 2 * order;
}

ReedSolomon::Field buildField(int polynomial)
{
    ReedSolomon::Field field;
    field.order = (1 << (std::bit_width(unsigned(polynomial)) - 1)) - 1;
    field.log.assign(field.order + 1, 0);
    field.exp.assign(2 * zeroLog(field.order) + 1, 0);
    int x = 1;
    for (int j = 0; j < field.order; ++j) {
        field.exp[j] = field.exp[j + field.order] = Element(x);
        field.log[x] = Element(j);
        x <<= 1;
        if (x > field.order)
            x ^= polynomial;
    }
    field.log[0] = Element(zeroLog(field.order));
    return field;
}

// g(x) = (x - alpha^1)(x - alpha^2)...(x - alpha^n), multiplied out in place;
// multiplying by alpha^i adds i to the logarithm.
std::vector<Element> buildGeneratorLog(const ReedSolomon::Field &field, int checkWords)
{
    std::vector<Element> g(checkWords + 1, 0);
    const Element *exp = field.exp.data();
    const Element *log = field.log.data();
    g[0] = 1;
    for (int i = 1; i <= checkWords; ++i) {
        const int rootLog = i % field.order;
        g[i] = 1;
        for (int k = i - 1; k >= 1; --k)
            g[k] = exp[log[g[k]] + rootLog] ^ g[k - 1];
        g[0] = exp[log[g[0]] + rootLog];
    }
    // Logarithms, after generatorPadding stand-ins for the coefficients of x^-1, x^-2, ...,
    // which are zero: the encoder's passes then need no special case at the low end.
    std::vector<Element> logs(generatorPadding, Element(zeroLog(field.order)));
    for (const Element coefficient : g)
        logs.push_back(log[coefficient]);
    return logs;
}

// Fields and generators depend on their parameters alone, and building them costs a
// tenth of a small symbol's time; barcodes on several threads share them. The
// generators are few per field in practice; the cache is emptied should it grow.
struct Tables
{
    std::mutex mutex;
    std::map<int, std::unique_ptr<const ReedSolomon::Field>> fields;
    std::map<std::pair<int, int>, std::shared_ptr<const std::vector<Element>>> generators;
};

Tables &tables()
{
    static Tables instance;
    return instance;
}

constexpr std::size_t maximumCachedGenerators = 256;

} // namespace

ReedSolomon::ReedSolomon(int polynomial, int checkWordCount)
    : m_checkWords(checkWordCount)
    , m_wordSize(std::bit_width(unsigned(polynomial)) - 1)
{
    // Each symbol needs two coders, the mode message's and the data's: the last few
    // that a thread used are found without taking the lock.
    struct Recent
    {
        int polynomial = 0;
        int checkWords = 0;
        const Field *field = nullptr;
        std::shared_ptr<const std::vector<Element>> generatorLog;
    };
    thread_local std::array<Recent, 4> recent;
    thread_local std::size_t next = 0;
    for (const Recent &entry : recent) {
        if (entry.polynomial == polynomial && entry.checkWords == checkWordCount) {
            m_field = entry.field;
            m_generatorLog = entry.generatorLog;
            return;
        }
    }

    Tables &cache = tables();
    const std::lock_guard lock(cache.mutex);
    std::unique_ptr<const Field> &field = cache.fields[polynomial];
    if (!field)
        field = std::make_unique<const Field>(buildField(polynomial));
    m_field = field.get();

    const std::pair key(polynomial, checkWordCount);
    auto generator = cache.generators.find(key);
    if (generator == cache.generators.end()) {
        if (cache.generators.size() >= maximumCachedGenerators)
            cache.generators.clear();
        generator = cache.generators
                        .emplace(key,
                                 std::make_shared<const std::vector<Element>>(
                                     buildGeneratorLog(*m_field, checkWordCount)))
                        .first;
    }
    m_generatorLog = generator->second;
    recent[next] = {polynomial, checkWordCount, m_field, m_generatorLog};
    next = (next + 1) % recent.size();
}

ReedSolomon::~ReedSolomon() = default;

BitVector ReedSolomon::encode(const BitVector &data) const
{
    const int n = m_checkWords;
    const int m = m_wordSize;
    const Element *exp = m_field->exp.data();
    const Element *log = m_field->log.data();
    const Element *const gl = m_generatorLog->data() + generatorPadding; // gl[-3] ... gl[-1] stand for 0

    // The remainder register, r[k] the coefficient of x^k. Four data words go in per
    // pass: with f1 ... f4 their feedback words, r[k] becomes
    // r[k - 4] + f1 g[k - 3] + f2 g[k - 2] + f3 g[k - 1] + f4 g[k], which reads and
    // writes the register once for all four; the table lookups are the cost.
    QVarLengthArray<Element, 256> remainder(n + wordsPerPass); // on the stack for small symbols
    std::fill(remainder.begin(), remainder.end(), Element(0));
    Element *const r = remainder.data() + wordsPerPass; // r[-4] ... r[-1] stay zero
    const auto times = [exp, log](int word) { return exp + log[word]; };
    const int words = data.size() / m;
    int i = 0;
    for (; i + wordsPerPass <= words; i += wordsPerPass) {
        const Element *p1 = times(int(data.valueAtMSB(i * m, m)) ^ r[n - 1]);
        const Element *p2 = times(int(data.valueAtMSB((i + 1) * m, m)) ^ r[n - 2] ^ p1[gl[n - 1]]);
        const Element *p3
            = times(int(data.valueAtMSB((i + 2) * m, m)) ^ r[n - 3] ^ p1[gl[n - 2]] ^ p2[gl[n - 1]]);
        const Element *p4 = times(int(data.valueAtMSB((i + 3) * m, m)) ^ r[n - 4] ^ p1[gl[n - 3]]
                                  ^ p2[gl[n - 2]] ^ p3[gl[n - 1]]);
        // Each coefficient's logarithm is read once and handed down to the next k.
        Element g1 = gl[n - 3], g2 = gl[n - 2], g3 = gl[n - 1];
        for (int k = n - 1; k >= 0; --k) {
            const Element g0 = gl[k - 3];
            r[k] = r[k - 4] ^ p1[g0] ^ p2[g1] ^ p3[g2] ^ p4[g3];
            g3 = g2;
            g2 = g1;
            g1 = g0;
        }
    }
    for (; i < words; ++i) {
        const Element *p = times(int(data.valueAtMSB(i * m, m)) ^ r[n - 1]);
        for (int k = n - 1; k >= 0; --k)
            r[k] = r[k - 1] ^ p[gl[k]];
    }

    BitVector check;
    check.reserve(n * m);
    for (int k = n - 1; k >= 0; --k)
        check.appendMSB(r[k], m);
    return check;
}

} // namespace Tarvik
