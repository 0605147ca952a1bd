// The tray's picture of a running countdown: the pie's steps, and the pictures drawn by an SVG renderer at the
// sizes trays ask for, sampled inside the badge in each quarter of the clock face.

#include "resources/CountdownPicture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace CountdownPicture;

namespace {

// Icon sizes trays draw at: 16 and 22 pixels, and the same at 1.5 and 2 times for dense screens.
const QList<int> TraySizes{16, 22, 24, 32, 44, 48, 64};

const QColor PieColour(0xc8, 0x7a, 0x2a);
const QColor FaceColour(Qt::white);
const QColor RingColour(0x14, 0x34, 0x48);
const QColor SymbolicColour(0xbe, 0xbe, 0xbe);

QImage render(const QByteArray &svg, int size)
{
    QSvgRenderer renderer(svg);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

// The pixel of `image` at `units` (on the icon's 64-unit square).
QColor at(const QImage &image, QPointF units)
{
    const qreal scale = image.width() / 64.0;
    return image.pixelColor(int(units.x() * scale), int(units.y() * scale));
}

// A point inside the pie's disc in the middle of quarter `quarter` of the clock face (0: twelve to three, 1:
// three to six, 2: six to nine, 3: nine to twelve).
QPointF inQuarter(int quarter)
{
    const qreal angle = qDegreesToRadians(45.0 + 90.0 * quarter);
    const qreal distance = 0.55 * PieRadius;
    return BadgeCentre + QPointF(distance * std::sin(angle), -distance * std::cos(angle));
}

bool near(const QColor &seen, const QColor &wanted, int tolerance = 40)
{
    return std::abs(seen.red() - wanted.red()) <= tolerance && std::abs(seen.green() - wanted.green()) <= tolerance
            && std::abs(seen.blue() - wanted.blue()) <= tolerance && seen.alpha() > 215;
}

QString describe(const QColor &colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

class TestCountdownPicture : public QObject
{
    Q_OBJECT

private slots:
    void pieStep_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("step");
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("a quarter") << 0.25 << 15;
        QTest::newRow("half") << 0.5 << 30;
        QTest::newRow("all") << 1.0 << 60;
        QTest::newRow("just short of a quarter") << 0.2499 << 14;
        QTest::newRow("the last second of a run") << 179.0 / 180.0 << 59;
        QTest::newRow("below 0") << -0.5 << 0;
        QTest::newRow("above 1") << 1.5 << 60;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }

    void pieStep()
    {
        QFETCH(double, share);
        QFETCH(int, step);
        QCOMPARE(PieStep(share), step);
    }

    // The quarters of the clock face the pie covers: clockwise from twelve o'clock.
    void pie_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<QList<bool>>("covered");
        QTest::newRow("0") << 0.0 << QList<bool>{false, false, false, false};
        QTest::newRow("1/4") << 0.25 << QList<bool>{true, false, false, false};
        QTest::newRow("1/2") << 0.5 << QList<bool>{true, true, false, false};
        QTest::newRow("1") << 1.0 << QList<bool>{true, true, true, true};
    }

    void pie()
    {
        QFETCH(double, share);
        QFETCH(QList<bool>, covered);
        const int step = PieStep(share);

        // The sector itself: as large as the disc when full, a quarter of it at a quarter.
        const QPainterPath sector = PieSector(step, BadgeCentre, PieRadius);
        for (int quarter = 0; quarter < 4; ++quarter)
            QCOMPARE(sector.contains(inQuarter(quarter)), covered[quarter]);

        for (int size : TraySizes) {
            const QImage colour = render(ColourSvg(step), size);
            const QImage symbolic = render(SymbolicSvg(step), size);
            QVERIFY2(!colour.isNull() && !symbolic.isNull(), "the renderer refused a picture");
            for (int quarter = 0; quarter < 4; ++quarter) {
                const QPointF point = inQuarter(quarter);
                const QColor seen = at(colour, point);
                const QColor wanted = covered[quarter] ? PieColour : FaceColour;
                QVERIFY2(near(seen, wanted),
                         qPrintable(QStringLiteral("%1 pixels, quarter %2: %3, not %4")
                                            .arg(size)
                                            .arg(quarter)
                                            .arg(describe(seen), describe(wanted))));
                const int alpha = at(symbolic, point).alpha();
                QVERIFY2(covered[quarter] ? alpha > 215 : alpha < 40,
                         qPrintable(QStringLiteral("one colour, %1 pixels, quarter %2: alpha %3")
                                            .arg(size)
                                            .arg(quarter)
                                            .arg(alpha)));
            }
            // The ring around the pie, at twelve o'clock, in both forms.
            const QPointF ring = BadgeCentre - QPointF(0.0, BadgeRadius - RingWidth / 2.0);
            QVERIFY2(near(at(colour, ring), RingColour, 80), qPrintable(describe(at(colour, ring))));
            QVERIFY(at(symbolic, ring).alpha() > 150);
        }
    }

    // The colour picture is the program's icon with the badge on it: the cup's body shows at every size.
    void colourPicture_isTheProgramsIcon()
    {
        QFile icon(QStringLiteral(BREVOLO_SOURCE_DIR "/resources/icons/brevolo.svg"));
        QVERIFY(icon.open(QIODevice::ReadOnly));
        QByteArray cup = icon.readAll();
        cup.truncate(cup.lastIndexOf("</svg>"));
        QVERIFY(ColourSvg(0).startsWith(cup));
        for (int size : TraySizes) {
            const QColor body = at(render(ColourSvg(30), size), QPointF(20.0, 45.0));
            QVERIFY2(body.alpha() == 255 && body.blue() > body.red(), qPrintable(describe(body)));
        }
    }

    // The one-colour form uses nothing but the one colour, so that a tray can paint it over, and its cup keeps
    // clear of the badge.
    void symbolicPicture_isOneColour()
    {
        const QByteArray svg = SymbolicSvg(30);
        QVERIFY(!svg.contains("stroke"));
        QCOMPARE(svg.count("fill=\""), svg.count("fill=\"#bebebe\""));
        const QImage image = render(svg, 64);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 215)
                    QVERIFY2(near(pixel, SymbolicColour, 2),
                             qPrintable(QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(describe(pixel))));
            }
        // Between the cup and the ring: the gap.
        const QPointF gap =
                BadgeCentre + QPointF(-(BadgeRadius + 1.5) / std::sqrt(2.0), -(BadgeRadius + 1.5) / std::sqrt(2.0));
        QCOMPARE(at(image, gap).alpha(), 0);
        // The cup itself, left of the badge.
        QVERIFY(at(image, QPointF(16.0, 40.0)).alpha() > 200);
    }

    void names()
    {
        QCOMPARE(Name(0), QStringLiteral("brevolo_countdown_00"));
        QCOMPARE(Name(PieStep(0.25)), QStringLiteral("brevolo_countdown_15"));
        QCOMPARE(Name(PieSteps), QStringLiteral("brevolo_countdown_60"));
    }
};

QTEST_GUILESS_MAIN(TestCountdownPicture)
#include "tst_countdown_picture.moc"
