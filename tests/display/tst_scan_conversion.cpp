// The frame's own scan conversion against Qt's QRegion(QPolygon, Qt::OddEvenFill): the same pixels on well over
// a hundred thousand seeded random polygons of every sort, poly-polygons as the exclusive-or of their polygons'
// regions, the region made from spans the very region Qt builds, and the coordinate limit past which callers keep
// Qt's conversion.

#include "display/ScanConversion.h"

#include "RandomPolygons.h"

#include <QtTest>

#include <algorithm>
#include <cstdint>

using namespace RandomPolygons;
using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// A region's pixels as spans, in the order the conversion gives them (SpansOfRegion is itself checked below).
PixelSpans spansOf(const QRegion &region)
{
    PixelSpans spans;
    SpansOfRegion(region, spans);
    return spans;
}

// What breaks the form QRegion keeps its rectangles in, or nothing.
QString formFault(const QRegion &region)
{
    const std::vector<QRect> rects(region.begin(), region.end());
    std::size_t previousBand = 0;
    std::size_t band = 0;
    while (band < rects.size()) {
        std::size_t end = band + 1;
        for (; end < rects.size() && rects[end].top() == rects[band].top(); ++end) {
            if (rects[end].bottom() != rects[band].bottom())
                return QStringLiteral("a band of two heights at row %1").arg(rects[band].top());
            if (rects[end].left() <= rects[end - 1].right() + 1)
                return QStringLiteral("rectangles touching at row %1").arg(rects[band].top());
        }
        if (band > 0) {
            if (rects[band].top() <= rects[previousBand].bottom())
                return QStringLiteral("bands overlapping at row %1").arg(rects[band].top());
            const bool sameSpans = end - band == band - previousBand
                    && std::equal(rects.begin() + std::ptrdiff_t(band), rects.begin() + std::ptrdiff_t(end),
                                  rects.begin() + std::ptrdiff_t(previousBand), [](const QRect &a, const QRect &b) {
                                      return a.left() == b.left() && a.right() == b.right();
                                  });
            if (sameSpans && rects[band].top() == rects[previousBand].bottom() + 1)
                return QStringLiteral("a band not joined to the same one above at row %1").arg(rects[band].top());
        }
        previousBand = band;
        band = end;
    }
    return {};
}

// Where two span lists first differ, for the failure message.
QString firstDifference(const PixelSpans &ours, const PixelSpans &qts)
{
    const auto [o, q] = std::mismatch(ours.begin(), ours.end(), qts.begin(), qts.end());
    const auto show = [](const PixelSpans &list, PixelSpans::const_iterator at) {
        return at == list.end() ? QStringLiteral("nothing")
                                : QStringLiteral("row %1: %2 to %3").arg(at->y).arg(at->left).arg(at->right);
    };
    return QStringLiteral("ours %1, Qt's %2").arg(show(ours, o), show(qts, q));
}

// The pixels the alternate rule covers, corner by corner: pixel (x, y) when an odd number of edges cross the row
// y at or left of x, an edge counting on the rows from its upper end up to but not including its lower end. In
// exact integer arithmetic, one pixel at a time, joined into spans.
PixelSpans oddEvenPixels(const QPolygon &polygon)
{
    PixelSpans spans;
    const QRect bounds = polygon.boundingRect();
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            bool inside = false;
            for (qsizetype i = 0; i < polygon.size(); ++i) {
                QPoint upper = polygon[i];
                QPoint lower = polygon[(i + 1) % polygon.size()];
                if (upper.y() > lower.y())
                    std::swap(upper, lower);
                if (y < upper.y() || y >= lower.y())
                    continue;
                // The crossing upper.x + (y - upper.y) * dx / dy lies at or left of x.
                const qint64 crossing = qint64(y - upper.y()) * (lower.x() - upper.x());
                if (crossing <= qint64(x - upper.x()) * (lower.y() - upper.y()))
                    inside = !inside;
            }
            if (!inside)
                continue;
            if (!spans.empty() && spans.back().y == y && spans.back().right == x)
                ++spans.back().right;
            else
                spans.push_back({y, x, x + 1});
        }
    }
    return spans;
}

// A polygon of `count` corners anywhere within `xReach` sideways and `yReach` up and down of `centre`.
QPolygon widePolygon(Random &random, QPoint centre, int xReach, int yReach)
{
    QPolygon polygon;
    const int count = random.between(3, 8);
    for (int i = 0; i < count; ++i)
        polygon << centre + QPoint(random.between(-xReach, xReach), random.between(-yReach, yReach));
    return polygon;
}

enum class Placement { nearOrigin, anywhereInLimit, wideAtLimit };

QPolygon placedPolygon(Random &random, Placement placement, int shape, int reach)
{
    const auto kind = Shape(shape);
    switch (placement) {
    case Placement::nearOrigin:
        return randomPolygon(random, kind, reach).translated(random.between(-50, 50), random.between(-50, 50));
    case Placement::anywhereInLimit: {
        const int room = ScanCoordinateLimit - reach;
        return randomPolygon(random, kind, reach).translated(random.between(-room, room), random.between(-room, room));
    }
    case Placement::wideAtLimit: {
        // Edges as long sideways as the limit allows, a few rows high: the steepest slopes in whole-pixel sums.
        const int halfWidth = ScanCoordinateLimit / 2;
        const QPoint centre(random.between(-halfWidth, halfWidth),
                            random.between(-ScanCoordinateLimit + reach, ScanCoordinateLimit - reach));
        QPolygon polygon = widePolygon(random, centre, halfWidth, reach);
        // Now and then a corner right at the limit.
        if (random.between(0, 3) == 0)
            polygon[0] = QPoint(random.between(0, 1) ? ScanCoordinateLimit : -ScanCoordinateLimit, centre.y());
        return polygon;
    }
    }
    return {};
}

} // namespace

class ScanConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void polygon_coversQtsPixels_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("reach");
        QTest::addColumn<int>("cases");
        QTest::addColumn<quint64>("seed");
        const int nearOrigin = int(Placement::nearOrigin);
        const int anywhere = int(Placement::anywhereInLimit);
        QTest::newRow("convex") << nearOrigin << int(Shape::convex) << 60 << 20000 << quint64(101);
        QTest::newRow("concave") << nearOrigin << int(Shape::concave) << 60 << 20000 << quint64(102);
        QTest::newRow("self-intersecting") << nearOrigin << int(Shape::selfIntersecting) << 60 << 20000 << quint64(103);
        QTest::newRow("degenerate") << nearOrigin << int(Shape::degenerate) << 60 << 20000 << quint64(104);
        // Few corners on few pixels: ties between crossings, corners on one row, spikes, everywhere.
        QTest::newRow("tiny") << nearOrigin << int(Shape::selfIntersecting) << 3 << 10000 << quint64(105);
        QTest::newRow("huge coordinates") << anywhere << int(Shape::selfIntersecting) << 60 << 8000 << quint64(106);
        QTest::newRow("huge, degenerate") << anywhere << int(Shape::degenerate) << 60 << 2000 << quint64(107);
        // A scan conversion takes time for every row a polygon spans, so the tall ones are few.
        QTest::newRow("huge and tall") << anywhere << int(Shape::concave) << 3000 << 200 << quint64(108);
        QTest::newRow("wide as the limit") << int(Placement::wideAtLimit) << 0 << 20 << 2000 << quint64(109);
    }

    void polygon_coversQtsPixels()
    {
        QFETCH(int, placement);
        QFETCH(int, shape);
        QFETCH(int, reach);
        QFETCH(int, cases);
        QFETCH(quint64, seed);
        Random random(seed);
        ScanConverter converter;
        PixelSpans spans;
        for (int i = 0; i < cases / randomCaseDivisor; ++i) {
            const QPolygon polygon = placedPolygon(random, Placement(placement), shape, reach);
            QVERIFY(ScanConvertible(polygon));
            converter.convert(polygon, spans);
            const PixelSpans expected = spansOf(QRegion(polygon, Qt::OddEvenFill));
            if (spans != expected)
                QFAIL(qPrintable(QStringLiteral("case %1: %2: %3")
                                         .arg(i)
                                         .arg(describe(polygon), firstDifference(spans, expected))));
        }
    }

    // Polygons that cross themselves follow the alternate rule at every pixel's top-left corner, as the frames
    // do; the region made from them is in QRegion's canonical form. Qt's own conversion lists the same pixels
    // for these, but for the quad its region has a band of two heights (rows 113-114 beside row 114 alone), so
    // QRegion's operations disagree about pixel (130, 114): & keeps it, ^ and - with a canonical region drop it.
    void polygon_followsTheOddEvenRule_data()
    {
        QTest::addColumn<QPolygon>("polygon");
        QTest::newRow("quad crossing near a shared corner")
                << QPolygon{QPoint(43, 16), QPoint(129, 130), QPoint(131, 113), QPoint(17, 199)};
        QTest::newRow("bow tie") << QPolygon{QPoint(0, 0), QPoint(20, 20), QPoint(20, 0), QPoint(0, 20)};
        QTest::newRow("pentagram") << QPolygon{QPoint(10, 0), QPoint(16, 19), QPoint(0, 7), QPoint(20, 7),
                                               QPoint(4, 19)};
        QTest::newRow("wide bevel face") << QPolygon{QPoint(0, 0), QPoint(47, 0), QPoint(-85, 132), QPoint(132, 132)};
    }

    void polygon_followsTheOddEvenRule()
    {
        QFETCH(QPolygon, polygon);
        ScanConverter converter;
        PixelSpans spans;
        converter.convert(polygon, spans);
        const PixelSpans expected = oddEvenPixels(polygon);
        QVERIFY(!expected.empty());
        QCOMPARE(spans, expected);
        std::vector<QRect> rects;
        const QRegion region = RegionFromSpans(spans, rects);
        QCOMPARE(formFault(region), QString());
        QCOMPARE(spansOf(region), expected);
        QCOMPARE(spansOf(QRegion(polygon, Qt::OddEvenFill)), expected);
    }

    // Limited to some rows, a conversion gives exactly those rows of the whole one, wherever the rows cut the
    // polygon: above it, through it, below it.
    void polygon_onSomeRows_isThoseRowsOfTheWhole()
    {
        Random random(501);
        ScanConverter converter;
        PixelSpans whole;
        PixelSpans some;
        for (int i = 0; i < 20000 / randomCaseDivisor; ++i) {
            const QPolygon polygon = randomPolygon(random, Shape(random.between(0, 3)), 60);
            const int first = random.between(-70, 70);
            const RowRange rows{first, first + random.between(0, 80)};
            converter.convert(polygon, whole);
            converter.convert(polygon, some, rows);
            std::erase_if(whole, [rows](const PixelSpan &span) { return span.y < rows.first || span.y >= rows.end; });
            if (some != whole)
                QFAIL(qPrintable(QStringLiteral("case %1: %2, rows %3 to %4: %5")
                                         .arg(i)
                                         .arg(describe(polygon))
                                         .arg(rows.first)
                                         .arg(rows.end)
                                         .arg(firstDifference(some, whole))));
        }
    }

    // Groups of overlapping polygons of mixed sorts, converted in one go, against the exclusive-or of Qt's
    // regions of each; then the same groups' spans moved and combined, against Qt's regions moved.
    void polyPolygon_isTheExclusiveOrOfItsPolygons_data()
    {
        QTest::addColumn<int>("reach");
        QTest::addColumn<int>("cases");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("overlapping") << 30 << 4000 << quint64(201);
        QTest::newRow("tiny, many ties") << 3 << 4000 << quint64(202);
    }

    void polyPolygon_isTheExclusiveOrOfItsPolygons()
    {
        QFETCH(int, reach);
        QFETCH(int, cases);
        QFETCH(quint64, seed);
        Random random(seed);
        ScanConverter converter;
        PixelSpans spans;
        PixelSpans combined;
        std::vector<std::int64_t> scratch;
        std::vector<std::size_t> cursors;
        for (int i = 0; i < cases / randomCaseDivisor; ++i) {
            Tpoints points;
            Tintegers counts;
            QRegion expected;
            const int polygons = random.between(1, 5);
            for (int p = 0; p < polygons; ++p) {
                const QPolygon polygon =
                        randomPolygon(random, Shape(random.between(0, 3)), reach)
                                .translated(random.between(-reach, reach), random.between(-reach, reach));
                points.insert(points.end(), polygon.begin(), polygon.end());
                counts.push_back(std::int32_t(polygon.size()));
                expected ^= QRegion(polygon, Qt::OddEvenFill);
            }
            converter.convert(points, counts, std::int32_t(counts.size()), spans);
            QCOMPARE(spans, spansOf(expected));

            // Each polygon's spans placed at a random move: their exclusive-or is that of the moved regions.
            std::vector<PixelSpans> each(counts.size());
            std::vector<PlacedSpans> placed;
            QRegion movedExpected;
            std::size_t at = 0;
            for (std::size_t p = 0; p < counts.size(); ++p) {
                const std::span<const TPoint> polygon(points.data() + at, std::size_t(counts[p]));
                at += std::size_t(counts[p]);
                converter.convert(polygon, each[p]);
                const QPoint move(random.between(-reach, reach), random.between(-reach, reach));
                placed.push_back({&each[p], move});
                movedExpected ^= QRegion(QPolygon(polygon.begin(), polygon.end()), Qt::OddEvenFill).translated(move);
            }
            ExclusiveOrOfSpans(placed, combined, scratch, cursors);
            QCOMPARE(combined, spansOf(movedExpected));
        }
    }

    // The counts are read as PolyPolygonRegion reads them: up to the polygon count, stopping at an empty
    // polygon or one that runs past the points.
    void polyPolygon_readsTheCountsAsGiven_data()
    {
        QTest::addColumn<Tintegers>("counts");
        QTest::addColumn<int>("polygonCount");
        QTest::addColumn<int>("polygonsRead");
        QTest::newRow("all three") << Tintegers{4, 4, 4} << 3 << 3;
        QTest::newRow("count below the list") << Tintegers{4, 4, 4} << 2 << 2;
        QTest::newRow("count beyond the list") << Tintegers{4, 4, 4} << 7 << 3;
        QTest::newRow("negative count") << Tintegers{4, 4, 4} << -1 << 0;
        QTest::newRow("stops at an empty polygon") << Tintegers{4, 0, 4} << 3 << 1;
        QTest::newRow("stops at a negative polygon") << Tintegers{4, -4, 4} << 3 << 1;
        QTest::newRow("stops where the points run out") << Tintegers{4, 4, 5} << 3 << 2;
    }

    void polyPolygon_readsTheCountsAsGiven()
    {
        QFETCH(Tintegers, counts);
        QFETCH(int, polygonCount);
        QFETCH(int, polygonsRead);
        // Three overlapping squares.
        const Tpoints points{{0, 0},   {10, 0}, {10, 10}, {0, 10}, {5, 5},   {15, 5},
                             {15, 15}, {5, 15}, {8, 0},   {20, 0}, {20, 12}, {8, 12}};
        QRegion expected;
        for (int p = 0; p < polygonsRead; ++p)
            expected ^= QRegion(QPolygon(points.begin() + 4 * p, points.begin() + 4 * p + 4), Qt::OddEvenFill);
        ScanConverter converter;
        PixelSpans spans;
        converter.convert(points, counts, polygonCount, spans);
        QCOMPARE(spans, spansOf(expected));
    }

    // The region made from the spans has Qt's pixels, in the form QRegion keeps (and its operations and its
    // comparison expect): bands of rows, one height to a band, left to right without touching, and no band
    // continuing the one above with the same rectangles. Never more rectangles than Qt's own conversion makes.
    void regionFromSpans_isCanonicalWithQtsPixels_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("convex") << int(Shape::convex) << quint64(301);
        QTest::newRow("concave") << int(Shape::concave) << quint64(302);
        QTest::newRow("self-intersecting") << int(Shape::selfIntersecting) << quint64(303);
        QTest::newRow("degenerate") << int(Shape::degenerate) << quint64(304);
    }

    void regionFromSpans_isCanonicalWithQtsPixels()
    {
        QFETCH(int, shape);
        QFETCH(quint64, seed);
        Random random(seed);
        ScanConverter converter;
        PixelSpans spans;
        std::vector<QRect> rects;
        for (int i = 0; i < 2000 / randomCaseDivisor; ++i) {
            const QPolygon polygon = randomPolygon(random, Shape(shape), 40);
            converter.convert(polygon, spans);
            const QRegion expected(polygon, Qt::OddEvenFill);
            const QRegion region = RegionFromSpans(spans, rects);
            QCOMPARE(spansOf(region), spansOf(expected));
            const QString fault = formFault(region);
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("case %1: %2: %3").arg(i).arg(describe(polygon), fault)));
            QVERIFY(region.rectCount() <= expected.rectCount());
            QCOMPARE(SpansBounds(spans), expected.boundingRect());
        }
    }

    // A region read back as spans, pixel by pixel against QRegion::contains; and the intersection of two span
    // lists against Qt's intersection of the regions.
    void spansOfRegion_andIntersection_data()
    {
        QTest::addColumn<int>("reach");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("small") << 6 << quint64(401);
        QTest::newRow("larger") << 30 << quint64(402);
    }

    void spansOfRegion_andIntersection()
    {
        QFETCH(int, reach);
        QFETCH(quint64, seed);
        Random random(seed);
        ScanConverter converter;
        PixelSpans first;
        PixelSpans second;
        PixelSpans both;
        for (int i = 0; i < 1000 / randomCaseDivisor; ++i) {
            // Regions of several bands and several rectangles in a band: exclusive-ors of overlapping polygons.
            QRegion region;
            for (int p = random.between(1, 3); p > 0; --p)
                region ^= QRegion(randomPolygon(random, Shape(random.between(0, 3)), reach), Qt::OddEvenFill);
            const PixelSpans spans = spansOf(region);
            const QRect bounds = region.boundingRect().adjusted(-1, -1, 1, 1);
            std::size_t at = 0;
            for (int y = bounds.top(); y <= bounds.bottom(); ++y)
                for (int x = bounds.left(); x <= bounds.right(); ++x) {
                    const bool inSpan =
                            at < spans.size() && spans[at].y == y && spans[at].left <= x && x < spans[at].right;
                    QCOMPARE(inSpan, region.contains(QPoint(x, y)));
                    if (inSpan && x + 1 == spans[at].right)
                        ++at;
                }
            QCOMPARE(at, spans.size());

            const QPolygon a = randomPolygon(random, Shape(random.between(0, 3)), reach);
            const QPolygon b = randomPolygon(random, Shape(random.between(0, 3)), reach);
            converter.convert(a, first);
            converter.convert(b, second);
            IntersectionOfSpans(first, second, both);
            QCOMPARE(both, spansOf(QRegion(a, Qt::OddEvenFill) & QRegion(b, Qt::OddEvenFill)));
        }
    }

    // Up to the limit the conversion is proved above; one pixel past it, on any axis and either sign, callers
    // are told to keep Qt's conversion.
    void coordinateLimit_data()
    {
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<bool>("convertible");
        const int limit = ScanCoordinateLimit;
        QTest::newRow("at the limit") << QPoint(limit, -limit) << true;
        QTest::newRow("right of it") << QPoint(limit + 1, 0) << false;
        QTest::newRow("left of it") << QPoint(-limit - 1, 0) << false;
        QTest::newRow("below it") << QPoint(0, limit + 1) << false;
        QTest::newRow("above it") << QPoint(0, -limit - 1) << false;
        QTest::newRow("at the integer's end") << QPoint(std::numeric_limits<int>::min(), 0) << false;
    }

    void coordinateLimit()
    {
        QFETCH(QPoint, corner);
        QFETCH(bool, convertible);
        const QPolygon polygon{QPoint(0, 0), QPoint(10, 0), corner};
        QCOMPARE(ScanConvertible(polygon), convertible);
    }
};

QTEST_APPLESS_MAIN(ScanConversionTest)
#include "tst_scan_conversion.moc"
