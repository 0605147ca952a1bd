#pragma once

// Everything a frame of the segment display is drawn from, as a plain value: the published properties with the
// defaults the control is constructed with.

#include "display/IndicatorColors.h"
#include "display/IndicatorTypes.h"

#include <QString>

#include <cstdint>

namespace BrevoloDisplay::Pipeline {

struct IndicatorState
{
    std::int32_t SignNumber = 10;
    std::int32_t IndicatorWidth = 172; // pixels, unturned
    std::int32_t IndicatorHeight = 36; // pixels, unturned
    std::int32_t IndicatorAngle = 0; // tenths of a degree, counter-clockwise on screen
    std::int32_t IndicatorGap = 2; // pixels between the inner bevel and the cells
    QString IndicatorString;
    TQvIndicatorKind IndicatorKind = ik7segment;
    TQvBevelKind InnerBevel = bkDown;
    TQvBevelKind OuterBevel = bkUP;
    std::int32_t InnerBevelWidth = 2; // pixels
    std::int32_t OuterBevelWidth = 2; // pixels
    TColor BevelColor = 0xDDDDDD;
    TColor BackColor = 0xDDDDDD;
    TColor NumberForeColor = 0x363636;
    TColor NumberForeColor1 = 0x0000FF;
    TColor NumberBackColor = 0xD3D3D3;
    TQvIndicatorStyle IndicatorStyle = isNormal;
    TQvMouseAction MouseAction = maNone;
    TQvTransparentMode TransparentMode = tmNone;
    TQvColorScheme ColorScheme = csSilver;
    TQvMaterialShadowMode MaterialShadowMode = msmDark;
    TQvMaterialMode MaterialMode = mmStretch;
    TQvMaterialMode ForeMaterialMode = mmStretch;
};

} // namespace BrevoloDisplay::Pipeline
