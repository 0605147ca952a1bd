#pragma once

// The display's property logic, the same for the widget and the Qt Quick item: what each write method tests before
// it stores (a count or width that is not positive, an unchanged value, a size that does not fit), what it stores
// (a scheme's five colours, a material's pixels and shaded copies), whether the control is loaded, and which
// properties a write changed, so that the one showing the display can signal exactly those. What follows a write
// on the screen (a window's size and shape, a scene's texture) is the showing class's business.

#include "display/FrameDrawing.h"
#include "display/IndicatorState.h"

#include <QImage>
#include <QSize>

#include <cstdint>

namespace BrevoloDisplay::Pipeline {

// The published properties, in declaration order.
enum class Property : std::uint8_t {
    ColorScheme,
    SignNumber,
    IndicatorWidth,
    IndicatorHeight,
    IndicatorAngle,
    IndicatorGap,
    Indicatorstring,
    IndicatorKind,
    InnerBevel,
    OuterBevel,
    InnerBevelWidth,
    OuterBevelWidth,
    BevelColor,
    BackColor,
    NumberForeColor,
    NumberForeColor1,
    NumberBackColor,
    IndicatorStyle,
    MouseAction,
    TransparentMode,
    BackMaterial,
    ForeMaterial,
    MaterialShadowMode,
    MaterialMode,
    ForeMaterialMode,
};

inline constexpr int PropertyCount = int(Property::ForeMaterialMode) + 1;

// A set of properties, one bit each.
class PropertySet
{
public:
    constexpr PropertySet() = default;
    constexpr PropertySet(Property property) : m_bits(bit(property)) { }

    constexpr bool contains(Property property) const { return (m_bits & bit(property)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr PropertySet &operator|=(PropertySet other)
    {
        m_bits |= other.m_bits;
        return *this;
    }
    friend constexpr PropertySet operator|(PropertySet a, PropertySet b) { return a |= b; }
    friend constexpr bool operator==(PropertySet, PropertySet) = default;

    // Calls `each` with every property of the set, in declaration order.
    template<typename Each>
    void forEach(Each each) const
    {
        for (int i = 0; i < PropertyCount; ++i)
            if (contains(Property(i)))
                each(Property(i));
    }

private:
    static constexpr std::uint32_t bit(Property property) { return std::uint32_t(1) << int(property); }
    std::uint32_t m_bits = 0;
};

// What a write did. An ignored write (a value its tests refuse) changes nothing at all; a taken one was stored and
// may still leave every value as it was (a scheme or a material written again).
struct Write
{
    bool taken = false;
    PropertySet changed;
};

// X11 windows cannot be larger than this, and it keeps every frame coordinate within the rotation's range.
inline constexpr int MaximumControlSide = 32767;

// The size of the indicator's bounding box at an angle (tenths of a degree), rounded half to even.
QSize TurnedSize(int indicatorWidth, int indicatorHeight, int angle);

// Whether that box fits a window (MaximumControlSide pixels a side) and a frame that can be drawn
// (MaximumFramePixels).
bool TurnedSizeFits(int indicatorWidth, int indicatorHeight, int angle);

// How the indicator answers a new size of its control.
enum class SizeFollowing : std::uint8_t {
    Follows, // upright or upside down: the indicator takes the control's width and height
    FollowsTurned, // a quarter turn: the same, swapped
    Refused, // any other angle: the indicator keeps its size, the control belongs at the turned size
};

class IndicatorProperties
{
public:
    // Every property at its default, not loaded, no material, not hovered.
    IndicatorProperties() = default;

    const IndicatorState &state() const { return m_state; }
    const FrameMaterials &materials() const { return m_materials; }

    // Size- and angle-related properties and ColorScheme only store their value until the control is loaded; from
    // then on every write takes full effect. Loading prepares the material copies; it happens once.
    bool isLoaded() const { return m_loaded; }
    void load();

    // The pointer is over the control. Returns whether the frame looks different for it: the hover effect is on.
    bool setMoused(bool moused);
    bool isMoused() const { return m_moused; }

    Write setSignNumber(int value);
    Write setIndicatorWidth(int value);
    Write setIndicatorHeight(int value);
    Write setIndicatorAngle(int value);
    Write setIndicatorGap(int value);
    Write setIndicatorstring(const QString &value);
    Write setIndicatorKind(TQvIndicatorKind value);
    Write setInnerBevel(TQvBevelKind value);
    Write setOuterBevel(TQvBevelKind value);
    Write setInnerBevelWidth(int value);
    Write setOuterBevelWidth(int value);
    Write setBevelColor(TColor value);
    Write setBackColor(TColor value);
    Write setNumberForeColor(TColor value);
    Write setNumberForeColor1(TColor value);
    Write setNumberBackColor(TColor value);
    Write setIndicatorStyle(TQvIndicatorStyle value);
    Write setMouseAction(TQvMouseAction value);
    Write setTransparentMode(TQvTransparentMode value);
    // Stored every time; on a loaded control the scheme's five colours are written too.
    Write setColorScheme(TQvColorScheme value);
    // Taken every time: the material is the picture's pixels (MaterialPixels) in a format the painter draws
    // directly, and the back material's shaded copies are made again. Changed when the pixels differ.
    Write setBackMaterial(const QImage &value);
    Write setForeMaterial(const QImage &value);
    Write setMaterialShadowMode(TQvMaterialShadowMode value);
    Write setMaterialMode(TQvMaterialMode value);
    Write setForeMaterialMode(TQvMaterialMode value);

    // The control's size changed: at a multiple of 90 degrees the indicator's width and height follow it (the
    // fields written as they are, without the write methods' tests), at any other angle it keeps its size.
    // `changed` receives the properties that changed.
    SizeFollowing followControlSize(QSize control, PropertySet &changed);

    // The control's size for the indicator's turned size, bounded to a window's largest.
    QSize controlSize() const;

private:
    void prepareMaterials();

    IndicatorState m_state;
    FrameMaterials m_materials;
    bool m_loaded = false;
    bool m_moused = false;
};

// Where a control cuts its frame to the turned indicator's outline itself, rather than leaving it to its window's
// shape.
enum class OutlineCut : std::uint8_t {
    AtDeviceResolution, // only a frame drawn at a ratio other than 1: a window's mask is a region of logical pixels
    Always, // every frame: the control has no window of its own to shape
};

// Renders the whole frame of a control `control` large, as both the widget and the item show it: the pipeline's
// frame at the ratio, premasked (PremaskFrame) to what stays visible of it. `outline` is the turned indicator's
// outline in the control's logical pixels, which the frame is cut to as `cut` says; the region of that outline in
// the bitmap's pixels is kept in the frame until the outline, the ratio or the bitmap's size changes, for at a high
// ratio it costs more than the rest of a render. An outline that covers the whole frame cuts nothing.
void RenderControlFrame(const IndicatorProperties &properties, QSize control, const QPalette &palette,
                        qreal devicePixelRatio, const std::optional<QPolygon> &outline, OutlineCut cut, Frame &frame);

} // namespace BrevoloDisplay::Pipeline
