/*
 * Checks the colour helpers the display uses, with values in the 0x00BBGGRR layout. It covers
 * shading a colour 32 lighter or darker per channel with clamping, and ColorToRGB: plain colours
 * keep their low 24 bits, while colours carrying kSystemColorFlag read a QPalette role chosen by
 * their low byte. It also covers conversion to and from QColor, colour names in both directions,
 * and the five colours of each colour scheme. Palette lookups run against distinctPalette, where
 * each group and role holds its own non-black colour, so reading the wrong role or group shows up
 * as a different value.
 */
#include "display/IndicatorColors.h"

#include <QTest>

#include <array>

using namespace BrevoloDisplay;

// QTest calls each slot ending in _data before the slot of the same name without the suffix, then
// runs that slot once per row added, and QFETCH reads the row's columns by name.
class TestIndicatorColors : public QObject
{
    Q_OBJECT

private slots:
    void shadedColor_data();
    void shadedColor();

    void plainColor_keepsLow24Bits_data();
    void plainColor_keepsLow24Bits();
    void systemColor_takesItsPaletteRole_data();
    void systemColor_takesItsPaletteRole();
    void systemColor_neverCarriesFlag_andUnknownIndexIsBlack();
    void darkPalette_givesDarkButtonFace();
    void qcolorConversion_keepsChannelOrder();

    void names_data();
    void names();
    void everySystemColor_hasNameThatReadsBack();
    void unknownName_givesNothing();

    void silverScheme_equalsDefaults();
    void otherSchemes_differInBackOrFore();
    void hoverColors_blackOrangeAndMorayYellowAreUnique();
    void schemeRows_data();
    void schemeRows();
    void schemeOutOfRange_givesSilver();
};

// QTest::addColumn and QFETCH carry row values in QVariant, so every column type that is not a
// built-in meta type has to be declared here.
Q_DECLARE_METATYPE(QPalette::ColorGroup)
Q_DECLARE_METATYPE(QPalette::ColorRole)
Q_DECLARE_METATYPE(SchemeColors)

namespace {

// The three groups both palette builders fill. distinctPalette also adds 60 times a group's
// position to the red channel, which keeps the same role apart across groups.
constexpr std::array<QPalette::ColorGroup, 3> kGroups{QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// A palette in which every group and role holds a colour of its own, none of them black.
QPalette distinctPalette()
{
    // For group g and role r the colour is (60g + r, 11r, 200 - r). For example, Inactive (g = 1)
    // with role 5 gives (65, 55, 195). The blue channel stays far above zero, so no entry is
    // black.
    QPalette palette;
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // NoRole names no colour of the palette, so it is left out.
            if (role == QPalette::NoRole)
                continue;
            palette.setColor(kGroups[g], static_cast<QPalette::ColorRole>(role),
                             QColor(static_cast<int>(g) * 60 + role, role * 11, 200 - role));
        }
    }
    return palette;
}

// Every group and role gets the same colour, so a system colour resolves to that colour whichever
// role its index picks.
QPalette uniformPalette(const QColor &color)
{
    // Starts from a default palette, then overwrites every role except NoRole in the three groups.
    QPalette palette;
    for (QPalette::ColorGroup group : kGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole)
                palette.setColor(group, static_cast<QPalette::ColorRole>(role), color);
        }
    }
    return palette;
}

// Silver's colours in the member order of SchemeColors: back, bevel, number back, number fore, and
// the hover colour NumberForeColor1 (the order schemeRows compares).
const SchemeColors kDefaults{0xDDDDDD, 0xDDDDDD, 0xD3D3D3, 0x363636, 0x0000FF};

// The seven schemes the loops visit, silver included. otherSchemes skips silver because its
// colours are the defaults themselves.
constexpr std::array<TQvColorScheme, 7> kSchemes{csSilver, csInvSilver, csWhite, csBlack,
                                                 csPlasma, csInvPlasma, csMoray};

} // namespace

// The lighter and darker shades of a colour (bevels, unlit segments): 32 added to or taken from each channel.
void TestIndicatorColors::shadedColor_data()
{
    // lighter picks LighterColor when true and DarkerColor when false. Each channel is shifted by
    // 32 (0x20) and held to 0..255.
    QTest::addColumn<bool>("lighter");
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("expected");
    // 0x00BBGGRR: red 0x30, green 0x20, blue 0x10 become red 0x50, green 0x40, blue 0x30.
    QTest::newRow("lighter: each channel plus 32") << true << TColor{0x102030} << TColor{0x304050};
    // 0xDD + 0x20 = 0xFD in each channel, still under the cap.
    QTest::newRow("lighter: silver bevel") << true << TColor{0xDDDDDD} << TColor{0xFDFDFD};
    // 0xE0 + 0x20 = 0x100, one past 255, so each channel stops at 0xFF.
    QTest::newRow("lighter: 224 caps at 255") << true << TColor{0xE0E0E0} << TColor{0xFFFFFF};
    // 0xDF + 0x20 = 0xFF exactly: the largest value that needs no cap.
    QTest::newRow("lighter: 223 just below the cap") << true << TColor{0xDFDFDF} << TColor{0xFFFFFF};
    // Red 0xFF stays 0xFF, green 0xF0 would reach 0x110 and is capped to 0xFF, and blue 0x00
    // becomes 0x20, giving 0x20FFFF.
    QTest::newRow("lighter: channels capped on their own") << true << TColor{0x00F0FF} << TColor{0x20FFFF};
    // The top byte is discarded before shading, so the three zero channels each become 0x20 and
    // nothing above bit 23 survives.
    QTest::newRow("lighter: stray top byte dropped") << true << TColor{0x1F000000} << TColor{0x202020};
    // 0xDD - 0x20 = 0xBD in each channel.
    QTest::newRow("darker: silver bevel") << false << TColor{0xDDDDDD} << TColor{0xBDBDBD};
    // Red 0x80, green 0x20 (reaches exactly 0), blue 0x1F (floors at 0).
    QTest::newRow("darker: floors at zero") << false << TColor{0x1F2080} << TColor{0x000060};
    // Zero channels cannot go lower, so black is unchanged.
    QTest::newRow("darker: black stays") << false << TColor{0x000000} << TColor{0x000000};
    // 0xFF - 0x20 = 0xDF in each channel.
    QTest::newRow("darker: white") << false << TColor{0xFFFFFF} << TColor{0xDFDFDF};
}

void TestIndicatorColors::shadedColor()
{
    QFETCH(bool, lighter);
    QFETCH(TColor, color);
    QFETCH(TColor, expected);
    // A plain colour does not depend on the palette, but both functions take one because system
    // colours are resolved through it before shading (see darkPalette_givesDarkButtonFace).
    const TColor shaded = lighter ? LighterColor(color, distinctPalette()) : DarkerColor(color, distinctPalette());
    QCOMPARE(shaded, expected);
}

void TestIndicatorColors::plainColor_keepsLow24Bits_data()
{
    // Colours without the system flag: ColorToRGB returns the low 24 bits whatever the top byte
    // holds.
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("plain") << TColor{0x123456} << TColor{0x123456};
    // Whatever the top byte marks, the result is just the low 24 bits, 0xFFFFFF.
    QTest::newRow("none marker 0x1FFFFFFF") << TColor{0x1FFFFFFF} << TColor{0xFFFFFF};
    // The 0x02 top byte is dropped the same way, and the palette is not consulted.
    QTest::newRow("palette-relative 0x02") << TColor{0x02000080} << TColor{0x000080};
}

void TestIndicatorColors::plainColor_keepsLow24Bits()
{
    QFETCH(TColor, color);
    QFETCH(TColor, expected);
    QCOMPARE(ColorToRGB(color, distinctPalette()), expected);
}

void TestIndicatorColors::systemColor_takesItsPaletteRole_data()
{
    // For each system colour, the palette group and role whose colour it must take.
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    const QPalette::ColorGroup active = QPalette::Active;
    QTest::newRow("clBtnFace") << clBtnFace << active << QPalette::Window;
    QTest::newRow("clWindowText") << clWindowText << active << QPalette::WindowText;
    QTest::newRow("clWindow") << clWindow << active << QPalette::Base;
    QTest::newRow("clBtnText") << clBtnText << active << QPalette::ButtonText;
    QTest::newRow("clHighlight") << clHighlight << active << QPalette::Highlight;
    QTest::newRow("clHighlightText") << clHighlightText << active << QPalette::HighlightedText;
    QTest::newRow("clBtnShadow") << clBtnShadow << active << QPalette::Mid;
    QTest::newRow("clBtnHighlight") << clBtnHighlight << active << QPalette::Light;
    QTest::newRow("cl3DDkShadow") << cl3DDkShadow << active << QPalette::Shadow;
    QTest::newRow("cl3DLight") << cl3DLight << active << QPalette::Midlight;
    QTest::newRow("clInfoText") << clInfoText << active << QPalette::ToolTipText;
    QTest::newRow("clInfoBk") << clInfoBk << active << QPalette::ToolTipBase;
    // The one system colour read from the Disabled group. distinctPalette gives each group a
    // different red, so a lookup in Active would fail.
    QTest::newRow("clGrayText") << clGrayText << QPalette::Disabled << QPalette::Text;
    QTest::newRow("clHotLight") << clHotLight << active << QPalette::Link;
    // Only the low byte of a system colour is its index.
    QTest::newRow("flag with stray middle bytes") << TColor{0x8012340F} << active << QPalette::Window;
}

void TestIndicatorColors::systemColor_takesItsPaletteRole()
{
    QFETCH(TColor, color);
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    const QPalette palette = distinctPalette();
    // The expected value goes through FromQColor, so both sides share the same channel order and
    // the test checks only which role is read.
    QCOMPARE(ColorToRGB(color, palette), FromQColor(palette.color(group, role)));
}

void TestIndicatorColors::systemColor_neverCarriesFlag_andUnknownIndexIsBlack()
{
    const QPalette palette = distinctPalette();
    // All 256 low-byte values with the flag set. None of the results may keep the flag or any
    // top-byte bit.
    for (TColor index = 0; index <= 0xFF; ++index) {
        const TColor rgb = ColorToRGB(kSystemColorFlag | index, palette);
        QVERIFY2((rgb & 0xFF000000u) == 0, qPrintable(QString::number(index)));
        // Indices 0 to 30 have a colour except 25, the same set
        // everySystemColor_hasNameThatReadsBack finds named.
        const bool hasColor = index <= 30 && index != 25;
        // No role of the distinct palette is black, so only an index without colour gives black.
        QVERIFY2((rgb != clBlack) == hasColor, qPrintable(QString::number(index)));
    }
}

void TestIndicatorColors::darkPalette_givesDarkButtonFace()
{
    // A uniform 0x20 grey: clBtnFace gives 0x202020, lighter adds 0x20 to reach 0x404040, and
    // darker takes 0x20 to reach exactly 0, so shading works on the palette's value.
    const QPalette dark = uniformPalette(QColor(0x20, 0x20, 0x20));
    QCOMPARE(ColorToRGB(clBtnFace, dark), TColor{0x202020});
    QCOMPARE(LighterColor(clBtnFace, dark), TColor{0x404040});
    QCOMPARE(DarkerColor(clBtnFace, dark), TColor{0x000000});
    // QColor takes red 0xF0, green 0xE0, blue 0xD0, and in 0x00BBGGRR that is 0xD0E0F0. This shows
    // that red goes to the low byte.
    const QPalette light = uniformPalette(QColor(0xF0, 0xE0, 0xD0));
    QCOMPARE(ColorToRGB(clBtnFace, light), TColor{0xD0E0F0});
}

void TestIndicatorColors::qcolorConversion_keepsChannelOrder()
{
    // The low byte becomes red and the third byte blue. The top byte 0x80 does not become alpha,
    // which stays 255.
    const QColor color = ToQColor(0x80102030);
    QCOMPARE(color.red(), 0x30);
    QCOMPARE(color.green(), 0x20);
    QCOMPARE(color.blue(), 0x10);
    QCOMPARE(color.alpha(), 255);
    // Alpha 0x40 is dropped, and the channels are packed back as 0x00BBGGRR.
    QCOMPARE(FromQColor(QColor(0x30, 0x20, 0x10, 0x40)), TColor{0x102030});
}

void TestIndicatorColors::names_data()
{
    // Plain values are 0x00BBGGRR, so clRed is 0x0000FF and clBlue is 0xFF0000. System values
    // carry the 0x80 top byte and their index in the low byte.
    QTest::addColumn<QString>("name");
    QTest::addColumn<TColor>("value");
    QTest::newRow("clBlack") << "clBlack" << TColor{0x000000};
    QTest::newRow("clMaroon") << "clMaroon" << TColor{0x000080};
    QTest::newRow("clGreen") << "clGreen" << TColor{0x008000};
    QTest::newRow("clOlive") << "clOlive" << TColor{0x008080};
    QTest::newRow("clNavy") << "clNavy" << TColor{0x800000};
    QTest::newRow("clPurple") << "clPurple" << TColor{0x800080};
    QTest::newRow("clTeal") << "clTeal" << TColor{0x808000};
    QTest::newRow("clGray") << "clGray" << TColor{0x808080};
    QTest::newRow("clSilver") << "clSilver" << TColor{0xC0C0C0};
    QTest::newRow("clRed") << "clRed" << TColor{0x0000FF};
    QTest::newRow("clLime") << "clLime" << TColor{0x00FF00};
    QTest::newRow("clYellow") << "clYellow" << TColor{0x00FFFF};
    QTest::newRow("clBlue") << "clBlue" << TColor{0xFF0000};
    QTest::newRow("clFuchsia") << "clFuchsia" << TColor{0xFF00FF};
    QTest::newRow("clAqua") << "clAqua" << TColor{0xFFFF00};
    QTest::newRow("clWhite") << "clWhite" << TColor{0xFFFFFF};
    QTest::newRow("clScrollBar") << "clScrollBar" << TColor{0x80000000};
    QTest::newRow("clWindow") << "clWindow" << TColor{0x80000005};
    QTest::newRow("clWindowText") << "clWindowText" << TColor{0x80000008};
    QTest::newRow("clHighlight") << "clHighlight" << TColor{0x8000000D};
    QTest::newRow("clBtnFace") << "clBtnFace" << TColor{0x8000000F};
    QTest::newRow("clBtnText") << "clBtnText" << TColor{0x80000012};
    QTest::newRow("clInfoBk") << "clInfoBk" << TColor{0x80000018};
    QTest::newRow("clHotLight") << "clHotLight" << TColor{0x8000001A};
    QTest::newRow("clMenuBar") << "clMenuBar" << TColor{0x8000001E};
}

void TestIndicatorColors::names()
{
    QFETCH(QString, name);
    QFETCH(TColor, value);
    // ColorFromName ignores case, as the upper- and lower-case lookups show. ColorName returns the
    // name in its mixed-case spelling.
    QCOMPARE(ColorFromName(name), std::optional<TColor>(value));
    QCOMPARE(ColorFromName(name.toUpper()), std::optional<TColor>(value));
    QCOMPARE(ColorFromName(name.toLower()), std::optional<TColor>(value));
    QCOMPARE(ColorName(value), name);
}

void TestIndicatorColors::everySystemColor_hasNameThatReadsBack()
{
    // Each index from 0 to 30 except 25 has a name, and looking that name up gives back the same
    // flagged value.
    for (TColor index = 0; index <= 30; ++index) {
        const TColor color = kSystemColorFlag | index;
        const QString name = ColorName(color);
        QVERIFY2(name.isEmpty() == (index == 25), qPrintable(QString::number(index)));
        if (!name.isEmpty())
            QCOMPARE(ColorFromName(name), std::optional<TColor>(color));
    }
}

void TestIndicatorColors::unknownName_givesNothing()
{
    // Only whole names match: an extra letter, a missing "cl" prefix or a prefix of a real name
    // gives nothing, and so does an empty string.
    QVERIFY(!ColorFromName(u"").has_value());
    QVERIFY(!ColorFromName(u"clRedx").has_value());
    QVERIFY(!ColorFromName(u"Red").has_value());
    QVERIFY(!ColorFromName(u"clBtn").has_value());
    // A plain value with no name, and index 31 just past the named range, both give an empty name.
    QVERIFY(ColorName(0x123456).isEmpty());
    QVERIFY(ColorName(kSystemColorFlag | 31).isEmpty());
}

void TestIndicatorColors::silverScheme_equalsDefaults()
{
    // The whole struct is compared, so SchemeColors needs an operator== for QCOMPARE.
    QCOMPARE(ColorSchemeColors(csSilver), kDefaults);
}

void TestIndicatorColors::otherSchemes_differInBackOrFore()
{
    // Each scheme other than silver must differ from the defaults in its back colour or its number
    // colour. Each of its five values must also be plain, with no top byte, so none of them goes
    // through a palette.
    for (TQvColorScheme scheme : kSchemes) {
        if (scheme == csSilver)
            continue;
        const SchemeColors colors = ColorSchemeColors(scheme);
        QVERIFY2(colors.BackColor != kDefaults.BackColor || colors.NumberForeColor != kDefaults.NumberForeColor,
                 qPrintable(QString::number(scheme)));
        for (TColor c : {colors.BackColor, colors.BevelColor, colors.NumberBackColor, colors.NumberForeColor,
                         colors.NumberForeColor1})
            QVERIFY((c & 0xFF000000u) == 0);
    }
}

void TestIndicatorColors::hoverColors_blackOrangeAndMorayYellowAreUnique()
{
    // Each comparison pairs two bools, so it fails both when a scheme lacks its hover colour and
    // when another scheme shares it.
    for (TQvColorScheme scheme : kSchemes) {
        const TColor hover = ColorSchemeColors(scheme).NumberForeColor1;
        QCOMPARE(hover == TColor{0x0080FF}, scheme == csBlack);
        QCOMPARE(hover == clYellow, scheme == csMoray);
    }
}

void TestIndicatorColors::schemeRows_data()
{
    QTest::addColumn<TQvColorScheme>("scheme");
    QTest::addColumn<SchemeColors>("expected");
    // Rows are in SchemeColors member order. The silver row is kDefaults, checked by
    // silverScheme_equalsDefaults.
    QTest::newRow("csInvSilver") << csInvSilver << SchemeColors{0x000000, 0xDDDDDD, 0x363636, 0xDDDDDD, 0x0000FF};
    QTest::newRow("csWhite") << csWhite << SchemeColors{0xFFFFFF, 0xDDDDDD, 0xFFFFFF, 0x000000, 0x0000FF};
    QTest::newRow("csBlack") << csBlack << SchemeColors{0x000000, 0x808080, 0x000000, 0xFFFFFF, 0x0080FF};
    QTest::newRow("csPlasma") << csPlasma << SchemeColors{0x000080, 0x000080, 0x400080, 0x48BFFF, 0x80FFFF};
    QTest::newRow("csInvPlasma") << csInvPlasma << SchemeColors{0x48BFFF, 0x48BFFF, 0x57A3F7, 0x000080, 0x2747FC};
    QTest::newRow("csMoray") << csMoray << SchemeColors{0xA00000, 0xA00000, 0x804000, 0xDAF376, 0x00FFFF};
}

void TestIndicatorColors::schemeRows()
{
    QFETCH(TQvColorScheme, scheme);
    QFETCH(SchemeColors, expected);
    const SchemeColors actual = ColorSchemeColors(scheme);
    // Compared field by field so that a failure names the colour that differs.
    QCOMPARE(actual.BackColor, expected.BackColor);
    QCOMPARE(actual.BevelColor, expected.BevelColor);
    QCOMPARE(actual.NumberBackColor, expected.NumberBackColor);
    QCOMPARE(actual.NumberForeColor, expected.NumberForeColor);
    QCOMPARE(actual.NumberForeColor1, expected.NumberForeColor1);
}

void TestIndicatorColors::schemeOutOfRange_givesSilver()
{
    // Values outside the enumerated schemes, here 7 and 255, fall back to silver's colours.
    QCOMPARE(ColorSchemeColors(static_cast<TQvColorScheme>(7)), kDefaults);
    QCOMPARE(ColorSchemeColors(static_cast<TQvColorScheme>(255)), kDefaults);
}

// Runs the slots under a QCoreApplication, without a windowing system.
QTEST_GUILESS_MAIN(TestIndicatorColors)
#include "tst_indicator_colors.moc"
