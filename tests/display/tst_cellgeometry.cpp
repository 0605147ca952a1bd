#include "display/CellGeometry.h"

#include "PolygonText.h"

#include <QTest>

#include <numeric>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

class TestCellGeometry : public QObject
{
    Q_OBJECT

private slots:
    void segmentShapes_data();
    void segmentShapes();
    void sevenSegmentEight_allLit();
    void nineSegmentColon_litDotsThenUnlitInIndexOrder();
    void movedCell_movesEveryPolygon_data();
    void movedCell_movesEveryPolygon();
    void tinyThickCell_raisesThicknessAndTruncatesTowardZero();
    void decimalPoint_keepsExtendedPrecision();
    void matrixCell_dotsAndLetter();
    void segmentThickness_data();
    void segmentThickness();
    void matrixDotExtent_data();
    void matrixDotExtent();
    void widening_followsMouseState_data();
    void widening_followsMouseState();
    void buildCell_replacesEarlierOutput();
    void addPolygon_appendsPointsAndCount();
    void buildSegmentAndDot_setExactPointCounts();
};

namespace {

// Exact comparison: QCOMPARE compares doubles fuzzily, and these values decide whole pixels.
#define COMPARE_EXACTLY(actual, expected)                                                                              \
  QVERIFY2((actual) == (expected),                                                                                     \
           qPrintable(QStringLiteral("%1 instead of %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

const TRect kCell{0, 0, 40, 64};

CellParams params(TQvIndicatorKind kind, TQvIndicatorStyle style = isNormal)
{
    CellParams p;
    p.kind = kind;
    p.style = style;
    return p;
}

// Polygon n (0-based) of a poly-polygon.
std::span<const TPoint> polygonAt(const Tpoints &points, const Tintegers &vertex, std::size_t n)
{
    const auto start = std::accumulate(vertex.begin(), vertex.begin() + std::ptrdiff_t(n), std::size_t{0});
    return std::span<const TPoint>(points).subspan(start, std::size_t(vertex[n]));
}

QString segmentText(const CellParams &p, TRect cell, int index)
{
    Tpoints polygon;
    BuildSegment(p, cell, index, polygon);
    return polygonText(polygon);
}

QString dotText(const CellParams &p, TRect cell, int row, int column)
{
    Tpoints polygon;
    BuildMatrixDot(p, cell, row, column, polygon);
    return polygonText(polygon);
}

} // namespace

void TestCellGeometry::segmentShapes_data()
{
    QTest::addColumn<TQvIndicatorKind>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // Cell 40 x 64: u = 5, v = 8, t = 20/3, h = 10/3.
    QTest::newRow("1 lower left") << ik7segment << 1 << "(5,58) (1,51) (4,35) (7,32) (10,35) (8,51)";
    QTest::newRow("2 upper left") << ik7segment << 2 << "(7,31) (4,27) (6,11) (10,4) (13,11) (10,27)";
    QTest::newRow("3 top bar") << ik7segment << 3 << "(11,4) (14,4) (28,4) (31,4) (28,11) (14,11)";
    QTest::newRow("4 upper right") << ik7segment << 4 << "(32,4) (35,11) (33,27) (30,31) (26,27) (29,11)";
    QTest::newRow("5 lower right") << ik7segment << 5 << "(30,32) (33,35) (30,51) (27,58) (24,51) (26,35)";
    QTest::newRow("6 bottom bar") << ik7segment << 6 << "(6,59) (9,52) (23,52) (26,59) (23,59) (9,59)";
    QTest::newRow("7 middle bar") << ik7segment << 7 << "(8,32) (11,28) (25,28) (29,32) (25,35) (11,35)";
    QTest::newRow("8 decimal point") << ik7segment << 8 << "(30,56) (31,52) (35,52) (37,56) (35,59) (31,59)";
    QTest::newRow("9: 8 upper colon dot") << ik9segment << 8 << "(17,24) (15,20) (17,15) (22,15) (24,20) (22,24)";
    QTest::newRow("9: 9 lower colon dot") << ik9segment << 9 << "(15,48) (13,44) (15,39) (19,39) (21,44) (19,48)";
    QTest::newRow("9: 10 decimal point") << ik9segment << 10 << "(30,56) (31,52) (35,52) (37,56) (35,59) (31,59)";
    QTest::newRow("9: 3 top bar") << ik9segment << 3 << "(11,4) (14,4) (28,4) (31,4) (28,11) (14,11)";
}

void TestCellGeometry::segmentShapes()
{
    QFETCH(TQvIndicatorKind, kind);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(segmentText(params(kind), kCell, index), expected);
}

void TestCellGeometry::sevenSegmentEight_allLit()
{
    PolygonLists out;
    BuildCell(params(ik7segment), kCell, u'8', true, out);

    QCOMPARE(out.BlackN, 8);
    QCOMPARE(out.GrayN, 0);
    QVERIFY(out.GrayPOlyPoly.empty());
    QVERIFY(out.grayVertex.empty());
    QCOMPARE(out.blackVertex, Tintegers(8, 6));
    QCOMPARE(polygonText(polygonAt(out.BlackPolyPoly, out.blackVertex, 0)),
             QStringLiteral("(5,58) (1,51) (4,35) (7,32) (10,35) (8,51)"));
    QCOMPARE(polygonText(polygonAt(out.BlackPolyPoly, out.blackVertex, 5)),
             QStringLiteral("(6,59) (9,52) (23,52) (26,59) (23,59) (9,59)"));
    QCOMPARE(polygonText(polygonAt(out.BlackPolyPoly, out.blackVertex, 7)),
             QStringLiteral("(30,56) (31,52) (35,52) (37,56) (35,59) (31,59)"));
}

void TestCellGeometry::nineSegmentColon_litDotsThenUnlitInIndexOrder()
{
    const CellParams nine = params(ik9segment);
    PolygonLists out;
    BuildCell(nine, kCell, u':', false, out);

    QCOMPARE(out.BlackN, 2);
    QCOMPARE(out.GrayN, 8);
    QCOMPARE(polygonText(polygonAt(out.BlackPolyPoly, out.blackVertex, 0)),
             QStringLiteral("(17,24) (15,20) (17,15) (22,15) (24,20) (22,24)"));
    QCOMPARE(polygonText(polygonAt(out.BlackPolyPoly, out.blackVertex, 1)),
             QStringLiteral("(15,48) (13,44) (15,39) (19,39) (21,44) (19,48)"));

    const int unlitIndices[] = {1, 2, 3, 4, 5, 6, 7, 10};
    for (std::size_t n = 0; n < std::size(unlitIndices); ++n) {
        QCOMPARE(polygonText(polygonAt(out.GrayPOlyPoly, out.grayVertex, n)),
                 segmentText(nine, kCell, unlitIndices[n]));
    }
    // The decimal point of a nine-segment cell has the seven-segment cell's shape.
    QCOMPARE(segmentText(nine, kCell, 10), segmentText(params(ik7segment), kCell, 8));
}

void TestCellGeometry::movedCell_movesEveryPolygon_data()
{
    QTest::addColumn<TQvIndicatorKind>("kind");
    QTest::addColumn<char16_t>("character");
    QTest::newRow("seven segment 8") << ik7segment << u'8';
    QTest::newRow("nine segment colon") << ik9segment << u':';
    QTest::newRow("matrix A") << ik5x7matrix << u'A';
}

void TestCellGeometry::movedCell_movesEveryPolygon()
{
    QFETCH(TQvIndicatorKind, kind);
    QFETCH(char16_t, character);

    PolygonLists home;
    PolygonLists moved;
    BuildCell(params(kind), kCell, character, true, home);
    BuildCell(params(kind), TRect{100, 10, 140, 74}, character, true, moved);

    QCOMPARE(moved.BlackN, home.BlackN);
    QCOMPARE(moved.GrayN, home.GrayN);
    QCOMPARE(moved.blackVertex, home.blackVertex);
    QCOMPARE(moved.grayVertex, home.grayVertex);
    OffsetPoints(home.BlackPolyPoly, 100, 10);
    OffsetPoints(home.GrayPOlyPoly, 100, 10);
    QCOMPARE(polygonText(moved.BlackPolyPoly), polygonText(home.BlackPolyPoly));
    QCOMPARE(polygonText(moved.GrayPOlyPoly), polygonText(home.GrayPOlyPoly));
}

void TestCellGeometry::tinyThickCell_raisesThicknessAndTruncatesTowardZero()
{
    const TRect tiny{0, 0, 4, 4};
    COMPARE_EXACTLY(SegmentThickness(isThick, false, 4, 4), 4.0);
    // -1.5 truncates to -1, not -2.
    QVERIFY(segmentText(params(ik7segment, isThick), tiny, 1).startsWith(QStringLiteral("(0,4) (-1,0) ")));
}

void TestCellGeometry::decimalPoint_keepsExtendedPrecision()
{
    // t is the double just below 16/3, so 22 + 3t/2 stays just below 30.
    QCOMPARE(segmentText(params(ik7segment), TRect{0, 0, 32, 32}, 8),
             QStringLiteral("(24,28) (25,25) (28,25) (29,28) (28,30) (25,30)"));

    Tpoints small;
    BuildSegment(params(ik7segment), TRect{0, 0, 16, 16}, 8, small);
    COMPARE_EXACTLY(SegmentThickness(isNormal, false, 16, 16), 3.0);
    QCOMPARE(small[3].x(), 15);
}

void TestCellGeometry::matrixCell_dotsAndLetter()
{
    const CellParams matrix = params(ik5x7matrix);
    const TRect cell{0, 0, 30, 49};
    QCOMPARE(dotText(matrix, cell, 1, 1), QStringLiteral("(2,0) (4,0) (4,4) (2,4)"));
    QCOMPARE(dotText(matrix, cell, 7, 5), QStringLiteral("(22,42) (24,42) (24,46) (22,46)"));

    PolygonLists out;
    BuildCell(matrix, cell, u'A', true, out);
    QCOMPARE(out.BlackN, 18);
    QCOMPARE(out.GrayN, 17);
    // Dots run row by row from the top, left to right: "A" starts with dot (1, 2) lit, (1, 1) unlit.
    QCOMPARE(polygonText(polygonAt(out.BlackPolyPoly, out.blackVertex, 0)), dotText(matrix, cell, 1, 2));
    QCOMPARE(polygonText(polygonAt(out.GrayPOlyPoly, out.grayVertex, 0)), dotText(matrix, cell, 1, 1));
    QCOMPARE(polygonText(polygonAt(out.GrayPOlyPoly, out.grayVertex, 16)), dotText(matrix, cell, 7, 4));
}

void TestCellGeometry::segmentThickness_data()
{
    QTest::addColumn<TQvIndicatorStyle>("style");
    QTest::addColumn<bool>("widened");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("expected");

    // The smaller side counts, whichever it is.
    QTest::newRow("thin") << isThin << false << 48 << 96 << 6.0;
    QTest::newRow("thin widened") << isThin << true << 96 << 48 << 8.0;
    QTest::newRow("normal") << isNormal << false << 60 << 90 << 10.0;
    QTest::newRow("normal widened") << isNormal << true << 90 << 60 << 12.0;
    QTest::newRow("thick") << isThick << false << 60 << 60 << 12.0;
    QTest::newRow("thick widened") << isThick << true << 90 << 63 << 14.0;
    QTest::newRow("normal, nearest double") << isNormal << false << 40 << 64 << 40.0 / 6;
    QTest::newRow("thin bound") << isThin << false << 15 << 100 << 2.0;
    QTest::newRow("thin widened bound") << isThin << true << 11 << 100 << 2.0;
    QTest::newRow("normal bound") << isNormal << false << 17 << 100 << 3.0;
    QTest::newRow("normal widened bound") << isNormal << true << 14 << 100 << 3.0;
    QTest::newRow("thick bound") << isThick << false << 19 << 100 << 4.0;
    QTest::newRow("thick widened bound") << isThick << true << 17 << 100 << 4.0;
    QTest::newRow("empty cell") << isNormal << false << 0 << 0 << 3.0;
}

void TestCellGeometry::segmentThickness()
{
    QFETCH(TQvIndicatorStyle, style);
    QFETCH(bool, widened);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, expected);
    COMPARE_EXACTLY(SegmentThickness(style, widened, width, height), expected);
}

void TestCellGeometry::matrixDotExtent_data()
{
    QTest::addColumn<TQvIndicatorStyle>("style");
    QTest::addColumn<bool>("widened");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("expected");

    QTest::newRow("thin") << isThin << false << 12.0 << 7.0;
    QTest::newRow("thin widened") << isThin << true << 12.0 << 5.0;
    QTest::newRow("normal") << isNormal << false << 12.0 << 8.0;
    QTest::newRow("normal widened") << isNormal << true << 12.0 << 7.0;
    QTest::newRow("thick") << isThick << false << 12.0 << 11.0;
    QTest::newRow("thick widened") << isThick << true << 12.0 << 8.0;
    QTest::newRow("normal, quarter pixels") << isNormal << false << 7.0 << 4.25;
    QTest::newRow("thin bound") << isThin << false << 3.0 << 1.5;
    QTest::newRow("normal bound") << isNormal << false << 4.0 << 2.5;
    QTest::newRow("thick bound") << isThick << false << 4.0 << 3.5;
    QTest::newRow("thick widened bound") << isThick << true << 4.0 << 3.5;
}

void TestCellGeometry::matrixDotExtent()
{
    QFETCH(TQvIndicatorStyle, style);
    QFETCH(bool, widened);
    QFETCH(double, pitch);
    QFETCH(double, expected);
    COMPARE_EXACTLY(MatrixDotExtent(style, widened, pitch), expected);
}

void TestCellGeometry::widening_followsMouseState_data()
{
    QTest::addColumn<bool>("moused");
    QTest::addColumn<TQvMouseAction>("action");
    QTest::addColumn<bool>("widened");

    QTest::newRow("away, width") << false << maWidth << false;
    QTest::newRow("away, both") << false << maBoth << false;
    QTest::newRow("over, none") << true << maNone << false;
    QTest::newRow("over, colour") << true << maColor << false;
    QTest::newRow("over, width") << true << maWidth << true;
    QTest::newRow("over, both") << true << maBoth << true;
}

void TestCellGeometry::widening_followsMouseState()
{
    QFETCH(bool, moused);
    QFETCH(TQvMouseAction, action);
    QFETCH(bool, widened);

    CellParams thin = params(ik7segment, isThin);
    thin.moused = moused;
    thin.mouseAction = action;
    QCOMPARE(thin.widened(), widened);

    // 48 x 48, thin: the top bar's thickness is m/8 = 6 pixels, widened m/6 = 8.
    Tpoints top;
    BuildSegment(thin, TRect{0, 0, 48, 48}, 3, top);
    QCOMPARE(top[4].y() - top[0].y(), widened ? 8 : 6);

    // 30 x 49, thin: dots of 2x/3 - 1 (2 by 3 pixels), widened x/2 - 1 (1 by 2 pixels).
    CellParams dots = thin;
    dots.kind = ik5x7matrix;
    QCOMPARE(dotText(dots, TRect{0, 0, 30, 49}, 1, 1),
             widened ? QStringLiteral("(2,0) (3,0) (3,2) (2,2)") : QStringLiteral("(2,0) (4,0) (4,3) (2,3)"));
}

void TestCellGeometry::buildCell_replacesEarlierOutput()
{
    PolygonLists reused;
    BuildCell(params(ik5x7matrix), kCell, u'W', false, reused);
    BuildCell(params(ik7segment), TRect{3, 4, 43, 68}, u'1', false, reused);

    PolygonLists fresh;
    BuildCell(params(ik7segment), TRect{3, 4, 43, 68}, u'1', false, fresh);
    QCOMPARE(reused.BlackN, 2);
    QCOMPARE(reused.GrayN, 6);
    QCOMPARE(reused.blackVertex, fresh.blackVertex);
    QCOMPARE(reused.grayVertex, fresh.grayVertex);
    QCOMPARE(polygonText(reused.BlackPolyPoly), polygonText(fresh.BlackPolyPoly));
    QCOMPARE(polygonText(reused.GrayPOlyPoly), polygonText(fresh.GrayPOlyPoly));
}

void TestCellGeometry::addPolygon_appendsPointsAndCount()
{
    Tpoints points = {{1, 1}};
    Tintegers vertex = {1};
    const TPoint triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    AddPolygon(points, vertex, triangle);
    QCOMPARE(polygonText(points), QStringLiteral("(1,1) (0,0) (5,0) (0,5)"));
    QCOMPARE(vertex, (Tintegers{1, 3}));
}

void TestCellGeometry::buildSegmentAndDot_setExactPointCounts()
{
    Tpoints polygon(20, TPoint(9, 9));
    BuildSegment(params(ik9segment), kCell, 9, polygon);
    QCOMPARE(polygon.size(), std::size_t{6});
    BuildMatrixDot(params(ik5x7matrix), kCell, 4, 3, polygon);
    QCOMPARE(polygon.size(), std::size_t{4});
}

QTEST_GUILESS_MAIN(TestCellGeometry)
#include "tst_cellgeometry.moc"
