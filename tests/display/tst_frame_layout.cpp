/*
 * Checks the frame pipeline from text to polygons. LayoutCells splits a string into per-cell
 * characters and decimal points. FrameMargin and CellSizeFor size the cells inside the gap and
 * bevels. BuildFramePolygons joins the built cells into offset, optionally turned, black and gray
 * polygon lists. PolyPolygonRegion turns one such list into a region. Each *_data table feeds the
 * slot of the same name, which fetches the columns in the order they were added; several rows push
 * sizes and gaps far out of range to pin that those frames come out empty.
 */
#include "display/FrameDrawing.h"
#include "display/FrameLayout.h"
#include "display/ScanConversion.h"
#include "MainWindowDisplay.h"

#include <QRandomGenerator>
#include <QtTest>

#include <numeric>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// Cells as short texts: the character, then "+" when its point is lit.
QStringList describe(const std::vector<CellContent> &cells)
{
    QStringList out;
    for (const CellContent &cell : cells)
        out << QString(QChar(cell.character)) + (cell.point ? QStringLiteral("+") : QString());
    return out;
}

} // namespace

class TestFrameLayout : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QStringList>("expected");
        const int segment = ik7segment;
        // Seven-segment layout right-aligns the text and lights the point on the cell before it:
        // "12.5" needs three cells out of five, so two blanks lead and "2" carries the point.
        QTest::newRow("12.5") << segment << "12.5" << 5 << QStringList{" ", " ", "1", "2+", "5"};
        // The colon takes a cell of its own on the nine-segment kind.
        QTest::newRow("00:00 nine") << int(ik9segment) << "00:00" << 5 << QStringList{"0", "0", ":", "0", "0"};
        // Over-long text keeps its first characters, and the point still joins the "3" before it.
        QTest::newRow("over-long keeps left") << segment << "3.14159" << 4 << QStringList{"3+", "1", "4", "1"};
        // A point with no character before it lights a blank cell of its own; the comma row below
        // expects the same.
        QTest::newRow("leading point") << segment << ".5" << 3 << QStringList{" ", " +", "5"};
        QTest::newRow("leading comma") << segment << ",5" << 3 << QStringList{" ", " +", "5"};
        // A second point in a row has no free character to join, so it fills a cell as a plain
        // ".".
        QTest::newRow("double point") << segment << "1..2" << 5 << QStringList{" ", " ", "1+", ".", "2"};
        // Each point pairs with its digit, so six characters fit three cells.
        QTest::newRow("points after each") << segment << "8.8.8." << 3 << QStringList{"8+", "8+", "8+"};
        QTest::newRow("comma") << segment << "-1,5" << 6 << QStringList{" ", " ", " ", "-", "1+", "5"};
        QTest::newRow("too long") << segment << "123456" << 5 << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("empty") << segment << "" << 3 << QStringList{" ", " ", " "};
        // The matrix kind never merges a point; it is laid out as its own "." cell.
        QTest::newRow("matrix point own cell")
                << int(ik5x7matrix) << "12.5" << 5 << QStringList{" ", "1", "2", ".", "5"};
        QTest::newRow("matrix too long") << int(ik5x7matrix) << "123456" << 5 << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("matrix AB") << int(ik5x7matrix) << "AB" << 4 << QStringList{" ", " ", "A", "B"};
        QTest::newRow("one cell") << segment << "7" << 1 << QStringList{"7"};
        // Letters pass through unchanged in either case.
        QTest::newRow("no case folding") << segment << "aA" << 2 << QStringList{"a", "A"};
    }

    void layout()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, cells);
        QFETCH(QStringList, expected);
        // Prefilled with a stray cell so the test shows the output is replaced, not appended to.
        std::vector<CellContent> laidOut{{u'x', true}};
        LayoutCells(text, cells, TQvIndicatorKind(kind), laidOut);
        QCOMPARE(describe(laidOut), expected);
    }

    // Only as much of the text is read as the cells can show; an unpaired surrogate is just a code unit.
    void layout_hostileText()
    {
        std::vector<CellContent> cells;
        const QString huge(1'000'000, u'8');
        LayoutCells(huge, 3, ik7segment, cells);
        QCOMPARE(describe(cells), (QStringList{"8", "8", "8"}));
        // Three code units with one merged point give two cells, right-aligned in three, so cell 0
        // is blank.
        const QChar units[] = {QChar(0xD800), QChar(u'.'), QChar(0xDC00)};
        const QString surrogates(units, 3);
        LayoutCells(surrogates, 3, ik9segment, cells);
        QCOMPARE(cells.size(), std::size_t(3));
        QCOMPARE(cells[1], (CellContent{0xD800, true}));
        QCOMPARE(cells[2], (CellContent{0xDC00, false}));
        // Zero cells gives an empty vector, however long the text.
        LayoutCells(huge, 0, ik7segment, cells);
        QVERIFY(cells.empty());
    }

    void cellSize_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("signs");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("cellHeight");
        const int none = bkNone;
        // Margin 6 is gap 2 plus 2 for each bevel (compare 2 with none and 4 with one); cell width
        // (172 - 12) / 10 = 16, height 36 - 12 = 24.
        QTest::newRow("defaults") << 2 << int(bkUP) << int(bkDown) << 172 << 36 << 10 << 6 << 16 << 24;
        // (172 - 12) / 7 = 22.8 rounds down to 22.
        QTest::newRow("seven signs") << 2 << int(bkUP) << int(bkDown) << 172 << 36 << 7 << 6 << 22 << 24;
        QTest::newRow("no bevels") << 2 << none << none << 172 << 36 << 10 << 2 << 16 << 32;
        // A negative margin leaves no inset: the full 172 / 10 = 17 and the full height 36 are
        // used.
        QTest::newRow("negative gap") << -20 << none << none << 172 << 36 << 10 << -20 << 17 << 36;
        // 10 - 12 is below zero, so the height falls back to the full 10 while the width keeps the
        // margin.
        QTest::newRow("no room") << 2 << int(bkUP) << int(bkDown) << 172 << 10 << 10 << 6 << 16 << 10;
        QTest::newRow("one bevel") << 2 << none << int(bkDown) << 172 << 36 << 10 << 4 << 16 << 28;
        // A margin wider than the indicator falls back to full size the same way.
        QTest::newRow("huge gap") << 100000 << none << none << 172 << 36 << 10 << 100000 << 17 << 36;
    }

    void cellSize()
    {
        QFETCH(int, gap);
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, signs);
        QFETCH(int, margin);
        QFETCH(int, cellWidth);
        QFETCH(int, cellHeight);
        IndicatorState state;
        state.IndicatorGap = gap;
        state.OuterBevel = TQvBevelKind(outer);
        state.InnerBevel = TQvBevelKind(inner);
        state.IndicatorWidth = width;
        state.IndicatorHeight = height;
        state.SignNumber = signs;
        // FrameMargin returns a 64-bit value, so huge gaps and bevels are compared without
        // wrapping.
        QCOMPARE(FrameMargin(state), std::int64_t(margin));
        const CellSize size = CellSizeFor(state, FrameMargin(state));
        QCOMPARE(size.width, cellWidth);
        QCOMPARE(size.height, cellHeight);
    }

    void mainWindowDisplay_geometry()
    {
        const IndicatorState state = mainWindowDisplay();
        // The main window's preset yields margin 7 and 35 × 51 cells.
        QCOMPARE(FrameMargin(state), std::int64_t(7));
        const CellSize size = CellSizeFor(state, 7);
        QCOMPARE(size.width, 35);
        QCOMPARE(size.height, 51);
    }

    void appendPolygons()
    {
        Tpoints points{{1, 1}};
        Tintegers vertex{1};
        std::int32_t count = 1;
        // Appending nothing with a zero count leaves points and counts as they were.
        AppendPolygons(points, {}, vertex, {}, count, 0);
        QCOMPARE(points.size(), std::size_t(1));
        QCOMPARE(count, 1);
        // Points are concatenated, vertex counts appended, and the polygon count grows by the
        // added one: 1 + 1 = 2.
        AppendPolygons(points, {{2, 2}, {3, 3}}, vertex, {2}, count, 1);
        QCOMPARE(points, (Tpoints{{1, 1}, {2, 2}, {3, 3}}));
        QCOMPARE(vertex, (Tintegers{1, 2}));
        QCOMPARE(count, 2);
    }

    // Upright in a control of the indicator's own size, the frame is the cells moved by the margin only, cell k
    // at x = (k - 1) × cell width; the lists keep their invariants.
    void framePolygons_areCellsMovedByTheMargin()
    {
        IndicatorState state;
        state.IndicatorString = QStringLiteral("12.5");
        state.SignNumber = 5;
        PolygonLists frame;
        FrameScratch scratch;
        // With default state and a control of the indicator's own size, the expected frame below
        // uses margin 6, as in the defaults row.
        BuildFramePolygons(state, false, QSize(172, 36), frame, scratch);

        PolygonLists expected;
        PolygonLists cell;
        const CellSize size = CellSizeFor(state, 6);
        const std::vector<CellContent> cells{{u' ', false}, {u' ', false}, {u'1', false}, {u'2', true}, {u'5', false}};
        for (int k = 0; k < 5; ++k) {
            // Each cell is built with default parameters in a rect starting at the origin, then
            // moved by k cell widths.
            BuildCell(CellParams{}, TRect{k * size.width, 0, (k + 1) * size.width, size.height}, cells[k].character,
                      cells[k].point, cell);
            AppendPolygons(expected.BlackPolyPoly, cell.BlackPolyPoly, expected.blackVertex, cell.blackVertex,
                           expected.BlackN, cell.BlackN);
            AppendPolygons(expected.GrayPOlyPoly, cell.GrayPOlyPoly, expected.grayVertex, cell.grayVertex,
                           expected.GrayN, cell.GrayN);
        }
        // Moving every point by the margin on both axes should reproduce the frame exactly.
        OffsetPoints(expected.BlackPolyPoly, 6, 6);
        OffsetPoints(expected.GrayPOlyPoly, 6, 6);
        QCOMPARE(frame.BlackPolyPoly, expected.BlackPolyPoly);
        QCOMPARE(frame.GrayPOlyPoly, expected.GrayPOlyPoly);
        QCOMPARE(frame.blackVertex, expected.blackVertex);
        // One vertex count per black polygon.
        QCOMPARE(qsizetype(frame.BlackN), qsizetype(frame.blackVertex.size()));
        // Five cells of eight elements each, split between black and gray.
        QCOMPARE(frame.GrayN + frame.BlackN, 5 * 8);
        // The gray counts sum to the number of gray points, so no point is left unclaimed.
        QCOMPARE(std::accumulate(frame.grayVertex.begin(), frame.grayVertex.end(), 0), int(frame.GrayPOlyPoly.size()));
    }

    // Turned by a quarter in a control of the turned size, every point moves as the window outline's corners do.
    void framePolygons_turnWithTheIndicator()
    {
        IndicatorState state = mainWindowDisplay();
        PolygonLists upright;
        PolygonLists turned;
        FrameScratch scratch;
        BuildFramePolygons(state, false, QSize(193, 65), upright, scratch);
        // The same scratch is reused for the turned build; the control swaps width and height to
        // match the quarter turn.
        state.IndicatorAngle = 900;
        BuildFramePolygons(state, false, QSize(65, 193), turned, scratch);
        QCOMPARE(turned.BlackN, upright.BlackN);
        QCOMPARE(turned.BlackPolyPoly.size(), upright.BlackPolyPoly.size());
        // (x, y) turns to (y, -x) about the origin, and the centre's correction (64, 128) is followed by the
        // centring offset (-64, 64).
        for (std::size_t i = 0; i < upright.BlackPolyPoly.size(); ++i)
            QCOMPARE(turned.BlackPolyPoly[i], QPoint(upright.BlackPolyPoly[i].y(), 192 - upright.BlackPolyPoly[i].x()));
    }

    void framePolygons_outOfRangeFrameIsEmpty_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("drawn");
        // The widest case still drawn.
        QTest::newRow("largest") << 32000 << 36 << 2 << true;
        // The cells lie at x = 804 ... 31194 and y = 804 ... 904: the widest indicator plus the margin passes
        // 32767, the cells themselves do not.
        QTest::newRow("32000 x 100, gap 800") << 32000 << 100 << 800 << true;
        // Too little room for the margin: the cells take the indicator's full width from x = 16004 on.
        QTest::newRow("cells pushed past the limit") << 32000 << 36 << 16000 << false;
        // A width far past the limit gives an empty frame.
        QTest::newRow("wide") << 100000 << 36 << 2 << false;
        QTest::newRow("huge gap") << 172 << 36 << 100000 << false;
        QTest::newRow("huge negative gap") << 172 << 36 << -100000 << false;
        // The largest int must not overflow the layout arithmetic and yields no frame.
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << 36 << 2 << false;
    }

    void framePolygons_outOfRangeFrameIsEmpty()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, gap);
        QFETCH(bool, drawn);
        IndicatorState state;
        state.IndicatorWidth = width;
        state.IndicatorHeight = height;
        state.IndicatorGap = gap;
        state.IndicatorString = QStringLiteral("8");
        PolygonLists frame;
        FrameScratch scratch;
        // The control size stays fixed; only the indicator's own width, height and gap vary.
        BuildFramePolygons(state, false, QSize(172, 36), frame, scratch);
        QCOMPARE(frame.BlackN > 0, drawn);
        QCOMPARE(frame.GrayN > 0, drawn);
        // Every cell is built, blank ones included: eight elements to a seven-segment cell.
        QCOMPARE(frame.BlackN + frame.GrayN, drawn ? 8 * state.SignNumber : 0);
    }

    // One outline for many polygons gives exactly the exclusive-or of their regions.
    void polyPolygonRegion_isTheExclusiveOr()
    {
        // A fixed seed keeps any failing round reproducible.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 50; ++round) {
            Tpoints points;
            Tintegers counts;
            QRegion expected;
            // One to six polygons of three to six points, in a box small enough that they often
            // overlap and cross themselves.
            const int polygons = 1 + random.bounded(6);
            for (int p = 0; p < polygons; ++p) {
                const int count = 3 + random.bounded(4);
                QPolygon polygon;
                for (int i = 0; i < count; ++i)
                    polygon << QPoint(random.bounded(-5, 60), random.bounded(-5, 40));
                points.insert(points.end(), polygon.begin(), polygon.end());
                counts.push_back(count);
                // Odd-even fill per polygon, combined by exclusive-or, is the region the single
                // outline must match.
                expected ^= QRegion(polygon, Qt::OddEvenFill);
            }
            QCOMPARE(PolyPolygonRegion(points, counts, polygons), expected);
        }
        // Zero polygons give an empty region.
        QVERIFY(PolyPolygonRegion({}, {}, 0).isEmpty());
    }
};

// Runs the slots under a core application, with no window system needed for QRegion and QPolygon.
QTEST_GUILESS_MAIN(TestFrameLayout)
#include "tst_frame_layout.moc"
