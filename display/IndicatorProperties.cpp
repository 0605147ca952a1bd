#include "display/IndicatorProperties.h"

#include "display/DevicePixels.h"
#include "display/FrameLayout.h"
#include "display/MaterialShading.h"
#include "display/PointList.h"

#include <cmath>

namespace BrevoloDisplay::Pipeline {

namespace {

// A material in a format the painter draws directly: indexed pictures without a full colour table, and other
// rare formats, are converted once here instead of at every render. A material is its pixels, so a picture that
// carries a device pixel ratio loses it here, once, rather than at every render.
QImage drawableMaterial(const QImage &material)
{
    if (material.isNull())
        return {};
    return MaterialPixels(material.convertToFormat(material.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                              : QImage::Format_RGB32));
}

// Stores a value that differs from the field's; the write is taken and changes `property` then, else ignored.
template<typename T>
Write store(T &field, const T &value, Property property)
{
    if (field == value)
        return {};
    field = value;
    return {true, property};
}

// A colour written by a scheme: changed when it differs.
void writeColour(TColor &field, TColor value, Property property, PropertySet &changed)
{
    if (field != value)
        changed |= property;
    field = value;
}

} // namespace

QSize TurnedSize(int indicatorWidth, int indicatorHeight, int angle)
{
    const double alpha = TenthsToRadians(angle);
    const double c = std::cos(alpha);
    const double s = std::sin(alpha);
    const double width = std::fabs(c * indicatorWidth) + std::fabs(s * indicatorHeight);
    const double height = std::fabs(s * indicatorWidth) + std::fabs(c * indicatorHeight);
    return {roundToPixel(width), roundToPixel(height)};
}

bool TurnedSizeFits(int indicatorWidth, int indicatorHeight, int angle)
{
    const QSize turned = TurnedSize(indicatorWidth, indicatorHeight, angle);
    return turned.width() <= MaximumControlSide && turned.height() <= MaximumControlSide
            && qint64(turned.width()) * turned.height() <= MaximumFramePixels;
}

void IndicatorProperties::load()
{
    m_loaded = true;
    prepareMaterials();
}

bool IndicatorProperties::setMoused(bool moused)
{
    const bool changed = m_moused != moused;
    m_moused = moused;
    return changed && m_state.MouseAction != maNone;
}

void IndicatorProperties::prepareMaterials()
{
    BackMaterialCopies copies = PrepareMaterials(m_materials.back, m_state.MaterialShadowMode);
    m_materials.backDark = std::move(copies.D);
    m_materials.backLight = std::move(copies.L);
    m_materials.backShadow = std::move(copies.LD);
}

Write IndicatorProperties::setSignNumber(int value)
{
    if (value <= 0)
        return {};
    return store(m_state.SignNumber, std::int32_t(value), Property::SignNumber);
}

// A size or angle whose turned box does not fit is ignored before loading too, as a size that is not positive is:
// loading then applies only stored values that fit, and a form stores the width and height before the angle, so
// a combination that fits in the end is never refused on the way.

Write IndicatorProperties::setIndicatorWidth(int value)
{
    if (value <= 0 || value == m_state.IndicatorWidth
        || !TurnedSizeFits(value, m_state.IndicatorHeight, m_state.IndicatorAngle))
        return {};
    return store(m_state.IndicatorWidth, std::int32_t(value), Property::IndicatorWidth);
}

Write IndicatorProperties::setIndicatorHeight(int value)
{
    if (value <= 0 || value == m_state.IndicatorHeight
        || !TurnedSizeFits(m_state.IndicatorWidth, value, m_state.IndicatorAngle))
        return {};
    return store(m_state.IndicatorHeight, std::int32_t(value), Property::IndicatorHeight);
}

Write IndicatorProperties::setIndicatorAngle(int value)
{
    if (value == m_state.IndicatorAngle || !TurnedSizeFits(m_state.IndicatorWidth, m_state.IndicatorHeight, value))
        return {};
    return store(m_state.IndicatorAngle, std::int32_t(value), Property::IndicatorAngle);
}

Write IndicatorProperties::setIndicatorGap(int value)
{
    return store(m_state.IndicatorGap, std::int32_t(value), Property::IndicatorGap);
}

Write IndicatorProperties::setIndicatorstring(const QString &value)
{
    return store(m_state.IndicatorString, value, Property::Indicatorstring);
}

Write IndicatorProperties::setIndicatorKind(TQvIndicatorKind value)
{
    return store(m_state.IndicatorKind, value, Property::IndicatorKind);
}

Write IndicatorProperties::setInnerBevel(TQvBevelKind value)
{
    return store(m_state.InnerBevel, value, Property::InnerBevel);
}

Write IndicatorProperties::setOuterBevel(TQvBevelKind value)
{
    return store(m_state.OuterBevel, value, Property::OuterBevel);
}

Write IndicatorProperties::setInnerBevelWidth(int value)
{
    if (value <= 0)
        return {};
    return store(m_state.InnerBevelWidth, std::int32_t(value), Property::InnerBevelWidth);
}

Write IndicatorProperties::setOuterBevelWidth(int value)
{
    if (value <= 0)
        return {};
    return store(m_state.OuterBevelWidth, std::int32_t(value), Property::OuterBevelWidth);
}

Write IndicatorProperties::setBevelColor(TColor value)
{
    return store(m_state.BevelColor, value, Property::BevelColor);
}

Write IndicatorProperties::setBackColor(TColor value)
{
    return store(m_state.BackColor, value, Property::BackColor);
}

Write IndicatorProperties::setNumberForeColor(TColor value)
{
    return store(m_state.NumberForeColor, value, Property::NumberForeColor);
}

Write IndicatorProperties::setNumberForeColor1(TColor value)
{
    return store(m_state.NumberForeColor1, value, Property::NumberForeColor1);
}

Write IndicatorProperties::setNumberBackColor(TColor value)
{
    return store(m_state.NumberBackColor, value, Property::NumberBackColor);
}

Write IndicatorProperties::setIndicatorStyle(TQvIndicatorStyle value)
{
    return store(m_state.IndicatorStyle, value, Property::IndicatorStyle);
}

Write IndicatorProperties::setMouseAction(TQvMouseAction value)
{
    return store(m_state.MouseAction, value, Property::MouseAction);
}

Write IndicatorProperties::setTransparentMode(TQvTransparentMode value)
{
    return store(m_state.TransparentMode, value, Property::TransparentMode);
}

Write IndicatorProperties::setColorScheme(TQvColorScheme value)
{
    Write write{true, {}};
    if (m_state.ColorScheme != value)
        write.changed |= Property::ColorScheme;
    m_state.ColorScheme = value;
    if (!m_loaded)
        return write;
    const SchemeColors colors = ColorSchemeColors(value);
    writeColour(m_state.BackColor, colors.BackColor, Property::BackColor, write.changed);
    writeColour(m_state.BevelColor, colors.BevelColor, Property::BevelColor, write.changed);
    writeColour(m_state.NumberBackColor, colors.NumberBackColor, Property::NumberBackColor, write.changed);
    writeColour(m_state.NumberForeColor, colors.NumberForeColor, Property::NumberForeColor, write.changed);
    writeColour(m_state.NumberForeColor1, colors.NumberForeColor1, Property::NumberForeColor1, write.changed);
    return write;
}

Write IndicatorProperties::setBackMaterial(const QImage &value)
{
    QImage material = drawableMaterial(value);
    Write write{true, {}};
    if (material != m_materials.back)
        write.changed |= Property::BackMaterial;
    m_materials.back = std::move(material);
    prepareMaterials();
    return write;
}

Write IndicatorProperties::setForeMaterial(const QImage &value)
{
    QImage material = drawableMaterial(value);
    Write write{true, {}};
    if (material != m_materials.fore)
        write.changed |= Property::ForeMaterial;
    m_materials.fore = std::move(material);
    return write;
}

Write IndicatorProperties::setMaterialShadowMode(TQvMaterialShadowMode value)
{
    const Write write = store(m_state.MaterialShadowMode, value, Property::MaterialShadowMode);
    if (write.taken)
        prepareMaterials();
    return write;
}

Write IndicatorProperties::setMaterialMode(TQvMaterialMode value)
{
    return store(m_state.MaterialMode, value, Property::MaterialMode);
}

Write IndicatorProperties::setForeMaterialMode(TQvMaterialMode value)
{
    return store(m_state.ForeMaterialMode, value, Property::ForeMaterialMode);
}

SizeFollowing IndicatorProperties::followControlSize(QSize control, PropertySet &changed)
{
    const double alpha = TenthsToRadians(m_state.IndicatorAngle);
    SizeFollowing following = SizeFollowing::Refused;
    if (std::fabs(std::sin(alpha)) < 0.0001)
        following = SizeFollowing::Follows;
    else if (std::fabs(std::cos(alpha)) < 0.0001)
        following = SizeFollowing::FollowsTurned;
    else
        return following;
    const QSize indicator = following == SizeFollowing::Follows ? control : control.transposed();
    if (m_state.IndicatorHeight != indicator.height())
        changed |= Property::IndicatorHeight;
    if (m_state.IndicatorWidth != indicator.width())
        changed |= Property::IndicatorWidth;
    m_state.IndicatorHeight = indicator.height();
    m_state.IndicatorWidth = indicator.width();
    return following;
}

QSize IndicatorProperties::controlSize() const
{
    // The control cannot be larger than MaximumControlSide anyway; bounding the size first keeps a rectangle's
    // far edge (position + size - 1) within int when the indicator is up to 2^31 - 1 pixels wide.
    return TurnedSize(m_state.IndicatorWidth, m_state.IndicatorHeight, m_state.IndicatorAngle)
            .boundedTo(QSize(MaximumControlSide, MaximumControlSide));
}

void RenderControlFrame(const IndicatorProperties &properties, QSize control, const QPalette &palette,
                        qreal devicePixelRatio, const std::optional<QPolygon> &outline, OutlineCut cut, Frame &frame)
{
    RenderFrame(properties.state(), properties.isMoused(), control, properties.materials(), palette, frame,
                devicePixelRatio);
    // The ratio the bitmap was drawn at: 1 for a frame too large to draw at the screen's.
    const qreal ratio = frame.CanvasBitmap.devicePixelRatio();
    std::optional<DeviceOutline> &kept = frame.regions.deviceOutline;
    if (!outline || frame.CanvasBitmap.isNull() || (cut == OutlineCut::AtDeviceResolution && ratio == 1)) {
        PremaskFrame(frame);
        return;
    }
    const QSize bitmap = frame.CanvasBitmap.size();
    if (!kept || kept->outline != *outline || kept->ratio != ratio || kept->bitmap != bitmap) {
        QRegion region = OutlineRegion(*outline, ratio);
        // An upright outline covers the whole frame: nothing to cut.
        const bool coversFrame = (QRegion(frame.CanvasBitmap.rect()) - region).isEmpty();
        kept = DeviceOutline{*outline, ratio, bitmap,
                             coversFrame ? std::nullopt : std::optional<QRegion>(std::move(region))};
    }
    PremaskFrame(frame, kept->region);
}

} // namespace BrevoloDisplay::Pipeline
