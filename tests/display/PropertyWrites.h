#pragma once

// One write of each published property that changes its value from the default, and one that the write method
// refuses or that leaves the value as it is, by the widget's property names: the change signals of the widget and
// of the Qt Quick item (whose names begin with a small letter) are tested with the same writes. The materials,
// pictures for the widget and addresses for the item, are tested on their own.

#include "display/IndicatorTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

struct PropertyWrite
{
    QByteArray name;
    QVariant changing; // differs from the default
    QVariant unchanged; // refused (not positive), or the value the property holds by default
};

inline QList<PropertyWrite> propertyWrites()
{
    using namespace BrevoloDisplay;
    return {
            {"ColorScheme", QVariant::fromValue(csPlasma), QVariant::fromValue(csSilver)},
            {"SignNumber", 7, 0},
            {"IndicatorWidth", 150, -5},
            {"IndicatorHeight", 50, 0},
            {"IndicatorAngle", 900, 0},
            {"IndicatorGap", -3, 2},
            {"Indicatorstring", QStringLiteral("12:34"), QString()},
            {"IndicatorKind", QVariant::fromValue(ik9segment), QVariant::fromValue(ik7segment)},
            {"InnerBevel", QVariant::fromValue(bkUP), QVariant::fromValue(bkDown)},
            {"OuterBevel", QVariant::fromValue(bkNone), QVariant::fromValue(bkUP)},
            {"InnerBevelWidth", 4, 0},
            {"OuterBevelWidth", 1, -1},
            {"BevelColor", 0x808080u, 0xDDDDDDu},
            {"BackColor", 0x000080u, 0xDDDDDDu},
            {"NumberForeColor", 0x48BFFFu, 0x363636u},
            {"NumberForeColor1", 0x00FFFFu, 0x0000FFu},
            {"NumberBackColor", 0x400080u, 0xD3D3D3u},
            {"IndicatorStyle", QVariant::fromValue(isThick), QVariant::fromValue(isNormal)},
            {"MouseAction", QVariant::fromValue(maBoth), QVariant::fromValue(maNone)},
            {"TransparentMode", QVariant::fromValue(tmBackOnly), QVariant::fromValue(tmNone)},
            {"MaterialShadowMode", QVariant::fromValue(msmLight), QVariant::fromValue(msmDark)},
            {"MaterialMode", QVariant::fromValue(mmTile), QVariant::fromValue(mmStretch)},
            {"ForeMaterialMode", QVariant::fromValue(mmTile), QVariant::fromValue(mmStretch)},
    };
}

// The Qt Quick item's name of a widget property: the same with its first letter small.
inline QByteArray quickPropertyName(const QByteArray &widgetName)
{
    QByteArray name = widgetName;
    if (!name.isEmpty())
        name[0] = char(QChar::toLower(uint(uchar(name[0]))));
    return name;
}
