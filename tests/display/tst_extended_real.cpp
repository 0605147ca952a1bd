// The cell corners' 64-bit-mantissa arithmetic, done in integers, against the 80-bit extended format of the x87
// unit that the corners were first computed in. On x86, seeded random cases of every sort that decides a pixel
// (cell-sized terms, sums a few last places off a whole number, ties of the sum and of its nearest double, every
// distance between the two terms' exponents, bits that fall below the sum, negative and huge values, and any finite
// double), each compared bit for bit: every term, the sum either way round, its truncation and its nearest double.
// On every processor, values worked out by hand.

#include "display/ExtendedReal.h"

#include "SeededRandom.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

#if defined(__x86_64__) || defined(__i386__)
#  define BREVOLO_X87_ORACLE 1
static_assert(std::numeric_limits<long double>::digits == 64, "the oracle is the 80-bit extended format");
#else
#  define BREVOLO_X87_ORACLE 0
#endif

namespace {

// Sign, mantissa with its top bit set (0 for a zero) and exponent, the value being ±mantissa · 2^exponent.
struct Parts
{
    bool negative = false;
    std::uint64_t mantissa = 0;
    std::int32_t exponent = 0;

    bool operator==(const Parts &) const = default;
};

Parts partsOf(const ExtendedReal &value)
{
    return {value.negative(), value.mantissa(), value.exponent()};
}

QString show(const Parts &parts)
{
    return QStringLiteral("%1%2 * 2^%3")
            .arg(parts.negative ? QStringLiteral("-") : QStringLiteral("+"))
            .arg(parts.mantissa, 16, 16, QLatin1Char('0'))
            .arg(parts.exponent);
}

std::uint64_t bitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// The sorts of random cases, each one row of the comparison with the x87 unit.
enum class CaseKind {
    cellTerms,
    nearIntegers,
    sumTies,
    doubleTies,
    exponentGaps,
    lostBits,
    largeMagnitudes,
    anyFiniteDouble
};

#if BREVOLO_X87_ORACLE

// One term of a sum: (numerator · x) / denominator, or an integer as it stands.
struct Term
{
    double x = 0;
    std::int8_t numerator = 0;
    std::uint8_t denominator = 1;
    bool isInteger = false;
    std::int64_t integer = 0;
};

ExtendedReal portable(const Term &term)
{
    return term.isInteger ? ExtendedReal::fromInteger(term.integer)
                          : ExtendedReal::quotient(term.x, term.numerator, term.denominator);
}

// One side of a sum: a term, or itself the sum of two terms, so that a sum can have an operand that no single term
// gives (a top and a bottom bit with nothing between).
struct Operand
{
    Term term;
    std::optional<Term> plus;

    Operand(Term single) : term(single) { }
    Operand(Term first, Term second) : term(first), plus(second) { }
};

ExtendedReal portable(const Operand &operand)
{
    return operand.plus ? portable(operand.term) + portable(*operand.plus) : portable(operand.term);
}

// A double in hexadecimal, every bit of it.
QString hex(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return QString::fromLatin1(text);
}

QString describe(const Term &term)
{
    if (term.isInteger)
        return QString::number(term.integer);
    return QStringLiteral("(%1 * %2) / %3").arg(int(term.numerator)).arg(hex(term.x)).arg(int(term.denominator));
}

QString describe(const Operand &operand)
{
    if (!operand.plus)
        return describe(operand.term);
    return QStringLiteral("(%1 + %2)").arg(describe(operand.term), describe(*operand.plus));
}

// The arithmetic as the x87 unit does it: the term's product exact in 64 bits, the quotient and the sum rounded to
// nearest, the truncation clamped to ±2^62 first.
long double oracle(const Term &term)
{
    if (term.isInteger)
        return static_cast<long double>(term.integer);
    return (term.numerator * static_cast<long double>(term.x)) / term.denominator;
}

long double oracle(const Operand &operand)
{
    return operand.plus ? oracle(operand.term) + oracle(*operand.plus) : oracle(operand.term);
}

std::int64_t oracleTruncated(long double value)
{
    constexpr long double limit = 0x1p62L;
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

// Read from the format itself: bytes 0 to 7 the mantissa with its explicit top bit, bytes 8 and 9 the sign and the
// biased exponent. Only zeros and normal values occur here.
Parts partsOf(long double value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
    const bool negative = (signAndExponent & 0x8000) != 0;
    if (mantissa == 0)
        return {negative, 0, 0};
    return {negative, mantissa, (signAndExponent & 0x7FFF) - 16383 - 63};
}

// How many terms and sums were compared.
struct Tally
{
    std::uint64_t terms = 0;
    std::uint64_t sums = 0;
};

// The first difference between the integer arithmetic and the x87 unit in the sum of the two operands, or nothing:
// every term, every sum, the sum either way round, its truncation and its nearest double.
QString firstDifference(const Operand &first, const Operand &second, Tally &tally)
{
    const auto differs = [](const QString &what, const Parts &ours, const Parts &x87) {
        return QStringLiteral("%1: %2, x87 %3").arg(what, show(ours), show(x87));
    };
    for (const Operand *operand : {&first, &second}) {
        for (const Term *term : {&operand->term, operand->plus ? &*operand->plus : nullptr}) {
            if (!term)
                continue;
            ++tally.terms;
            if (partsOf(portable(*term)) != partsOf(oracle(*term)))
                return differs(QStringLiteral("term ") + describe(*term), partsOf(portable(*term)),
                               partsOf(oracle(*term)));
        }
        if (operand->plus) {
            ++tally.sums;
            if (partsOf(portable(*operand)) != partsOf(oracle(*operand)))
                return differs(QStringLiteral("operand ") + describe(*operand), partsOf(portable(*operand)),
                               partsOf(oracle(*operand)));
        }
    }
    const ExtendedReal a = portable(first);
    const ExtendedReal b = portable(second);
    const long double sum = oracle(first) + oracle(second);
    ++tally.sums;
    const ExtendedReal ours = a + b;
    if (partsOf(ours) != partsOf(sum))
        return differs(QStringLiteral("sum"), partsOf(ours), partsOf(sum));
    if (partsOf(b + a) != partsOf(sum))
        return differs(QStringLiteral("sum the other way round"), partsOf(b + a), partsOf(sum));
    if (ours.truncated() != oracleTruncated(sum))
        return QStringLiteral("truncated: %1, x87 %2").arg(ours.truncated()).arg(oracleTruncated(sum));
    const double nearest = static_cast<double>(sum);
    if (bitsOf(ours.toDouble()) != bitsOf(nearest))
        return QStringLiteral("nearest double: %1, x87 %2").arg(hex(ours.toDouble()), hex(nearest));
    return {};
}

// ---- Random cases ---------------------------------------------------------------------------------------------

// The constant multiples the cells use: eighths of the cell, fractions of the segment thickness, of a dot pitch,
// and the columns and rows of the dot matrix.
struct Multiple
{
    std::int8_t numerator;
    std::uint8_t denominator;
};
constexpr Multiple cellMultiples[] = {
        {1, 1},  {3, 2}, {2, 1}, {5, 2}, {7, 2}, {4, 1},  {11, 2}, {6, 1},  {13, 2}, {7, 1}, {0, 1}, {1, 2},
        {-1, 2}, {1, 4}, {5, 4}, {6, 4}, {1, 3}, {-1, 3}, {2, 3},  {-2, 3}, {3, 4},  {3, 1}, {5, 1},
};

Multiple randomMultiple(SeededRandom &random)
{
    return cellMultiples[random.next() % std::size(cellMultiples)];
}

// From 0 up to 1, 53 random bits.
double unitFraction(SeededRandom &random)
{
    return std::ldexp(static_cast<double>(random.next() >> 11), -53);
}

double randomSign(SeededRandom &random, double value)
{
    return random.next() % 2 == 0 ? value : -value;
}

// A random double from 2^low up to 2^(high + 1), all its bits random, either sign.
double randomMagnitude(SeededRandom &random, int low, int high)
{
    return randomSign(random, std::ldexp(1 + unitFraction(random), random.between(low, high)));
}

// `value` moved by `steps` doubles, up or down.
double nudged(double value, int steps)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double toward = steps < 0 ? -infinity : infinity;
    for (int i = 0; i < std::abs(steps); ++i)
        value = std::nextafter(value, toward);
    return value;
}

// A side of a cell as the cell geometry divides it: an eighth, the thickness divisors, the dot pitches. Sides up
// to 2^33 pixels (cells come from 32-bit edges), mostly small ones, a quarter of them negative.
Term cellTerm(SeededRandom &random)
{
    static constexpr double divisors[] = {8, 6, 5, 4.5, 7, 1, 3};
    const int bits = random.between(0, 33);
    auto side = static_cast<double>(random.next() % (std::uint64_t(1) << bits));
    if (random.between(0, 3) == 0)
        side = -side;
    const Multiple multiple = randomMultiple(random);
    return {side / divisors[random.next() % std::size(divisors)], multiple.numerator, multiple.denominator};
}

// The exponent of the last place of a 64-bit mantissa for this value (not zero).
int lastPlace(long double value)
{
    int exponent = 0;
    std::frexp(value, &exponent);
    return exponent - 64;
}

std::pair<Operand, Operand> randomCase(SeededRandom &random, CaseKind kind)
{
    switch (kind) {
    case CaseKind::cellTerms:
        if (random.between(0, 7) == 0)
            return {Term{0, 0, 1, true, random.between(-100000, 100000)}, cellTerm(random)};
        return {cellTerm(random), cellTerm(random)};
    case CaseKind::nearIntegers: {
        // A sum a few last places from a whole number, either side: the truncation decides a pixel there.
        const Term first = cellTerm(random);
        const Multiple multiple = randomMultiple(random);
        if (multiple.numerator == 0 || random.between(0, 3) == 0) {
            // The term alone near a whole number.
            Term single = first;
            if (single.numerator == 0)
                single.numerator = 1;
            const double whole = std::nearbyint(static_cast<double>(oracle(single))) + random.between(-2, 2);
            single.x = nudged(whole * single.denominator / single.numerator, random.between(-3, 3));
            return {single, Term{0, 0, 1}};
        }
        const long double a = oracle(first);
        const long double whole = std::nearbyint(a) + random.between(-2, 2);
        const auto y = static_cast<double>((whole - a) * multiple.denominator / multiple.numerator);
        return {first, Term{nudged(y, random.between(-3, 3)), multiple.numerator, multiple.denominator}};
    }
    case CaseKind::sumTies: {
        // A term with a full mantissa (a third of something) plus an odd number of half last places: exactly
        // between two neighbours, up or down, and now and then across a power of two.
        static constexpr std::int8_t numerators[] = {1, 2, -1, -2, 4, 5, 7, 11, 13, -13};
        Term first = cellTerm(random);
        first.numerator = numerators[random.next() % std::size(numerators)];
        first.denominator = 3;
        if (first.x == 0)
            first.x = 1;
        const long double a = oracle(first);
        const int odd = 2 * random.between(0, 7) + 1;
        const double half = std::ldexp(static_cast<double>(odd), lastPlace(a) - 1);
        return {first, Term{randomSign(random, half), 1, 1}};
    }
    case CaseKind::doubleTies: {
        // A double plus an odd number of half its last places: a sum held exactly in 64 bits whose nearest double
        // is a tie.
        const double x = randomMagnitude(random, -40, 40);
        int exponent = 0;
        std::frexp(x, &exponent);
        const int odd = 2 * random.between(0, 3) + 1;
        const std::uint8_t scale = random.between(0, 1) == 0 ? 1 : 4;
        return {Term{x, std::int8_t(scale), scale},
                Term{randomSign(random, std::ldexp(static_cast<double>(odd), exponent - 54)), 1, 1}};
    }
    case CaseKind::exponentGaps: {
        // Every distance between the exponents, 0 to 140: the smaller term wholly inside the sum, partly, or far
        // below it, adding or cancelling; at distance 0 and 1 often nearly the negative of the other.
        Term first = cellTerm(random);
        if (first.x == 0 || first.numerator == 0)
            first = Term{1 + unitFraction(random), 1, 3};
        const long double a = oracle(first);
        const int gap = random.between(0, 140);
        const Multiple multiple = randomMultiple(random);
        Term second{0, multiple.numerator == 0 ? std::int8_t(1) : multiple.numerator, multiple.denominator};
        if (gap <= 1 && random.between(0, 1) == 0) {
            second = first;
            second.x = nudged(-first.x, random.between(-4, 4));
        } else {
            second.x = randomSign(random, std::ldexp(1 + unitFraction(random), lastPlace(a) + 63 - gap));
        }
        return {first, second};
    }
    case CaseKind::lostBits: {
        // An operand with its top and bottom bits set and nothing or little between, made as a power of two plus
        // its 63rd or 64th bit below; the other operand, a power of two or a third of something, 62 to 67 places
        // above it, adding or cancelling. Past 64 places the bottom bit falls out of the 128 bits the sum is formed
        // in, and only it tells a tie from just past one.
        const int top = random.between(-30, 30);
        const double tail = std::ldexp(static_cast<double>(random.between(1, 3)), top - 63 - random.between(0, 1));
        const Operand smaller{Term{std::ldexp(1.0, top), 1, 1}, Term{randomSign(random, tail), 1, 1}};
        static constexpr std::int8_t numerators[] = {1, 2, 4, 5, 7};
        const std::int8_t numerator = numerators[random.next() % std::size(numerators)];
        const Term larger = random.between(0, 1) == 0
                ? Term{randomSign(random, std::ldexp(1.0, top + random.between(63, 66))), 1, 1}
                : Term{randomMagnitude(random, top + 63, top + 65), numerator, 3};
        if (random.between(0, 1) == 0)
            return {larger, smaller};
        return {smaller, larger};
    }
    case CaseKind::largeMagnitudes: {
        // Up to 2^75, where the truncation is held at ±2^62, and sums a few last places around 2^62 itself.
        const Multiple multiple = randomMultiple(random);
        if (random.between(0, 2) == 0) {
            const double x = randomSign(random, nudged(0x1p62, random.between(-3, 3)));
            return {Term{x, 1, 1}, cellTerm(random)};
        }
        return {Term{randomMagnitude(random, 40, 75), multiple.numerator, multiple.denominator},
                random.between(0, 1) == 0 ? cellTerm(random)
                                          : Term{randomMagnitude(random, 30, 75), 1, multiple.denominator}};
    }
    case CaseKind::anyFiniteDouble: {
        // Any finite double, subnormals among them, any numerator and denominator: the sums that leave the
        // doubles' range give infinities or subnormals as their nearest doubles.
        const auto anyDouble = [&random] {
            for (;;) {
                std::uint64_t bits = random.next();
                if (random.between(0, 7) == 0)
                    bits &= ~(std::uint64_t(0x7FF) << 52);
                const double x = std::bit_cast<double>(bits);
                if (std::isfinite(x))
                    return x;
            }
        };
        const auto anyTerm = [&] {
            return Term{anyDouble(), static_cast<std::int8_t>(random.next()),
                        static_cast<std::uint8_t>(random.between(1, 255))};
        };
        return {anyTerm(), anyTerm()};
    }
    }
    return {Term{}, Term{}};
}

#endif

} // namespace

class ExtendedRealTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheX87Unit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cases");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("cell terms") << int(CaseKind::cellTerms) << 3000000 << quint64(1);
        QTest::newRow("near whole numbers") << int(CaseKind::nearIntegers) << 1500000 << quint64(2);
        QTest::newRow("ties of the sum") << int(CaseKind::sumTies) << 1000000 << quint64(3);
        QTest::newRow("ties of the nearest double") << int(CaseKind::doubleTies) << 1000000 << quint64(4);
        QTest::newRow("exponent gaps and cancelling") << int(CaseKind::exponentGaps) << 1500000 << quint64(5);
        QTest::newRow("bits lost below the sum") << int(CaseKind::lostBits) << 500000 << quint64(8);
        QTest::newRow("large magnitudes") << int(CaseKind::largeMagnitudes) << 1000000 << quint64(6);
        QTest::newRow("any finite double") << int(CaseKind::anyFiniteDouble) << 1000000 << quint64(7);
    }

    void sameAsTheX87Unit()
    {
#if BREVOLO_X87_ORACLE
        QFETCH(int, kind);
        QFETCH(int, cases);
        QFETCH(quint64, seed);
        SeededRandom random(seed);
        for (int i = 0; i < cases / randomCaseDivisor; ++i) {
            const auto [first, second] = randomCase(random, CaseKind(kind));
            const QString difference = firstDifference(first, second, compared);
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("case %1, %2 + %3: %4")
                                         .arg(i)
                                         .arg(describe(first), describe(second), difference)));
        }
#else
        QSKIP("the x87 unit, the reference, exists on x86 only");
#endif
    }

    // Values whose rounding can be followed by hand, on every processor.
    void workedExamples_data()
    {
        QTest::addColumn<double>("x1");
        QTest::addColumn<int>("numerator1");
        QTest::addColumn<int>("denominator1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<int>("numerator2");
        QTest::addColumn<int>("denominator2");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<quint64>("mantissa");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<qint64>("truncated");
        QTest::addColumn<double>("nearest");
        // 2^65 = 3 * 0xAAAAAAAAAAAAAAAA + 2: the remainder, two thirds of the last place, rounds up.
        QTest::newRow("a third") << 1.0 << 1 << 3 << 0.0 << 0 << 1 << false << quint64(0xAAAAAAAAAAAAAAABULL) << -65
                                 << qint64(0) << 1.0 / 3;
        // 2^64 * 2/3 = 0xAAAAAAAAAAAAAAAA + 2/3, rounded up; negative numerator and x cancel.
        QTest::newRow("two thirds of minus one, negated")
                << -1.0 << -2 << 3 << 0.0 << 0 << 1 << false << quint64(0xAAAAAAAAAAAAAAABULL) << -64 << qint64(0)
                << 2.0 / 3;
        // 1 has last place 2^-63: half of it is a tie, and 1's mantissa is even.
        QTest::newRow("tie down to even") << 1.0 << 1 << 1 << 0x1p-64 << 1 << 1 << false
                                          << quint64(0x8000000000000000ULL) << -63 << qint64(1) << 1.0;
        // One and a half last places: between 1 + 2^-63 (odd) and 1 + 2^-62 (even).
        QTest::newRow("tie up to even") << 1.0 << 1 << 1 << 0x3p-64 << 1 << 1 << false << quint64(0x8000000000000002ULL)
                                        << -63 << qint64(1) << 1.0;
        // Below 1 the last place is 2^-64: 1 - 2^-65 lies between 0xFF..FF (odd) and 1 (even).
        QTest::newRow("tie across a power of two") << 1.0 << 1 << 1 << -0x1p-65 << 1 << 1 << false
                                                   << quint64(0x8000000000000000ULL) << -63 << qint64(1) << 1.0;
        // The decimal point of a 32 x 32 cell: 22 + (6t)/4 with t the double just below 16/3 stays below 30, where
        // double arithmetic gives 30.
        QTest::newRow("a corner just below a pixel") << 4.0 << 11 << 2 << 16.0 / 3 << 6 << 4 << false
                                                     << quint64(0xEFFFFFFFFFFFFF00ULL) << -59 << qint64(29) << 30.0;
        QTest::newRow("negative truncates toward zero") << -31.0 << 1 << 4 << 0.0 << 0 << 1 << true
                                                        << quint64(0xF800000000000000ULL) << -61 << qint64(-7) << -7.75;
        QTest::newRow("held at 2^62") << 0x1p63 << 1 << 1 << 1.0 << 3 << 1 << false << quint64(0x8000000000000003ULL)
                                      << 0 << (qint64(1) << 62) << 0x1p63;
        QTest::newRow("held at -2^62") << -0x1p70 << 3 << 1 << 0.0 << 0 << 1 << true << quint64(0xC000000000000000ULL)
                                       << 8 << -(qint64(1) << 62) << -0x3p70;
        // Half a double's last place above 1, then one and a half: ties to even in double precision.
        QTest::newRow("double tie down") << 1.0 << 1 << 1 << 0x1p-53 << 1 << 1 << false
                                         << quint64(0x8000000000000400ULL) << -63 << qint64(1) << 1.0;
        QTest::newRow("double tie up") << 1.0 << 1 << 1 << 0x3p-53 << 1 << 1 << false << quint64(0x8000000000000C00ULL)
                                       << -63 << qint64(1) << 1.0 + 0x1p-51;
        // Below the normal doubles the last place stays 2^-1074: a third of it rounds to 0, two thirds up to it.
        QTest::newRow("subnormal to zero") << 0x1p-1074 << 1 << 3 << 0.0 << 0 << 1 << false
                                           << quint64(0xAAAAAAAAAAAAAAABULL) << -1139 << qint64(0) << 0.0;
        QTest::newRow("subnormal up") << 0x1p-1074 << 2 << 3 << 0.0 << 0 << 1 << false << quint64(0xAAAAAAAAAAAAAAABULL)
                                      << -1138 << qint64(0) << 0x1p-1074;
        QTest::newRow("past the largest double") << std::numeric_limits<double>::max() << 2 << 1 << 0.0 << 0 << 1
                                                 << false << quint64(0xFFFFFFFFFFFFF800ULL) << 961 << (qint64(1) << 62)
                                                 << std::numeric_limits<double>::infinity();
        QTest::newRow("cancelling exactly")
                << 5.5 << 3 << 2 << -8.25 << 1 << 1 << false << quint64(0) << 0 << qint64(0) << 0.0;
        QTest::newRow("minus zero") << -0.0 << 1 << 3 << -0.0 << 0 << 1 << true << quint64(0) << 0 << qint64(0) << -0.0;
    }

    void workedExamples()
    {
        QFETCH(double, x1);
        QFETCH(int, numerator1);
        QFETCH(int, denominator1);
        QFETCH(double, x2);
        QFETCH(int, numerator2);
        QFETCH(int, denominator2);
        QFETCH(bool, negative);
        QFETCH(quint64, mantissa);
        QFETCH(int, exponent);
        QFETCH(qint64, truncated);
        QFETCH(double, nearest);
        const ExtendedReal sum = ExtendedReal::quotient(x1, std::int8_t(numerator1), std::uint8_t(denominator1))
                + ExtendedReal::quotient(x2, std::int8_t(numerator2), std::uint8_t(denominator2));
        QCOMPARE(show(partsOf(sum)), show(Parts{negative, mantissa, std::int32_t(exponent)}));
        QCOMPARE(sum.truncated(), truncated);
        QCOMPARE(bitsOf(sum.toDouble()), bitsOf(nearest));
    }

    void integers_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<quint64>("mantissa");
        QTest::addColumn<int>("exponent");
        QTest::newRow("zero") << qint64(0) << false << quint64(0) << 0;
        QTest::newRow("one") << qint64(1) << false << quint64(0x8000000000000000ULL) << -63;
        QTest::newRow("minus three") << qint64(-3) << true << quint64(0xC000000000000000ULL) << -62;
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << false << quint64(0xFFFFFFFFFFFFFFFEULL) << -1;
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << true << quint64(0x8000000000000000ULL) << 0;
    }

    void integers()
    {
        QFETCH(qint64, value);
        QFETCH(bool, negative);
        QFETCH(quint64, mantissa);
        QFETCH(int, exponent);
        QCOMPARE(show(partsOf(ExtendedReal::fromInteger(value))),
                 show(Parts{negative, mantissa, std::int32_t(exponent)}));
    }

    void cleanupTestCase()
    {
#if BREVOLO_X87_ORACLE
        qInfo("compared with the x87 unit: %llu terms, %llu sums", static_cast<unsigned long long>(compared.terms),
              static_cast<unsigned long long>(compared.sums));
#endif
    }

private:
#if BREVOLO_X87_ORACLE
    Tally compared;
#endif
};

QTEST_APPLESS_MAIN(ExtendedRealTest)
#include "tst_extended_real.moc"
