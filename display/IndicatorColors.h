#pragma once

// The display's colours: the 32-bit TColor with its named constants, resolution of system colours
// through a QPalette, the lighter and darker bevel shades, and the predefined colour schemes.

#include "display/BrevoloDisplayExport.h"
#include "display/IndicatorTypes.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace BrevoloDisplay {

// 0x00BBGGRR, red in the low byte. A system colour carries kSystemColorFlag and the index of a
// Windows COLOR_* entry in its low byte; it is stored as it stands and only resolved to RGB, through
// the palette of the widget that shows it, right before any channel arithmetic.
using TColor = std::uint32_t;

inline constexpr TColor kSystemColorFlag = 0x80000000u;

constexpr TColor SystemColor(std::uint8_t index)
{
    return kSystemColorFlag | index;
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// System colours by their COLOR_* index. Index 25 has no colour of its own.
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

// The colour of a VCL name such as "clBtnFace" or "CLRED" (letter case ignored); nothing for an
// unknown name.
BREVOLO_DISPLAY_EXPORT std::optional<TColor> ColorFromName(QStringView name);

// The VCL name of a colour ("clRed", "clBtnFace"), or an empty string when it has none.
BREVOLO_DISPLAY_EXPORT QString ColorName(TColor color);

// The RGB value 0x00BBGGRR of a colour; the result never carries the system flag.
// - A value with the top bit set is a system colour; only its low byte counts, as the index of a
//   COLOR_* entry, which is taken from the palette's active group whatever the window's state
//   (clBtnFace from Window so that the display blends into the window behind it, clWindowText from
//   WindowText, clGrayText from the disabled group's Text, and so on). An index above 30, and the
//   unused index 25, give black.
// - Any other value is a plain colour: its low 24 bits, so a stray top byte (clNone's 0x1F, a
//   palette-relative 0x02) is dropped.
BREVOLO_DISPLAY_EXPORT TColor ColorToRGB(TColor color, const QPalette &palette);

// An opaque QColor of an RGB value; the top byte is ignored, so resolve system colours first.
BREVOLO_DISPLAY_EXPORT QColor ToQColor(TColor rgbOnly);

// The 0x00BBGGRR value of a QColor's red, green and blue; its alpha is dropped.
BREVOLO_DISPLAY_EXPORT TColor FromQColor(const QColor &color);

// The bevel's lit shade: the colour resolved to RGB, each channel raised by 32 and capped at 255.
BREVOLO_DISPLAY_EXPORT TColor LighterColor(TColor color, const QPalette &palette);

// The bevel's shaded side: the colour resolved to RGB, each channel lowered by 32, floored at 0.
BREVOLO_DISPLAY_EXPORT TColor DarkerColor(TColor color, const QPalette &palette);

// The five colours that choosing a colour scheme writes.
struct SchemeColors
{
    TColor BackColor;
    TColor BevelColor;
    TColor NumberBackColor;
    TColor NumberForeColor;
    TColor NumberForeColor1; // lit segments while hovered

    friend bool operator==(const SchemeColors &a, const SchemeColors &b)
    {
        return a.BackColor == b.BackColor && a.BevelColor == b.BevelColor && a.NumberBackColor == b.NumberBackColor
                && a.NumberForeColor == b.NumberForeColor && a.NumberForeColor1 == b.NumberForeColor1;
    }
    friend bool operator!=(const SchemeColors &a, const SchemeColors &b) { return !(a == b); }
};

// The colours of a scheme; a value outside the enumeration gives csSilver's, the defaults.
BREVOLO_DISPLAY_EXPORT SchemeColors ColorSchemeColors(TQvColorScheme scheme);

} // namespace BrevoloDisplay
