#include "display/IndicatorColors.h"

#include <algorithm>
#include <array>

namespace BrevoloDisplay {

namespace {

struct NamedColor
{
    const char16_t *name;
    TColor color;
};

// The names the VCL gives its colours, in the VCL's order.
constexpr std::array<NamedColor, 50> kNamedColors{{
        {u"clBlack", clBlack},
        {u"clMaroon", clMaroon},
        {u"clGreen", clGreen},
        {u"clOlive", clOlive},
        {u"clNavy", clNavy},
        {u"clPurple", clPurple},
        {u"clTeal", clTeal},
        {u"clGray", clGray},
        {u"clSilver", clSilver},
        {u"clRed", clRed},
        {u"clLime", clLime},
        {u"clYellow", clYellow},
        {u"clBlue", clBlue},
        {u"clFuchsia", clFuchsia},
        {u"clAqua", clAqua},
        {u"clWhite", clWhite},
        {u"clMoneyGreen", clMoneyGreen},
        {u"clSkyBlue", clSkyBlue},
        {u"clCream", clCream},
        {u"clMedGray", clMedGray},
        {u"clActiveBorder", clActiveBorder},
        {u"clActiveCaption", clActiveCaption},
        {u"clAppWorkSpace", clAppWorkSpace},
        {u"clBackground", clBackground},
        {u"clBtnFace", clBtnFace},
        {u"clBtnHighlight", clBtnHighlight},
        {u"clBtnShadow", clBtnShadow},
        {u"clBtnText", clBtnText},
        {u"clCaptionText", clCaptionText},
        {u"clGradientActiveCaption", clGradientActiveCaption},
        {u"clGradientInactiveCaption", clGradientInactiveCaption},
        {u"clGrayText", clGrayText},
        {u"clHighlight", clHighlight},
        {u"clHighlightText", clHighlightText},
        {u"clHotLight", clHotLight},
        {u"clInactiveBorder", clInactiveBorder},
        {u"clInactiveCaption", clInactiveCaption},
        {u"clInactiveCaptionText", clInactiveCaptionText},
        {u"clInfoBk", clInfoBk},
        {u"clInfoText", clInfoText},
        {u"clMenu", clMenu},
        {u"clMenuBar", clMenuBar},
        {u"clMenuHighlight", clMenuHighlight},
        {u"clMenuText", clMenuText},
        {u"clScrollBar", clScrollBar},
        {u"cl3DDkShadow", cl3DDkShadow},
        {u"cl3DLight", cl3DLight},
        {u"clWindow", clWindow},
        {u"clWindowFrame", clWindowFrame},
        {u"clWindowText", clWindowText},
}};

struct PaletteEntry
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role; // NoRole: the index has no colour, it resolves to black
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr QPalette::ColorGroup kInactive = QPalette::Inactive;

// Where each COLOR_* index finds its colour in a Qt palette, by what the Windows colour paints.
constexpr std::array<PaletteEntry, 31> kSystemColorRoles{{
        {kActive, QPalette::Button}, //  0 scroll bar track
        {kActive, QPalette::Window}, //  1 desktop
        {kActive, QPalette::Highlight}, //  2 active title bar
        {kInactive, QPalette::Highlight}, //  3 inactive title bar
        {kActive, QPalette::Window}, //  4 menu background
        {kActive, QPalette::Base}, //  5 window (edit field) background
        {kActive, QPalette::Shadow}, //  6 window frame
        {kActive, QPalette::WindowText}, //  7 menu text
        {kActive, QPalette::WindowText}, //  8 window text
        {kActive, QPalette::HighlightedText}, //  9 active title text
        {kActive, QPalette::Window}, // 10 active border
        {kActive, QPalette::Window}, // 11 inactive border
        {kActive, QPalette::Mid}, // 12 MDI work space
        {kActive, QPalette::Highlight}, // 13 selection
        {kActive, QPalette::HighlightedText}, // 14 selected text
        {kActive, QPalette::Window}, // 15 button face: the window's own background
        {kActive, QPalette::Mid}, // 16 button shadow
        {QPalette::Disabled, QPalette::Text}, // 17 disabled text
        {kActive, QPalette::ButtonText}, // 18 button text
        {kInactive, QPalette::HighlightedText}, // 19 inactive title text
        {kActive, QPalette::Light}, // 20 button highlight
        {kActive, QPalette::Shadow}, // 21 3-D dark shadow
        {kActive, QPalette::Midlight}, // 22 3-D light
        {kActive, QPalette::ToolTipText}, // 23 tool tip text
        {kActive, QPalette::ToolTipBase}, // 24 tool tip background
        {kActive, QPalette::NoRole}, // 25 unused by Windows
        {kActive, QPalette::Link}, // 26 hot-tracked item
        {kActive, QPalette::Highlight}, // 27 active title gradient
        {kInactive, QPalette::Highlight}, // 28 inactive title gradient
        {kActive, QPalette::Highlight}, // 29 highlighted menu item
        {kActive, QPalette::Window}, // 30 flat menu bar
}};

constexpr TColor kRgbMask = 0x00FFFFFFu;

constexpr TColor FromChannels(int red, int green, int blue)
{
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}

// Adds delta to each of the three channels of an RGB value, holding each within 0 ... 255.
TColor ShiftChannels(TColor rgb, int delta)
{
    auto shifted = [&](int shift) { return std::clamp(static_cast<int>((rgb >> shift) & 0xFFu) + delta, 0, 255); };
    return FromChannels(shifted(0), shifted(8), shifted(16));
}

// The colour schemes, in the order of TQvColorScheme.
constexpr std::array<SchemeColors, 7> kSchemes{{
        // BackColor, BevelColor, NumberBackColor, NumberForeColor, NumberForeColor1
        {0xDDDDDD, 0xDDDDDD, 0xD3D3D3, 0x363636, clRed}, // csSilver
        {clBlack, 0xDDDDDD, 0x363636, 0xDDDDDD, clRed}, // csInvSilver
        {clWhite, 0xDDDDDD, clWhite, clBlack, clRed}, // csWhite
        {clBlack, clGray, clBlack, clWhite, 0x0080FF}, // csBlack
        {clMaroon, clMaroon, 0x400080, 0x48BFFF, 0x80FFFF}, // csPlasma
        {0x48BFFF, 0x48BFFF, 0x57A3F7, clMaroon, 0x2747FC}, // csInvPlasma
        {0xA00000, 0xA00000, 0x804000, 0xDAF376, clYellow}, // csMoray
}};

} // namespace

std::optional<TColor> ColorFromName(QStringView name)
{
    for (const NamedColor &entry : kNamedColors) {
        if (name.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.color;
    }
    return std::nullopt;
}

QString ColorName(TColor color)
{
    for (const NamedColor &entry : kNamedColors) {
        if (entry.color == color)
            return QString::fromUtf16(entry.name);
    }
    return {};
}

TColor ColorToRGB(TColor color, const QPalette &palette)
{
    if ((color & kSystemColorFlag) == 0)
        return color & kRgbMask;
    const std::size_t index = color & 0xFFu;
    if (index >= kSystemColorRoles.size())
        return clBlack;
    const PaletteEntry entry = kSystemColorRoles[index];
    if (entry.role == QPalette::NoRole)
        return clBlack;
    return FromQColor(palette.color(entry.group, entry.role));
}

QColor ToQColor(TColor rgbOnly)
{
    return QColor(static_cast<int>(rgbOnly & 0xFFu), static_cast<int>((rgbOnly >> 8) & 0xFFu),
                  static_cast<int>((rgbOnly >> 16) & 0xFFu));
}

TColor FromQColor(const QColor &color)
{
    const QRgb rgb = color.rgb();
    return FromChannels(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TColor LighterColor(TColor color, const QPalette &palette)
{
    return ShiftChannels(ColorToRGB(color, palette), 32);
}

TColor DarkerColor(TColor color, const QPalette &palette)
{
    return ShiftChannels(ColorToRGB(color, palette), -32);
}

SchemeColors ColorSchemeColors(TQvColorScheme scheme)
{
    const std::size_t index = scheme;
    return index < kSchemes.size() ? kSchemes[index] : kSchemes[csSilver];
}

} // namespace BrevoloDisplay
