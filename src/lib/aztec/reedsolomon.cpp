#include "reedsolomon_p.h"

#include <bit>
#include <map>
#include <mutex>

namespace Tarvik {

namespace {

using Element = ReedSolomon::Element;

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
    for (Element &coefficient : g)
        coefficient = log[coefficient];
    return g;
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
}

ReedSolomon::~ReedSolomon() = default;

BitVector ReedSolomon::encode(const BitVector &data) const
{
    const int n = m_checkWords;
    const Element *exp = m_field->exp.data();
    const Element *log = m_field->log.data();
    const Element *gl = m_generatorLog->data();

    // The remainder register, r[k] the coefficient of x^k. Two data words go in per
    // pass: with f1 and f2 their feedback words, r[k] becomes
    // r[k - 2] + f1 g[k - 1] + f2 g[k], which reads and writes the register once.
    std::vector<Element> remainder(n + 2, 0);
    Element *r = remainder.data() + 2; // r[-1] and r[-2] stay zero
    const int words = data.size() / m_wordSize;
    int i = 0;
    for (; i + 1 < words; i += 2) {
        const int first = int(data.valueAtMSB(i * m_wordSize, m_wordSize)) ^ r[n - 1];
        const Element *power1 = exp + log[first];
        const int second
            = int(data.valueAtMSB((i + 1) * m_wordSize, m_wordSize)) ^ r[n - 2] ^ power1[gl[n - 1]];
        const Element *power2 = exp + log[second];
        for (int k = n - 1; k >= 1; --k)
            r[k] = r[k - 2] ^ power1[gl[k - 1]] ^ power2[gl[k]];
        r[0] = power2[gl[0]];
    }
    if (i < words) {
        const int feedback = int(data.valueAtMSB(i * m_wordSize, m_wordSize)) ^ r[n - 1];
        const Element *power = exp + log[feedback];
        for (int k = n - 1; k >= 1; --k)
            r[k] = r[k - 1] ^ power[gl[k]];
        r[0] = power[gl[0]];
    }

    BitVector check;
    check.reserve(n * m_wordSize);
    for (int k = n - 1; k >= 0; --k)
        check.appendMSB(r[k], m_wordSize);
    return check;
}

} // namespace Tarvik
