#pragma once

// Which elements of a character cell are lit, for every character and indicator kind.
//
// A pattern is a text of "0" (drawn unlit) and "1" (lit), one character per element, in the element
// order of the kind. Segment kinds: 1 lower left, 2 upper left, 3 top bar, 4 upper right,
// 5 lower right, 6 bottom bar, 7 middle bar; then the decimal point (seven-segment, position 8) or
// the upper colon dot, the lower colon dot and the decimal point (nine-segment, positions 8 to 10).
// A matrix pattern is seven rows of five dots, the top row first, each row from left to right.
//
// Characters are matched by their exact 16-bit code: there is no case folding, so a letter
// defined in one case only is blank in the other.

#include "display/IndicatorTypes.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace BrevoloDisplay::Pipeline {

// One entry of the segment table: the seven segments of a character.
struct SegmentGlyph
{
    char16_t code;
    char segments[8]; // positions 1 to 7 and the terminating zero
};

// One entry of the matrix table.
struct MatrixGlyph
{
    char16_t code;
    char rows[7][6]; // rows 1 to 7, five dots and the terminating zero each

    // Row 1 to 7, top first.
    std::string_view row(int r) const { return {rows[r - 1], 5}; }
    // Row 1 to 7, column 1 to 5 (left first).
    bool lit(int r, int column) const { return rows[r - 1][column - 1] == '1'; }
};

// The complete pattern of one segment cell, decimal point included: 8 elements for the
// seven-segment kind, 10 for the nine-segment kind.
class SegmentPattern
{
public:
    std::string_view text() const { return {m_text.data(), m_size}; }
    std::size_t size() const { return m_size; }
    // Element 1 to size(), in the order above.
    bool lit(int position) const { return m_text[static_cast<std::size_t>(position - 1)] == '1'; }

private:
    friend SegmentPattern segmentPattern(TQvIndicatorKind kind, char16_t character, bool point);
    std::array<char, 10> m_text{};
    std::size_t m_size = 0;
};

// The segment table shared by both segment kinds, in ascending code order.
std::span<const SegmentGlyph> segmentTable();

// The matrix table: every code from 0x21 to 0x7E except 0x60, in ascending order.
std::span<const MatrixGlyph> matrixTable();

// The pattern of a segment cell for ik7segment or ik9segment (any other kind is treated as
// ik7segment). The point flag lights the decimal point; a "." or "," cell shows only its decimal
// point, lit, whatever the flag. The nine-segment kind alone knows ":", as its two colon dots.
SegmentPattern segmentPattern(TQvIndicatorKind kind, char16_t character, bool point);

// The glyph of a matrix cell; a character without an entry gives 35 unlit dots. The matrix kind
// has no decimal point: "." and "," are glyphs of their own.
const MatrixGlyph &matrixPattern(char16_t character);

} // namespace BrevoloDisplay::Pipeline
