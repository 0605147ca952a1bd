// Properties every cell keeps, over many generated cells of every kind, style and size.

#include "display/CellGeometry.h"
#include "display/CharacterPatterns.h"

#include <QTest>

#include <algorithm>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

// Each of the 18 data rows (three kinds, three styles, widened or not) runs the whole sweep of
// 1,200 cells in everyElementOnceInElementOrder.
class TestCellInvariants : public QObject
{
    Q_OBJECT

private slots:
    void everyElementOnceInElementOrder_data();
    void everyElementOnceInElementOrder();
};

namespace {

// Walks one of the two poly-polygons polygon by polygon.
class PolygonCursor
{
public:
    // The cursor keeps references to the lists, so the lists must outlive it and must not change
    // while it walks them.
    PolygonCursor(const Tpoints &points, const Tintegers &vertex) : m_points(points), m_vertex(vertex) { }

    // Whether the next polygon equals `expected`; moves past it.
    bool takeEqual(std::span<const TPoint> expected)
    {
        // The vertex count is checked first, so a polygon with the wrong number of corners fails
        // without its points being compared, and so does a call made after the last polygon.
        if (m_polygon >= m_vertex.size() || std::size_t(m_vertex[m_polygon]) != expected.size())
            return false;
        const auto begin = m_points.begin() + std::ptrdiff_t(m_offset);
        // The range check keeps the comparison from reading past the end of the points when the
        // counts promise more points than the list holds.
        if (m_offset + expected.size() > m_points.size() || !std::equal(expected.begin(), expected.end(), begin))
            return false;
        m_offset += expected.size();
        ++m_polygon;
        return true;
    }

    // Both conditions are needed: leftover polygons or leftover points each make the walk
    // incomplete.
    bool atEnd() const { return m_polygon == m_vertex.size() && m_offset == m_points.size(); }

private:
    const Tpoints &m_points;
    const Tintegers &m_vertex;
    // Index into the vertex counts of the next polygon to take.
    std::size_t m_polygon = 0;
    // Position in the point list where the next polygon's first corner starts; it is the sum of
    // the corner counts already taken.
    std::size_t m_offset = 0;
};

} // namespace

void TestCellInvariants::everyElementOnceInElementOrder_data()
{
    QTest::addColumn<TQvIndicatorKind>("kind");
    QTest::addColumn<TQvIndicatorStyle>("style");
    QTest::addColumn<bool>("widened");

    const std::pair<TQvIndicatorKind, const char *> kinds[] = {
            {ik7segment, "ik7segment"}, {ik5x7matrix, "ik5x7matrix"}, {ik9segment, "ik9segment"}};
    const std::pair<TQvIndicatorStyle, const char *> styles[] = {
            {isThin, "isThin"}, {isNormal, "isNormal"}, {isThick, "isThick"}};
    for (const auto &[kind, kindName] : kinds) {
        for (const auto &[style, styleName] : styles) {
            for (bool widened : {false, true}) {
                QTest::addRow("%s %s%s", kindName, styleName, widened ? " widened" : "") << kind << style << widened;
            }
        }
    }
}

void TestCellInvariants::everyElementOnceInElementOrder()
{
    QFETCH(TQvIndicatorKind, kind);
    QFETCH(TQvIndicatorStyle, style);
    QFETCH(bool, widened);

    CellParams params;
    params.kind = kind;
    params.style = style;
    params.moused = widened;
    params.mouseAction = maBoth;

    // Counts include the decimal point: 5 x 7 dots, nine segments plus the point, or seven
    // segments plus the point.
    const std::size_t elements = kind == ik5x7matrix ? 35 : kind == ik9segment ? 10 : 8;
    // Matrix dots are four-cornered; every segment and point is six-cornered.
    const std::size_t corners = kind == ik5x7matrix ? 4 : 6;

    PolygonLists out; // reused on purpose: every call must replace the previous cell
    Tpoints element;
    for (int width = 1; width <= 400; ++width) {
        // Three heights per width: square, taller, and one shrinking as width grows. Width 10
        // gives heights 10, 16 and 391; width 400 gives 400, 601 and 1.
        for (const int height : {width, width * 3 / 2 + 1, 401 - width}) {
            // The origins range over left -20..29 and top -10..29, so cells with negative
            // coordinates are covered too.
            const int left = (width * 7) % 50 - 20;
            const int top = (height * 11) % 40 - 10;
            const TRect cell{left, top, left + width, top + height};
            // (width + height) % 97 is 0..96, so codes run from 0x20 to 0x80.
            const auto character = static_cast<char16_t>(0x20 + (width + height) % 97); // includes 0x80
            const bool point = (width + height) % 2 == 0;

            BuildCell(params, cell, character, point, out);

            const QByteArray where = QStringLiteral("cell %1 x %2 at (%3, %4), U+%5, point %6")
                                             .arg(width)
                                             .arg(height)
                                             .arg(left)
                                             .arg(top)
                                             .arg(int(character), 4, 16, QLatin1Char('0'))
                                             .arg(point)
                                             .toLatin1();
            // The black (lit) and gray (unlit) lists together hold each element exactly once.
            QVERIFY2(std::size_t(out.BlackN) + std::size_t(out.GrayN) == elements, where);
            QVERIFY2(out.blackVertex.size() == std::size_t(out.BlackN), where);
            QVERIFY2(out.grayVertex.size() == std::size_t(out.GrayN), where);
            const auto allCorners = [&](const Tintegers &v) {
                return std::all_of(v.begin(), v.end(), [&](std::int32_t n) { return std::size_t(n) == corners; });
            };
            QVERIFY2(allCorners(out.blackVertex) && allCorners(out.grayVertex), where);
            // The point lists hold exactly the corners the vertex counts add up to, with no spare
            // points.
            QVERIFY2(out.BlackPolyPoly.size() == std::size_t(out.BlackN) * corners, where);
            QVERIFY2(out.GrayPOlyPoly.size() == std::size_t(out.GrayN) * corners, where);

            // Element by element, the cell is its element shapes moved into place, each in the list
            // its pattern asks for.
            PolygonCursor lit(out.BlackPolyPoly, out.blackVertex);
            PolygonCursor unlit(out.GrayPOlyPoly, out.grayVertex);
            if (kind == ik5x7matrix) {
                const MatrixGlyph &glyph = matrixPattern(character);
                for (int r = 1; r <= 7; ++r) {
                    for (int c = 1; c <= 5; ++c) {
                        // The element shape is built for the cell and then moved by its top-left,
                        // so BuildCell must yield the same points, already in place.
                        BuildMatrixDot(params, cell, r, c, element);
                        OffsetPoints(element, left, top);
                        // Each list must keep element order: dots row by row, then column by
                        // column, with lit dots in one list and unlit dots in the other.
                        QVERIFY2((glyph.lit(r, c) ? lit : unlit).takeEqual(element), where);
                    }
                }
            } else {
                // The point flag is part of the pattern, so the last element lands in the black
                // list only when point is true.
                const SegmentPattern pattern = segmentPattern(kind, character, point);
                for (int i = 1; i <= int(elements); ++i) {
                    BuildSegment(params, cell, i, element);
                    OffsetPoints(element, left, top);
                    QVERIFY2((pattern.lit(i) ? lit : unlit).takeEqual(element), where);
                }
            }
            // Nothing may follow the last expected element in either list.
            QVERIFY2(lit.atEnd() && unlit.atEnd(), where);
        }
    }
}

QTEST_GUILESS_MAIN(TestCellInvariants)
#include "tst_cellinvariants.moc"
