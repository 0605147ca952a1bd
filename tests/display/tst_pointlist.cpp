/*
 * Tests the integer point-list helpers: rounding a double half to even, rounding to a pixel held
 * within int, turning points by an angle in tenths of a degree, turning them about a centre, and
 * moving them. Turned results are compared as polygonText strings, so a failure shows the whole
 * polygon. The last test checks that results past 32 bits are held at the int range's ends.
 */
#include "display/PointList.h"

#include "PolygonText.h"

#include <QTest>

#include <cmath>
#include <limits>

using Points = QList<QPoint>;
using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

class TestPointList : public QObject
{
    Q_OBJECT

private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void roundToPixel_holdsWithin32Bits();

    void rotatePoints_data();
    void rotatePoints();
    void rotatePoints_byZero_leavesEveryPoint();
    void rotatePointsAbout_turnsOutlineWithSeparateCorrection();
    void rotatePointsAbout_originCentre_equalsRotatePoints_data();
    void rotatePointsAbout_originCentre_equalsRotatePoints();
    void offsetPoints_movesEveryPoint();
    void extremeCoordinates_stayDefinedAndHeldInRange();
};

namespace {

// Copies a QList<QPoint> into Tpoints by iterator range, so data rows written as Points can feed
// the helpers.
Tpoints toList(const Points &points)
{
    return Tpoints(points.begin(), points.end());
}

const int kIntMax = std::numeric_limits<int>::max();
const int kIntMin = std::numeric_limits<int>::min();

} // namespace

void TestPointList::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2.5 to even below") << 2.5 << Q_INT64_C(2);
    QTest::newRow("3.5 to even above") << 3.5 << Q_INT64_C(4);
    QTest::newRow("-2.5 to even") << -2.5 << Q_INT64_C(-2);
    QTest::newRow("-3.5 to even") << -3.5 << Q_INT64_C(-4);
    QTest::newRow("0.5 to zero") << 0.5 << Q_INT64_C(0);
    // The rows around a half check that only exact ties go to even: the nearest doubles on either
    // side of a tie round to the nearer whole number.
    QTest::newRow("just below a half") << 0.49999999999999994 << Q_INT64_C(0);
    QTest::newRow("just above a half") << 2.5000000000000004 << Q_INT64_C(3);
    QTest::newRow("negative nearest") << -7.6 << Q_INT64_C(-8);
    QTest::newRow("whole stays") << 193.0 << Q_INT64_C(193);
    // This is 2^52 - 0.5, where doubles still hold halves: it is a tie between 4503599627370495,
    // which is odd, and 4503599627370496, so the even one wins.
    QTest::newRow("large tie to even") << 4503599627370495.5 << Q_INT64_C(4503599627370496);
}

void TestPointList::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    const double rounded = ::roundHalfEven(value);
    // The result must already be whole, so the cast below cannot hide a leftover fraction.
    QVERIFY(rounded == std::trunc(rounded)); // a whole number
    QCOMPARE(static_cast<qint64>(rounded), expected);
}

void TestPointList::roundToPixel_holdsWithin32Bits()
{
    // -64.5 ties to the even -64; 2147483647.5 rounds to 2^31, one past int's range, so it is held
    // at kIntMax, as are ±1e300.
    QCOMPARE(roundToPixel(-64.5), -64);
    QCOMPARE(roundToPixel(2147483646.5), 2147483646);
    QCOMPARE(roundToPixel(2147483647.5), kIntMax);
    QCOMPARE(roundToPixel(1e300), kIntMax);
    QCOMPARE(roundToPixel(-1e300), kIntMin);
}

void TestPointList::rotatePoints_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Points>("expected");

    QTest::newRow("quarter turn") << 900 << Points{{1000, 0}, {3, 4}, {0, 5}, {0, -5}, {0, 0}}
                                  << Points{{0, -1000}, {4, -3}, {5, 0}, {-5, 0}, {0, 0}};
    // With x' = x·cos + y·sin and y' = y·cos - x·sin, (3,4) turned 45 degrees gives (4.95, 0.71),
    // which rounds to (5,1).
    QTest::newRow("eighth turn") << 450 << Points{{10, 0}, {0, 5}, {3, 4}} << Points{{7, -7}, {4, 4}, {5, 1}};
    QTest::newRow("half turn") << 1800 << Points{{3, 4}, {-7, 0}, {0, 9}} << Points{{-3, -4}, {7, 0}, {0, -9}};
    QTest::newRow("quarter turn clockwise") << -900 << Points{{3, 4}, {0, 5}} << Points{{-4, 3}, {-5, 0}};
    // 4500 tenths is not reduced by the caller, yet it must give the quarter turn's result.
    QTest::newRow("full turn and more, not normalised")
            << 3600 + 900 << Points{{3, 4}, {32767, 0}} << Points{{4, -3}, {0, -32767}};
    QTest::newRow("largest pixel coordinates")
            << 1800 << Points{{32767, 32767}, {-32767, 32767}} << Points{{-32767, -32767}, {32767, -32767}};
}

void TestPointList::rotatePoints()
{
    QFETCH(int, angle);
    QFETCH(Points, points);
    QFETCH(Points, expected);

    Tpoints list = toList(points);
    RotatePoints(list, angle);
    QCOMPARE(polygonText(list), polygonText(toList(expected)));
}

void TestPointList::rotatePoints_byZero_leavesEveryPoint()
{
    const Tpoints original = {{1, 2}, {-193, 65}, {0, -7}, {32767, -32767}, {12, 0}, {0, 0}};
    Tpoints list = original;
    RotatePoints(list, 0);
    QCOMPARE(polygonText(list), polygonText(original));
}

void TestPointList::rotatePointsAbout_turnsOutlineWithSeparateCorrection()
{
    // A 193 x 65 outline about (96, 32), the integer half of its size: the correction is exactly
    // (64, 128), so the turned outline spans -65 to 128 vertically, one pixel off the exact turn.
    Tpoints outline = {{0, 0}, {193, 0}, {193, 65}, {0, 65}};
    RotatePointsAbout(outline, 96, 32, 900);
    QCOMPARE(polygonText(outline), QStringLiteral("(64,128) (64,-65) (129,-65) (129,128)"));

    // Moving by (-64, 64) brings the left edge to 0; the top stays one pixel above it, at -1.
    OffsetPoints(outline, -64, 64);
    QCOMPARE(polygonText(outline), QStringLiteral("(0,192) (0,-1) (65,-1) (65,192)"));
}

void TestPointList::rotatePointsAbout_originCentre_equalsRotatePoints_data()
{
    QTest::addColumn<int>("angle");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("450") << 450;
    QTest::newRow("900") << 900;
    QTest::newRow("-1234") << -1234;
    QTest::newRow("1800") << 1800;
    // 35999 is one tenth short of a full turn, the largest angle below it.
    QTest::newRow("35999") << 35999;
}

void TestPointList::rotatePointsAbout_originCentre_equalsRotatePoints()
{
    QFETCH(int, angle);
    const Tpoints original = {{0, 0}, {17, -3}, {-250, 99}, {0, 31}, {1000, 0}, {-5, -5}};
    Tpoints aboutOrigin = original;
    Tpoints plain = original;
    // About the origin, each angle must give exactly RotatePoints' result, so turning about a
    // centre adds nothing there.
    RotatePointsAbout(aboutOrigin, 0, 0, angle);
    RotatePoints(plain, angle);
    QCOMPARE(polygonText(aboutOrigin), polygonText(plain));
}

void TestPointList::offsetPoints_movesEveryPoint()
{
    Tpoints list = {{0, 0}, {-3, 7}, {100, -100}};
    OffsetPoints(list, 100, 10);
    QCOMPARE(polygonText(list), QStringLiteral("(100,10) (97,17) (200,-90)"));
}

void TestPointList::extremeCoordinates_stayDefinedAndHeldInRange()
{
    // Beyond pixel coordinates the sums and results would leave 32 bits; they are held at the
    // range's ends instead of wrapping.
    Tpoints moved = {{kIntMax - 1, kIntMin + 1}, {5, -5}};
    OffsetPoints(moved, 10, -10);
    QCOMPARE(polygonText(moved), QStringLiteral("(%1,%2) (15,-15)").arg(kIntMax).arg(kIntMin));

    // -kIntMin is kIntMax + 1, which is out of range, so it is held at kIntMax; kIntMax turns to
    // -kIntMax, which fits.
    Tpoints turned = {{kIntMin, 0}, {kIntMin, kIntMin}, {kIntMax, 0}};
    RotatePoints(turned, 1800);
    QCOMPARE(turned[0], QPoint(kIntMax, 0));
    QCOMPARE(turned[1], QPoint(kIntMax, kIntMax));
    QCOMPARE(turned[2], QPoint(-kIntMax, 0));

    Tpoints aboutFarCentre = {{0, 0}};
    // A half turn of (0,0) about (kIntMax, kIntMax) would land at twice kIntMax on each axis, so
    // both coordinates are held at kIntMax.
    RotatePointsAbout(aboutFarCentre, kIntMax, kIntMax, 1800);
    QCOMPARE(aboutFarCentre[0], QPoint(kIntMax, kIntMax));
}

QTEST_GUILESS_MAIN(TestPointList)
#include "tst_pointlist.moc"
