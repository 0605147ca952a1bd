// The pixel rows of shapes a frame keeps between renders. Shapes are stored moved to the origin, which is only
// sound if the frame's own scan conversion gives a polygon moved by whole pixels exactly its pixels moved (it
// decides each pixel from integer differences of the corners): checked on some 25,000 seeded random polygons of
// every sort. Then the cache's poly-polygons against Qt's uncached conversion, with shapes repeated, more distinct
// shapes than the cache keeps, and corners past the own conversion's limit: the same pixels, or none where that
// poly-polygon is left to Qt.

#include "display/ScanConversion.h"
#include "display/ShapeSpanCache.h"

#include "RandomPolygons.h"

#include <QtTest>

#include <cstdint>

using namespace RandomPolygons;
using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

class ShapeSpanCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void movedPolygon_coversItsPixelsMoved_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("reach");
        QTest::addColumn<int>("moveLimit");
        QTest::addColumn<int>("cases");
        QTest::addColumn<quint64>("seed");
        // Within the frame's own coordinates, and then at the largest coordinates the cache still moves.
        const int frameLimit = 1 << 18;
        const int largest = (1 << 24) - 4096;
        QTest::newRow("convex") << int(Shape::convex) << 120 << frameLimit << 5000 << quint64(1);
        QTest::newRow("concave") << int(Shape::concave) << 120 << frameLimit << 5000 << quint64(2);
        QTest::newRow("self-intersecting") << int(Shape::selfIntersecting) << 120 << frameLimit << 5000 << quint64(3);
        QTest::newRow("degenerate") << int(Shape::degenerate) << 120 << frameLimit << 5000 << quint64(4);
        QTest::newRow("huge coordinates") << int(Shape::selfIntersecting) << 150 << largest << 5000 << quint64(5);
        // A scan conversion takes time for every row a polygon spans, so the tall ones are few.
        QTest::newRow("huge and tall") << int(Shape::concave) << 3000 << largest << 300 << quint64(6);
    }

    void movedPolygon_coversItsPixelsMoved()
    {
        QFETCH(int, shape);
        QFETCH(int, reach);
        QFETCH(int, moveLimit);
        QFETCH(int, cases);
        QFETCH(quint64, seed);
        Random random(seed);
        ScanConverter converter;
        PixelSpans moved;
        PixelSpans original;
        for (int i = 0; i < cases / randomCaseDivisor; ++i) {
            const QPolygon polygon =
                    randomPolygon(random, Shape(shape), reach).translated(randomMove(random, moveLimit));
            const QPoint move = randomMove(random, moveLimit);
            converter.convert(polygon.translated(move), moved);
            converter.convert(polygon, original);
            for (PixelSpan &span : original)
                span = {span.y + move.y(), span.left + move.x(), span.right + move.x()};
            if (moved != original)
                QFAIL(qPrintable(QStringLiteral("case %1: %2 moved by (%3, %4)")
                                         .arg(i)
                                         .arg(describe(polygon))
                                         .arg(move.x())
                                         .arg(move.y())));
        }
    }

    // Frames of groups drawn from a small set of shapes at random places, so that most groups are found in the
    // cache and some are not; one cache serves all frames of a row.
    void cachedPolyPolygon_matchesTheUncached_data()
    {
        QTest::addColumn<int>("distinctShapes");
        QTest::addColumn<int>("frames");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<QPoint>("centre");
        QTest::newRow("few shapes, mostly found") << 12 << 400 << quint64(11) << QPoint();
        QTest::newRow("more shapes than the cache keeps")
                << int(ShapeSpanCache::capacity) * 3 << 400 << quint64(12) << QPoint();
        // Frames with corners on both sides of the scan conversion's limit, the ones past it left to Qt.
        QTest::newRow("across the coordinate limit")
                << 12 << 200 << quint64(13) << QPoint(ScanCoordinateLimit - 200, -ScanCoordinateLimit);
    }

    void cachedPolyPolygon_matchesTheUncached()
    {
        QFETCH(int, distinctShapes);
        QFETCH(int, frames);
        QFETCH(quint64, seed);
        QFETCH(QPoint, centre);
        Random random(seed);
        // Each shape is a group of one to four polygons of mixed sorts, overlapping one another.
        std::vector<std::vector<QPolygon>> shapes(static_cast<std::size_t>(distinctShapes));
        for (auto &shape : shapes) {
            const int polygons = random.between(1, 4);
            for (int p = 0; p < polygons; ++p)
                shape.push_back(randomPolygon(random, Shape(random.between(0, 2)), 40));
        }
        ShapeSpanCache cache;
        PixelSpans spans;
        std::vector<QRect> rects;
        for (int f = 0; f < frames; ++f) {
            Tpoints points;
            Tintegers vertexCounts;
            Tintegers groups;
            const int groupCount = random.between(1, 10);
            for (int g = 0; g < groupCount; ++g) {
                const auto &shape = shapes[std::size_t(random.between(0, distinctShapes - 1))];
                const QPoint place = centre + randomMove(random, 300);
                for (const QPolygon &polygon : shape) {
                    for (QPoint p : polygon)
                        points.push_back(p + place);
                    vertexCounts.push_back(std::int32_t(polygon.size()));
                }
                groups.push_back(std::int32_t(shape.size()));
            }
            const auto polygonCount = std::int32_t(vertexCounts.size());
            // Converted exactly when every corner is within the own conversion's limit, else left to Qt.
            const bool converted = cache.polyPolygonSpans(points, vertexCounts, polygonCount, groups, spans);
            QCOMPARE(converted, ScanConvertible(points));
            QVERIFY(cache.size() <= ShapeSpanCache::capacity);
            if (!converted) {
                QVERIFY(spans.empty());
                continue;
            }
            // The same pixels; the rectangles they are cut into may differ with the order of combining.
            const QRegion cached = RegionFromSpans(spans, rects);
            const QRegion uncached = PolyPolygonRegion(points, vertexCounts, polygonCount);
            QCOMPARE(cached ^ uncached, QRegion());
            QCOMPARE(cached.boundingRect(), uncached.boundingRect());
        }
    }

    // Shapes are apart when their bounding rectangles, where they stand, share no pixel.
    void shapesApart_data()
    {
        QTest::addColumn<QPoint>("secondOffset");
        QTest::addColumn<bool>("apart");
        // Both shapes are the 10 x 10 pixel square at the origin; the first stays there, and a third far off.
        QTest::newRow("side by side") << QPoint(10, 0) << true;
        QTest::newRow("one pixel over") << QPoint(9, 0) << false;
        QTest::newRow("corners touching") << QPoint(9, 9) << false;
        QTest::newRow("diagonal, apart") << QPoint(10, 10) << true;
        QTest::newRow("above") << QPoint(0, -10) << true;
        QTest::newRow("on top") << QPoint(0, 0) << false;
    }

    void shapesApart()
    {
        QFETCH(QPoint, secondOffset);
        QFETCH(bool, apart);
        const auto square = [](QPoint at) {
            return Tpoints{at, at + QPoint(10, 0), at + QPoint(10, 10), at + QPoint(0, 10)};
        };
        const auto placed = [&](std::initializer_list<QPoint> places) {
            Tpoints points;
            for (QPoint at : places) {
                const Tpoints corners = square(at);
                points.insert(points.end(), corners.begin(), corners.end());
            }
            const Tintegers counts(places.size(), 4);
            std::vector<PlacedShape> shapes;
            ShapeSpanCache cache;
            const bool placedAll =
                    cache.placeGroups(points, counts, std::int32_t(counts.size()), Tintegers(places.size(), 1), shapes);
            return placedAll ? shapes : std::vector<PlacedShape>();
        };
        const auto forward = placed({QPoint(), secondOffset, QPoint(100, 100)});
        QCOMPARE(forward.size(), std::size_t(3));
        QCOMPARE(ShapesApart(forward), apart);
        QCOMPARE(ShapesApart(placed({QPoint(100, 100), secondOffset, QPoint()})), apart);
    }

    // Groups that do not add up to the polygons, and counts that do not add up to the points, are converted as
    // the uncached conversion reads them.
    void inconsistentGroups_convertAsUncached_data()
    {
        QTest::addColumn<Tintegers>("vertexCounts");
        QTest::addColumn<std::int32_t>("polygonCount");
        QTest::addColumn<Tintegers>("groups");
        QTest::newRow("groups short of the polygons") << Tintegers{4, 4, 4} << 3 << Tintegers{1, 1};
        QTest::newRow("groups beyond the polygons") << Tintegers{4, 4, 4} << 3 << Tintegers{2, 2};
        QTest::newRow("polygon count below the lists") << Tintegers{4, 4, 4} << 2 << Tintegers{1, 2};
        QTest::newRow("counts beyond the points") << Tintegers{4, 4, 8} << 3 << Tintegers{1, 1, 1};
        QTest::newRow("an empty polygon") << Tintegers{4, 0, 8} << 3 << Tintegers{1, 1, 1};
        QTest::newRow("a negative group") << Tintegers{4, 4, 4} << 3 << Tintegers{-1, 2, 1};
    }

    void inconsistentGroups_convertAsUncached()
    {
        QFETCH(Tintegers, vertexCounts);
        QFETCH(std::int32_t, polygonCount);
        QFETCH(Tintegers, groups);
        // Three overlapping squares.
        const Tpoints points{{0, 0},   {10, 0}, {10, 10}, {0, 10}, {5, 5},   {15, 5},
                             {15, 15}, {5, 15}, {8, 0},   {20, 0}, {20, 12}, {8, 12}};
        ShapeSpanCache cache;
        const QRegion expected = PolyPolygonRegion(points, vertexCounts, polygonCount);
        PixelSpans spans;
        QVERIFY(cache.polyPolygonSpans(points, vertexCounts, polygonCount, groups, spans));
        std::vector<QRect> rects;
        QCOMPARE(RegionFromSpans(spans, rects), expected);
        QCOMPARE(cache.size(), std::size_t(0));
    }
};

QTEST_APPLESS_MAIN(ShapeSpanCacheTest)
#include "tst_shape_span_cache.moc"
