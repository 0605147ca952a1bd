#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QString>

// The picture of a running countdown for the desktop's tray: the program's cup with a round badge on its lower
// right whose filled part, a pie growing clockwise from twelve o'clock, is the part of the time that has passed.
// Scalable pictures (SVG), so that the tray draws them sharp at whatever size it needs, in two forms: the cup in
// its colours, and a one-colour ("symbolic") form that trays drawing their icons in the panel's colour recolour.
// All geometry is on the icon's 64-unit square, y growing downward.
namespace CountdownPicture {

// The pie moves in steps of 1/60 of the time: often enough to follow, rarely enough for the tray to keep up.
inline constexpr int PieSteps = 60;

// The badge: its centre, the outer edge of its ring and the ring's width; the pie fills the ring's inside.
inline constexpr QPointF BadgeCentre{47.0, 47.0};
inline constexpr qreal BadgeRadius = 16.0;
inline constexpr qreal RingWidth = 4.0;
inline constexpr qreal PieRadius = BadgeRadius - RingWidth;

// The step shown for the share of the time that has passed (0 to 1): rounded down, so that the pie is full only
// once the whole time has passed.
int PieStep(double passedShare);

// The pie of `step` (0 to PieSteps) around `centre`: empty at 0, a sector from twelve o'clock clockwise, the whole
// disc at PieSteps.
QPainterPath PieSector(int step, QPointF centre, qreal radius);

// The name of the pictures of `step`, for the tray to tell them apart: "brevolo_countdown_00" to "_60". No "-" in
// it: an icon lookup that does not find a name in the desktop's theme drops its last "-" part and tries again, and
// "brevolo-countdown-30" would end at the program's installed icon ("brevolo") before the tray's own folder is
// looked at.
QString Name(int step);

// The pictures of `step` as SVG documents: the cup in its colours, and the one-colour form.
QByteArray ColourSvg(int step);
QByteArray SymbolicSvg(int step);

} // namespace CountdownPicture
