/*
 * Checks the character tables and their lookups: the segment table's 36 seven-digit glyphs and the
 * matrix table's 93 five-by-seven glyphs, made only of '0' and '1'. Every 16-bit code is run
 * through segmentPattern and matrixPattern, which must light elements only for table entries (and
 * the colon on the nine-segment kind) and return blank patterns otherwise. Data-driven rows fix
 * exact segment strings, including the decimal point and the colon. The helpers turn string views
 * into QStrings so that failing comparisons print readable text.
 */
#include "display/CharacterPatterns.h"

#include <QTest>

#include <algorithm>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

class TestCharacterPatterns : public QObject
{
    Q_OBJECT

private slots:
    void segmentTable_hasItsShape();
    void segmentLookup_knowsExactlyTheTableAndTheColon();
    void segmentPattern_data();
    void segmentPattern();
    void segmentPattern_matchesExactCodeWithoutCaseFolding();

    void matrixTable_hasItsShape();
    void matrixLookup_isBlankOutsideTheTable();
    void matrixGlyphs_singledOut();
    void matrixDecimalPoint_isItsOwnGlyph();
};

namespace {

// Both segment kinds read the same table, so every segment test loops over the two.
constexpr TQvIndicatorKind kSegmentKinds[] = {ik7segment, ik9segment};

QString text(std::string_view s)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool onlyBinaryDigits(std::string_view digits)
{
    // An empty view counts as all binary digits.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '1'; });
}

// The pattern's elements before the decimal point.
std::string_view withoutPoint(const SegmentPattern &pattern)
{
    // The decimal point is the pattern's last element: "11111110" becomes "1111111".
    return pattern.text().substr(0, pattern.size() - 1);
}

QString glyphText(const MatrixGlyph &glyph)
{
    // Rows joined by spaces give seven groups of five digits, the form of the blank string used
    // below.
    QStringList rows;
    for (int r = 1; r <= 7; ++r)
        rows << text(glyph.row(r));
    return rows.join(QLatin1Char(' '));
}

} // namespace

void TestCharacterPatterns::segmentTable_hasItsShape()
{
    const auto table = segmentTable();
    QCOMPARE(table.size(), std::size_t{36});
    for (const SegmentGlyph &glyph : table) {
        const std::string_view segments(glyph.segments);
        // Table glyphs carry only the seven segments; the point and the colon dots are added by
        // the lookup.
        QCOMPARE(segments.size(), std::size_t{7});
        // On failure the message names the glyph's character.
        QVERIFY2(onlyBinaryDigits(segments), qPrintable(QString(QChar(glyph.code))));
    }
    // Letters that cannot be told apart from a digit or from their other case are missing.
    for (char16_t absent : {u'B', u'D', u'I', u'K', u'M', u'Q', u'R', u'S', u'Z', u'a', u'e', u'g', u'k'})
        QVERIFY(std::none_of(table.begin(), table.end(), [&](const SegmentGlyph &g) { return g.code == absent; }));
}

void TestCharacterPatterns::segmentLookup_knowsExactlyTheTableAndTheColon()
{
    // Over every 16-bit code, the seven-segment kind lights a segment for the 36 table entries only,
    // and the nine-segment kind also for the colon.
    for (TQvIndicatorKind kind : kSegmentKinds) {
        int shown = 0;
        // A char32_t counter is used so that the loop can pass 0xFFFF and stop; a char16_t counter
        // would wrap to 0 and never end.
        for (char32_t code = 0; code <= 0xFFFF; ++code) {
            const SegmentPattern pattern = ::segmentPattern(kind, static_cast<char16_t>(code), false);
            // The pattern length depends only on the kind, never on the code, including unknown
            // codes.
            QCOMPARE(pattern.size(), kind == ik9segment ? std::size_t{10} : std::size_t{8});
            if (withoutPoint(pattern).find('1') != std::string_view::npos)
                ++shown;
        }
        // 37 is the 36 table entries plus the colon, which only the nine-segment kind shows.
        QCOMPARE(shown, kind == ik9segment ? 37 : 36);
    }
}

void TestCharacterPatterns::segmentPattern_data()
{
    QTest::addColumn<TQvIndicatorKind>("kind");
    QTest::addColumn<char16_t>("character");
    QTest::addColumn<bool>("point");
    QTest::addColumn<QString>("expected");

    QTest::newRow("7 '8' with point") << ik7segment << u'8' << true << "11111111";
    QTest::newRow("7 '8'") << ik7segment << u'8' << false << "11111110";
    QTest::newRow("9 '8'") << ik9segment << u'8' << false << "1111111000";
    QTest::newRow("9 '8' with point") << ik9segment << u'8' << true << "1111111001";
    // Nine-segment layout: seven segments, two colon dots, then the point, so the colon alone is
    // "0000000110".
    QTest::newRow("9 ':'") << ik9segment << u':' << false << "0000000110";
    QTest::newRow("9 ':' with point") << ik9segment << u':' << true << "0000000111";
    QTest::newRow("7 ':' is blank") << ik7segment << u':' << false << "00000000";
    QTest::newRow("7 ':' with point") << ik7segment << u':' << true << "00000001";

    for (TQvIndicatorKind kind : kSegmentKinds) {
        // The period and the comma light only the decimal point, whether or not point is set.
        const QString onlyPoint = kind == ik9segment ? "0000000001" : "00000001";
        const char *name = kind == ik9segment ? "9" : "7";
        for (char16_t c : {u'.', u','}) {
            for (bool point : {false, true}) {
                // char(c) is safe for %c here because both codes are ASCII.
                QTest::addRow("%s '%c'%s", name, char(c), point ? " with point" : "")
                        << kind << c << point << onlyPoint;
            }
        }
    }

    // Table gaps and the space stay blank, except for the point when it is requested.
    for (char16_t c : {u'B', u'a', u'k', u'Z', u' '}) {
        QTest::addRow("7 undefined '%c'", char(c)) << ik7segment << c << false << "00000000";
        QTest::addRow("7 undefined '%c' with point", char(c)) << ik7segment << c << true << "00000001";
    }
    QTest::newRow("9 space with point") << ik9segment << u' ' << true << "0000000001";
    QTest::newRow("7 e-acute") << ik7segment << u'\u00E9' << false << "00000000";
    QTest::newRow("9 e-acute") << ik9segment << u'\u00E9' << false << "0000000000";
    // A full-width digit is not mapped to its ASCII form.
    QTest::newRow("7 '8' in full width") << ik7segment << u'\uFF18' << false << "00000000";
    QTest::newRow("7 '-'") << ik7segment << u'-' << false << "00000010";
    QTest::newRow("9 '_'") << ik9segment << u'_' << false << "0000010000";
}

void TestCharacterPatterns::segmentPattern()
{
    QFETCH(TQvIndicatorKind, kind);
    QFETCH(char16_t, character);
    QFETCH(bool, point);
    QFETCH(QString, expected);

    const SegmentPattern pattern = ::segmentPattern(kind, character, point);
    QCOMPARE(text(pattern.text()), expected);
    // lit is 1-based, so element i matches character i - 1 of the expected string.
    for (int i = 1; i <= int(pattern.size()); ++i)
        QCOMPARE(pattern.lit(i), expected.at(i - 1) == QLatin1Char('1'));
}

void TestCharacterPatterns::segmentPattern_matchesExactCodeWithoutCaseFolding()
{
    const auto segments = [](char16_t c) { return text(withoutPoint(::segmentPattern(ik7segment, c, false))); };
    QCOMPARE(segments(u'b'), QStringLiteral("1100111"));
    // 'b' is in the table but 'B' is not, and the lookup does not fall back to the other case.
    QCOMPARE(segments(u'B'), QStringLiteral("0000000"));
    QVERIFY(segments(u'C') != segments(u'c'));
    // '0' and 'O' share one segment string.
    QCOMPARE(segments(u'0'), segments(u'O'));
    QCOMPARE(segments(u'o'), QStringLiteral("1000111"));
    // Both segment kinds share the table: the nine-segment kind appends two unlit colon dots.
    for (const SegmentGlyph &glyph : segmentTable()) {
        QCOMPARE(text(withoutPoint(::segmentPattern(ik9segment, glyph.code, false))),
                 text(glyph.segments) + QStringLiteral("00"));
    }
}

void TestCharacterPatterns::matrixTable_hasItsShape()
{
    const auto table = matrixTable();
    QCOMPARE(table.size(), std::size_t{93});
    // The table runs from 0x21 to 0x7E without 0x60, which gives 94 - 1 = 93 glyphs in ascending
    // order.
    char16_t expected = 0x21;
    for (const MatrixGlyph &glyph : table) {
        if (expected == 0x60)
            ++expected;
        QCOMPARE(glyph.code, expected);
        ++expected;
        for (int r = 1; r <= 7; ++r) {
            // rows is indexed from 0, while row(r) counts from 1.
            QCOMPARE(std::string_view(glyph.rows[r - 1]).size(), std::size_t{5});
            QVERIFY2(onlyBinaryDigits(glyph.row(r)), qPrintable(QString(QChar(glyph.code))));
        }
    }
    // After the last glyph the counter stands one past 0x7E, which proves that no code was left
    // out.
    QCOMPARE(expected, char16_t{0x7F});
}

void TestCharacterPatterns::matrixLookup_isBlankOutsideTheTable()
{
    const auto table = matrixTable();
    const QString blank = QStringLiteral("00000 00000 00000 00000 00000 00000 00000");
    int drawn = 0;
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<char16_t>(code);
        const MatrixGlyph &glyph = matrixPattern(c);
        // Table membership is found by linear search, so each code is compared against all 93
        // entries.
        const bool inTable = std::any_of(table.begin(), table.end(), [&](const MatrixGlyph &g) { return g.code == c; });
        if (inTable) {
            // A table code gets its own glyph back, not a neighbour's.
            QCOMPARE(glyph.code, c);
            ++drawn;
        } else {
            QCOMPARE(glyphText(glyph), blank);
        }
    }
    QCOMPARE(drawn, 93);
    // The backtick falls in the table's gap, and the space comes before its first entry.
    QCOMPARE(glyphText(matrixPattern(u'`')), blank);
    QCOMPARE(glyphText(matrixPattern(u' ')), blank);
    QCOMPARE(glyphText(matrixPattern(u'\u00E9')), blank);
}

void TestCharacterPatterns::matrixGlyphs_singledOut()
{
    // 'P' has its own top row, unlike 'B', 'D' and 'R', which share one.
    QCOMPARE(text(matrixPattern(u'P').row(1)), QStringLiteral("01110"));
    for (char16_t c : {u'B', u'D', u'R'})
        QCOMPARE(text(matrixPattern(c).row(1)), QStringLiteral("11110"));
    QCOMPARE(glyphText(matrixPattern(u'0')), glyphText(matrixPattern(u'O')));
    QCOMPARE(glyphText(matrixPattern(u'A')), QStringLiteral("01110 10001 10001 11111 10001 10001 10001"));
    QVERIFY(glyphText(matrixPattern(u'a')) != glyphText(matrixPattern(u'A')));
}

void TestCharacterPatterns::matrixDecimalPoint_isItsOwnGlyph()
{
    const MatrixGlyph &point = matrixPattern(u'.');
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(point.lit(r, c), r >= 6 && (c == 3 || c == 4));
    }
    // The comma has a glyph of its own, distinct from the period's.
    QVERIFY(glyphText(matrixPattern(u',')) != glyphText(point));
}

QTEST_GUILESS_MAIN(TestCharacterPatterns)
#include "tst_characterpatterns.moc"
