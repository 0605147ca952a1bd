#pragma once

// Reals with a 64-bit mantissa, rounded to nearest with ties to even after every operation, in integer arithmetic.
// The segment cells' corners are truncated from sums in this precision (the 80-bit extended format's): a corner can
// lie a hair below a whole pixel here and on it in double precision, so the precision decides pixels. Done in
// integers, it gives the same corners on every processor, with or without an 80-bit format.
//
// The exponent has no limit that matters here: the values are small multiples and quotients of doubles and sums of
// two of them, far inside the 80-bit format's range too, so nothing overflows or becomes subnormal.

#include <cstdint>

namespace BrevoloDisplay::Pipeline {

class ExtendedReal
{
public:
    // Zero.
    constexpr ExtendedReal() = default;

    // (numerator · x) / denominator: the product exact, the quotient rounded once. x has to be finite and the
    // denominator at least 1.
    static ExtendedReal quotient(double x, std::int8_t numerator, std::uint8_t denominator);

    // The integer itself: every 64-bit integer fits the mantissa.
    static ExtendedReal fromInteger(std::int64_t value);

    friend ExtendedReal operator+(ExtendedReal a, ExtendedReal b);

    // Toward zero, held within ±2^62.
    std::int64_t truncated() const;

    // The nearest double, ties to even; subnormal or infinite where the value lies beyond the normal doubles.
    double toDouble() const;

    // The value is ±mantissa · 2^exponent; the mantissa's top bit is set, or the value is a zero of either sign
    // (mantissa and exponent 0). A sum that cancels exactly is +0; (-0) + (-0) is -0.
    bool negative() const { return m_negative; }
    std::uint64_t mantissa() const { return m_mantissa; }
    std::int32_t exponent() const { return m_exponent; }

private:
    constexpr ExtendedReal(bool negative, std::uint64_t mantissa, std::int32_t exponent)
        : m_mantissa(mantissa), m_exponent(exponent), m_negative(negative)
    {
    }

    // mantissa · 2^exponent, with `below` the 64 bits under it, and less than one of their last place more when
    // `sticky`, rounded to nearest with ties to even.
    static ExtendedReal rounded(bool negative, std::uint64_t mantissa, std::uint64_t below, bool sticky,
                                std::int32_t exponent);

    std::uint64_t m_mantissa = 0;
    std::int32_t m_exponent = 0;
    bool m_negative = false;
};

} // namespace BrevoloDisplay::Pipeline
