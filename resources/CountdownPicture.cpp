#include "resources/CountdownPicture.h"

#include "resources/CupShape.h"
#include "resources/ProgramResources.h"

#include <QFile>
#include <QPainterPathStroker>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>

namespace CountdownPicture {

namespace {

// Colours of the badge, from the program's icon: the mug's outline for the ring, the tea for the pie.
constexpr char RingColour[] = "#143448";
constexpr char PieColour[] = "#c87a2a";
constexpr char BadgeFace[] = "#ffffff";
// The colour of one-colour icons in the icon naming convention; trays that recolour them replace it.
constexpr char SymbolicColour[] = "#bebebe";
// In the one-colour form the cup stays this far (units) away from the badge, so that the two read apart.
constexpr qreal SymbolicGap = 3.0;

QString number(qreal value)
{
    // Two decimals of a unit are a thirty-second of a pixel at 16 pixels: more would only lengthen the file.
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

QString pathData(const QPainterPath &path)
{
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            data += QStringLiteral("M%1 %2").arg(number(element.x), number(element.y));
            break;
        case QPainterPath::LineToElement:
            data += QStringLiteral("L%1 %2").arg(number(element.x), number(element.y));
            break;
        case QPainterPath::CurveToElement: {
            // A cubic curve: this element and the two that follow it.
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                            .arg(number(element.x), number(element.y), number(second.x), number(second.y),
                                 number(end.x), number(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return data;
}

QString filledPath(const QPainterPath &path, const char *colour)
{
    const char *rule = path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
    return QStringLiteral("<path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>")
            .arg(QLatin1String(colour), QLatin1String(rule), pathData(path));
}

QPainterPath disc(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The cup in one colour: body and rim, the handle's ring and the three wisps of steam, as in the program's icon.
QPainterPath cupSilhouette()
{
    QPainterPath body = CupBodyPath();
    body.addEllipse(QRectF(9.0, 22.0, 38.0, 10.0));

    // The handle: the icon's ring of 8 units around the ellipse (38, 31, 19 × 20).
    QPainterPath handle;
    handle.addEllipse(QRectF(34.0, 27.0, 27.0, 28.0));
    handle.addEllipse(QRectF(42.0, 35.0, 11.0, 12.0));
    handle.setFillRule(Qt::OddEvenFill);

    QPainterPath steam;
    const std::array<std::array<qreal, 3>, 3> wisps{{{20.0, 21.0, 9.0}, {29.0, 20.0, 3.5}, {38.0, 21.0, 9.0}}};
    for (const auto &[x, bottom, top] : wisps) {
        const qreal third = (bottom - top) / 3.0;
        steam.moveTo(x, bottom);
        steam.cubicTo(x - 6.0, bottom - third, x + 6.0, bottom - 2.0 * third, x, top);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(3.4);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);

    return body.united(handle).united(stroker.createStroke(steam)).simplified();
}

QByteArray colourCup()
{
    ProgramResources::Initialize();
    QFile icon(QStringLiteral(":/icons/brevolo.svg"));
    if (!icon.open(QIODevice::ReadOnly))
        return {};
    return icon.readAll();
}

} // namespace

int PieStep(double passedShare)
{
    if (!(passedShare > 0.0))
        return 0;
    return std::min(PieSteps, int(std::floor(passedShare * PieSteps)));
}

QPainterPath PieSector(int step, QPointF centre, qreal radius)
{
    QPainterPath sector;
    step = std::clamp(step, 0, PieSteps);
    if (step == 0)
        return sector;
    if (step == PieSteps)
        return disc(centre, radius);
    sector.moveTo(centre);
    // Qt's angles run counter-clockwise from three o'clock: twelve o'clock is 90 degrees, clockwise is negative.
    sector.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius), 90.0,
                 -360.0 * step / PieSteps);
    sector.closeSubpath();
    return sector;
}

QString Name(int step)
{
    return QStringLiteral("brevolo_countdown_%1").arg(std::clamp(step, 0, PieSteps), 2, 10, QLatin1Char('0'));
}

QByteArray ColourSvg(int step)
{
    const QPointF c = BadgeCentre;
    QString badge = QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>")
                            .arg(number(c.x()), number(c.y()), number(BadgeRadius), QLatin1String(BadgeFace));
    if (step > 0)
        badge += filledPath(PieSector(step, c, PieRadius), PieColour);
    badge += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" stroke-width=\"%5\"/>")
                     .arg(number(c.x()), number(c.y()), number(BadgeRadius - RingWidth / 2.0),
                          QLatin1String(RingColour), number(RingWidth));
    QByteArray svg = colourCup();
    // Without the cup (a resource that cannot be read) the badge alone still shows the time.
    if (!svg.contains("</svg>"))
        svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n</svg>\n";
    svg.insert(svg.lastIndexOf("</svg>"), QStringLiteral("  <!-- the time passed -->\n  %1\n").arg(badge).toUtf8());
    return svg;
}

QByteArray SymbolicSvg(int step)
{
    const QPointF c = BadgeCentre;
    const QPainterPath cup = cupSilhouette().subtracted(disc(c, BadgeRadius + SymbolicGap));
    QPainterPath ring = disc(c, BadgeRadius);
    ring.addEllipse(c, PieRadius, PieRadius);
    ring.setFillRule(Qt::OddEvenFill);
    QString shapes = filledPath(cup, SymbolicColour) + filledPath(ring, SymbolicColour);
    if (step > 0)
        shapes += filledPath(PieSector(step, c, PieRadius), SymbolicColour);
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 64 64\">"
                          "%1</svg>\n")
            .arg(shapes)
            .toUtf8();
}

} // namespace CountdownPicture
