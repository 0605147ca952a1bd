#include "display/ExtendedReal.h"

#include <bit>
#include <cmath>
#include <utility>

namespace BrevoloDisplay::Pipeline {

namespace {

constexpr std::uint64_t topBit = std::uint64_t(1) << 63;

} // namespace

ExtendedReal ExtendedReal::rounded(bool negative, std::uint64_t mantissa, std::uint64_t below, bool sticky,
                                   std::int32_t exponent)
{
    const bool half = (below & topBit) != 0;
    const bool beyondHalf = (below << 1) != 0 || sticky;
    if (half && (beyondHalf || (mantissa & 1) != 0)) {
        ++mantissa;
        if (mantissa == 0) {
            mantissa = topBit;
            ++exponent;
        }
    }
    return {negative, mantissa, exponent};
}

ExtendedReal ExtendedReal::quotient(double x, std::int8_t numerator, std::uint8_t denominator)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = ((bits >> 63) != 0) != (numerator < 0);
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    // x = significand · 2^scale, with the hidden bit of a normal double made explicit.
    const std::uint64_t significand = biased != 0 ? fraction | (std::uint64_t(1) << 52) : fraction;
    const std::int32_t scale = biased != 0 ? biased - 1075 : -1074;
    // Below 2^53 · 2^7: the product is exact.
    const std::uint64_t product = significand * static_cast<std::uint64_t>(numerator < 0 ? -numerator : numerator);
    if (product == 0)
        return {negative, 0, 0};
    const int leading = std::countl_zero(product);
    const std::uint64_t normalized = product << leading;
    if ((denominator & (denominator - 1)) == 0)
        return {negative, normalized, scale - leading - std::countr_zero(static_cast<unsigned>(denominator))};

    // normalized · 2^64 divided by the denominator in 32-bit digits: each partial dividend is below
    // denominator · 2^32, and the quotient has at least 120 bits.
    const std::uint64_t digits[4] = {normalized >> 32, normalized & 0xFFFFFFFF, 0, 0};
    std::uint64_t quotientDigits[4] = {};
    std::uint64_t remainder = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t partial = (remainder << 32) | digits[i];
        quotientDigits[i] = partial / denominator;
        remainder = partial % denominator;
    }
    std::uint64_t high = (quotientDigits[0] << 32) | quotientDigits[1];
    std::uint64_t low = (quotientDigits[2] << 32) | quotientDigits[3];
    const int shift = std::countl_zero(high);
    if (shift > 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    return rounded(negative, high, low, remainder != 0, scale - leading - shift);
}

ExtendedReal ExtendedReal::fromInteger(std::int64_t value)
{
    if (value == 0)
        return {};
    const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int leading = std::countl_zero(magnitude);
    return {value < 0, magnitude << leading, -leading};
}

ExtendedReal operator+(ExtendedReal a, ExtendedReal b)
{
    if (a.m_mantissa == 0 || b.m_mantissa == 0) {
        if (a.m_mantissa != 0)
            return a;
        if (b.m_mantissa != 0)
            return b;
        return {a.m_negative && b.m_negative, 0, 0};
    }
    if (a.m_exponent < b.m_exponent || (a.m_exponent == b.m_exponent && a.m_mantissa < b.m_mantissa))
        std::swap(a, b);
    // The larger mantissa fills the high word of 128 bits, the smaller one is moved down by the difference of the
    // exponents. Only a difference of 64 or more moves bits out below the 128 (`sticky`: not all zero); the
    // result's top bit then stays within one place of the larger one's, far above them.
    const auto gap = static_cast<std::uint64_t>(std::int64_t(a.m_exponent) - b.m_exponent);
    std::uint64_t smallerHigh = 0;
    std::uint64_t low = 0;
    bool sticky = false;
    if (gap < 64) {
        smallerHigh = b.m_mantissa >> gap;
        low = (b.m_mantissa << 1) << (63 - gap);
    } else if (gap < 128) {
        low = b.m_mantissa >> (gap - 64);
        sticky = ((b.m_mantissa << 1) << (127 - gap)) != 0;
    } else {
        sticky = true;
    }
    std::uint64_t high = 0;
    std::int32_t exponent = a.m_exponent;
    if (a.m_negative == b.m_negative) {
        high = a.m_mantissa + smallerHigh;
        if (high < a.m_mantissa) {
            // Carried out of the 128 bits: one place down. Nothing is lost: moved by 63 places at most, the
            // smaller one leaves the last bit zero.
            low = (high << 63) | (low >> 1);
            high = topBit | (high >> 1);
            ++exponent;
        }
    } else {
        // The exact difference lies between this and one last place more when bits were moved out: they are
        // taken away as a whole last place, and stay not zero.
        const bool borrow = low != 0 || sticky;
        low = 0 - low - (sticky ? 1 : 0);
        high = a.m_mantissa - smallerHigh - (borrow ? 1 : 0);
        if (high == 0 && low == 0 && !sticky)
            return {};
        const int leading = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
        if (leading >= 64) {
            high = low << (leading - 64);
            low = 0;
        } else if (leading > 0) {
            high = (high << leading) | (low >> (64 - leading));
            low <<= leading;
        }
        exponent -= leading;
    }
    return ExtendedReal::rounded(a.m_negative, high, low, sticky, exponent);
}

std::int64_t ExtendedReal::truncated() const
{
    constexpr std::int64_t limit = std::int64_t(1) << 62;
    // The value is at least 2^(63 + exponent) in magnitude, or zero.
    if (m_exponent >= -1)
        return m_mantissa == 0 ? 0 : (m_negative ? -limit : limit);
    if (m_exponent <= -64)
        return 0;
    const auto magnitude = static_cast<std::int64_t>(m_mantissa >> -m_exponent);
    return m_negative ? -magnitude : magnitude;
}

double ExtendedReal::toDouble() const
{
    if (m_mantissa == 0)
        return m_negative ? -0.0 : 0.0;
    // A normal double keeps 53 bits; below 2^-1022 the last place stays at 2^-1074, so fewer.
    const std::int64_t top = std::int64_t(m_exponent) + 63;
    const std::int64_t kept = top >= -1022 ? 53 : top + 1075;
    if (kept < 0)
        return m_negative ? -0.0 : 0.0;
    const int dropped = static_cast<int>(64 - kept);
    std::uint64_t whole = dropped == 64 ? 0 : m_mantissa >> dropped;
    const bool half = ((m_mantissa >> (dropped - 1)) & 1) != 0;
    const bool beyondHalf = (m_mantissa & ((std::uint64_t(1) << (dropped - 1)) - 1)) != 0;
    if (half && (beyondHalf || (whole & 1) != 0))
        ++whole;
    // At most 2^53, and placed where a double holds it exactly, or past the largest double: infinity.
    const double magnitude = std::ldexp(static_cast<double>(whole), m_exponent + dropped);
    return m_negative ? -magnitude : magnitude;
}

} // namespace BrevoloDisplay::Pipeline
