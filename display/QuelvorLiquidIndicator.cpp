#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include "display/DevicePixels.h"
#include "display/FrameDrawing.h"
#include "display/IndicatorAccessible.h"
#include "display/IndicatorColors.h"
#include "display/MaterialShading.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtMath>

#include <cmath>

using namespace BrevoloDisplay::Pipeline;
namespace Pipeline = BrevoloDisplay::Pipeline;
using namespace QvTypes;

namespace {

// X11 windows cannot be larger than this, and it keeps every frame coordinate within the rotation's range.
constexpr int maximumControlSide = 32767;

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

// The control's pixel under a pointer position. Positions are fractional on a screen whose ratio is not whole;
// the pixel is the one that contains the position, so the last device pixel reports the control's last pixel.
QPoint pixelAt(const QPointF &position)
{
    return {qFloor(position.x()), qFloor(position.y())};
}

} // namespace

TQuelvorLiquidIndicator::TQuelvorLiquidIndicator(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    InstallIndicatorAccessibility();
    setOpaque(true);
    setMaximumSize(maximumControlSide, maximumControlSide);
    resize(d->m_state.IndicatorWidth, d->m_state.IndicatorHeight);
    UpdateWindowRegion();
    RenderFrame();
}

TQuelvorLiquidIndicator::~TQuelvorLiquidIndicator() = default;

TQvColorScheme TQuelvorLiquidIndicator::ColorScheme() const
{
    return d->m_state.ColorScheme;
}

int TQuelvorLiquidIndicator::SignNumber() const
{
    return d->m_state.SignNumber;
}

int TQuelvorLiquidIndicator::IndicatorWidth() const
{
    return d->m_state.IndicatorWidth;
}

int TQuelvorLiquidIndicator::IndicatorHeight() const
{
    return d->m_state.IndicatorHeight;
}

int TQuelvorLiquidIndicator::IndicatorAngle() const
{
    return d->m_state.IndicatorAngle;
}

int TQuelvorLiquidIndicator::IndicatorGap() const
{
    return d->m_state.IndicatorGap;
}

QString TQuelvorLiquidIndicator::Indicatorstring() const
{
    return d->m_state.IndicatorString;
}

TQvIndicatorKind TQuelvorLiquidIndicator::IndicatorKind() const
{
    return d->m_state.IndicatorKind;
}

TQvBevelKind TQuelvorLiquidIndicator::InnerBevel() const
{
    return d->m_state.InnerBevel;
}

TQvBevelKind TQuelvorLiquidIndicator::OuterBevel() const
{
    return d->m_state.OuterBevel;
}

int TQuelvorLiquidIndicator::InnerBevelWidth() const
{
    return d->m_state.InnerBevelWidth;
}

int TQuelvorLiquidIndicator::OuterBevelWidth() const
{
    return d->m_state.OuterBevelWidth;
}

uint TQuelvorLiquidIndicator::BevelColor() const
{
    return d->m_state.BevelColor;
}

uint TQuelvorLiquidIndicator::BackColor() const
{
    return d->m_state.BackColor;
}

uint TQuelvorLiquidIndicator::NumberForeColor() const
{
    return d->m_state.NumberForeColor;
}

uint TQuelvorLiquidIndicator::NumberForeColor1() const
{
    return d->m_state.NumberForeColor1;
}

uint TQuelvorLiquidIndicator::NumberBackColor() const
{
    return d->m_state.NumberBackColor;
}

TQvIndicatorStyle TQuelvorLiquidIndicator::IndicatorStyle() const
{
    return d->m_state.IndicatorStyle;
}

TQvMouseAction TQuelvorLiquidIndicator::MouseAction() const
{
    return d->m_state.MouseAction;
}

TQvTransparentMode TQuelvorLiquidIndicator::TransparentMode() const
{
    return d->m_state.TransparentMode;
}

TQvMaterialShadowMode TQuelvorLiquidIndicator::MaterialShadowMode() const
{
    return d->m_state.MaterialShadowMode;
}

TQvMaterialMode TQuelvorLiquidIndicator::MaterialMode() const
{
    return d->m_state.MaterialMode;
}

TQvMaterialMode TQuelvorLiquidIndicator::ForeMaterialMode() const
{
    return d->m_state.ForeMaterialMode;
}

bool TQuelvorLiquidIndicator::loadedOrDesigning() const
{
    return d->Imloaded || d->m_designing;
}

QImage TQuelvorLiquidIndicator::BackMaterial() const
{
    return d->m_materials->back;
}

QImage TQuelvorLiquidIndicator::ForeMaterial() const
{
    return d->m_materials->fore;
}

QPixmap TQuelvorLiquidIndicator::backMaterialPicture() const
{
    return QPixmap::fromImage(d->m_materials->back);
}

QPixmap TQuelvorLiquidIndicator::foreMaterialPicture() const
{
    return QPixmap::fromImage(d->m_materials->fore);
}

QSize TQuelvorLiquidIndicator::TurnedSize(int indicatorWidth, int indicatorHeight, int angle)
{
    const double alpha = TenthsToRadians(angle);
    const double c = std::cos(alpha);
    const double s = std::sin(alpha);
    const double width = std::fabs(c * indicatorWidth) + std::fabs(s * indicatorHeight);
    const double height = std::fabs(s * indicatorWidth) + std::fabs(c * indicatorHeight);
    return {roundToPixel(width), roundToPixel(height)};
}

bool TQuelvorLiquidIndicator::TurnedSizeFits(int indicatorWidth, int indicatorHeight, int angle)
{
    const QSize turned = TurnedSize(indicatorWidth, indicatorHeight, angle);
    return turned.width() <= maximumControlSide && turned.height() <= maximumControlSide
            && qint64(turned.width()) * turned.height() <= MaximumFramePixels;
}

void TQuelvorLiquidIndicator::Loaded()
{
    d->Imloaded = true;
    PrepareMaterials();
    UpdateWindowRegion();
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::RenderFrame()
{
    // At the ratio of the screen the control is on, so that a HiDPI screen gets every device pixel drawn.
    Pipeline::RenderFrame(d->m_state, d->Moused, size(), *d->m_materials, palette(), *d->m_frame, devicePixelRatio());
    PremaskFrame(*d->m_frame, deviceOutline());
    // Cut to an outline of its own, the frame leaves pixels of the mask unpainted, which the parent then fills.
    // Without a bitmap the opaque mode paints the back colour itself, and the transparent ones let the parent
    // show through everywhere.
    const bool hasBitmap = !d->m_frame->CanvasBitmap.isNull();
    setOpaque(hasBitmap ? d->m_frame->Premasked.isNull() : d->m_state.TransparentMode == tmNone);
    ++d->m_renderCount;
}

void TQuelvorLiquidIndicator::renderAndUpdate()
{
    RenderFrame();
    update();
}

void TQuelvorLiquidIndicator::PrepareMaterials()
{
    BackMaterialCopies copies = Pipeline::PrepareMaterials(d->m_materials->back, d->m_state.MaterialShadowMode);
    d->m_materials->backDark = std::move(copies.D);
    d->m_materials->backLight = std::move(copies.L);
    d->m_materials->backShadow = std::move(copies.LD);
}

void TQuelvorLiquidIndicator::UpdateWindowRegion()
{
    const Tpoints corners = PlacedIndicatorCorners(d->m_state, size());
    if (!parentWidget())
        return;
    QPolygon outline(corners.begin(), corners.end());
    // A mask is a region of logical pixels. At another ratio it covers the outline drawn in device pixels, and
    // painting cuts the frame to that finer outline (deviceOutline).
    const qreal ratio = devicePixelRatio();
    setMask(DrawsAtDeviceResolution(ratio) ? LogicalCover(OutlineRegion(outline, ratio), ratio)
                                           : QRegion(outline, Qt::OddEvenFill));
    d->m_windowOutline = std::move(outline);
}

std::optional<QRegion> TQuelvorLiquidIndicator::deviceOutline()
{
    const qreal ratio = d->m_frame->CanvasBitmap.devicePixelRatio();
    if (ratio == 1 || !d->m_windowOutline)
        return std::nullopt;
    // A turned outline's region costs more than the rest of a render at a high ratio, and it only changes with
    // the outline, the ratio or the frame's size.
    std::optional<DeviceOutline> &kept = d->m_frame->regions.deviceOutline;
    const QSize bitmap = d->m_frame->CanvasBitmap.size();
    if (kept && kept->outline == *d->m_windowOutline && kept->ratio == ratio && kept->bitmap == bitmap)
        return kept->region;
    QRegion outline = OutlineRegion(*d->m_windowOutline, ratio);
    // An upright outline covers the whole frame: nothing to cut.
    const bool coversFrame = (QRegion(d->m_frame->CanvasBitmap.rect()) - outline).isEmpty();
    kept = DeviceOutline{*d->m_windowOutline, ratio, bitmap,
                         coversFrame ? std::nullopt : std::optional<QRegion>(std::move(outline))};
    return kept->region;
}

void TQuelvorLiquidIndicator::postRefresh()
{
    // Posted events are delivered one by one and never merged: every post renders once.
    QCoreApplication::postEvent(this, new QEvent(CM_INDICATORREFRESH));
}

void TQuelvorLiquidIndicator::setOpaque(bool opaque)
{
    // Opaque: nothing behind the control is painted first. Otherwise the parent's background shows wherever the
    // clip region leaves the frame out.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

QRegion TQuelvorLiquidIndicator::outlineInParent() const
{
    QRegion outline = mask().isEmpty() ? QRegion(rect()) : mask();
    outline.translate(pos());
    return outline;
}

QRect TQuelvorLiquidIndicator::turnedGeometry() const
{
    // The control cannot be larger than maximumControlSide anyway; bounding the size first keeps the rectangle's
    // far edge (position + size - 1) within int when the indicator is up to 2^31 - 1 pixels wide.
    const QSize turned = TurnedSize(d->m_state.IndicatorWidth, d->m_state.IndicatorHeight, d->m_state.IndicatorAngle);
    return QRect(pos(), turned.boundedTo(QSize(maximumControlSide, maximumControlSide)));
}

void TQuelvorLiquidIndicator::applyResizeSteps()
{
    const QRegion before = parentWidget() ? outlineInParent() : QRegion();
    setGeometry(turnedGeometry());
    UpdateWindowRegion();
    if (QWidget *parent = parentWidget())
        parent->update(before);
    RenderFrame();
    if (QWidget *parent = parentWidget())
        parent->update();
}

void TQuelvorLiquidIndicator::applyAngleSteps()
{
    setGeometry(turnedGeometry());
    UpdateWindowRegion();
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::resizeEvent(QResizeEvent *event)
{
    // The control's own resize handling, its OnResize included, comes first; then the indicator follows the new
    // size, or the control returns to the turned size, which comes back here and is reported in its turn.
    QWidget::resizeEvent(event);
    emit OnResize(this);
    const double alpha = TenthsToRadians(d->m_state.IndicatorAngle);
    if (std::fabs(std::sin(alpha)) < 0.0001) {
        // Upright or upside down: the indicator follows whatever size the control is given.
        d->m_state.IndicatorHeight = height();
        d->m_state.IndicatorWidth = width();
        UpdateWindowRegion();
        postRefresh();
    } else if (std::fabs(std::cos(alpha)) < 0.0001) {
        // A quarter turn: the same with width and height swapped.
        d->m_state.IndicatorHeight = width();
        d->m_state.IndicatorWidth = height();
        UpdateWindowRegion();
        renderAndUpdate();
    } else {
        // Any other angle: the control keeps the bounding size of the turned indicator.
        const QRegion before = parentWidget() ? outlineInParent() : QRegion();
        setGeometry(turnedGeometry());
        if (QWidget *parent = parentWidget()) {
            parent->update(before);
            parent->update();
        }
        postRefresh();
    }
}

bool TQuelvorLiquidIndicator::event(QEvent *event)
{
    if (event->type() == CM_INDICATORREFRESH) {
        renderAndUpdate();
        return true;
    }
    // Moved to a screen of another pixel ratio: the outline and the frame are drawn again at the new resolution.
    if (event->type() == QEvent::ScreenChangeInternal && devicePixelRatio() != d->m_frame->devicePixelRatio) {
        UpdateWindowRegion();
        renderAndUpdate();
    }
    const bool handled = QWidget::event(event);
    // A form built by uic or QUiLoader sets the mark after every stored property (a dynamic property comes after
    // the declared ones): the control is loaded then, inside setupUi or QUiLoader::load, so that whatever the
    // program writes afterwards takes full effect.
    if (event->type() == QEvent::DynamicPropertyChange && !d->Imloaded
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == ReadFromForm
        && property(ReadFromForm).toBool())
        Loaded();
    // System colours come from the palette, which may still change after loading (a style or style sheet
    // polishing the control, a palette set on the window, a theme changed while running).
    if (event->type() == QEvent::PaletteChange)
        renderAndUpdate();
    return handled;
}

void TQuelvorLiquidIndicator::enterEvent(QEnterEvent *event)
{
    d->Moused = true;
    postRefresh();
    QWidget::enterEvent(event);
    emit onMouseEnter(this);
}

void TQuelvorLiquidIndicator::leaveEvent(QEvent *event)
{
    d->Moused = false;
    postRefresh();
    QWidget::leaveEvent(event);
    emit onMouseExit(this);
}

void TQuelvorLiquidIndicator::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = pixelAt(event->position());
    emit OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
    QWidget::mousePressEvent(event);
}

void TQuelvorLiquidIndicator::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = pixelAt(event->position());
    emit OnMouseMove(this, event->buttons(), event->modifiers(), at.x(), at.y());
    QWidget::mouseMoveEvent(event);
}

void TQuelvorLiquidIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = pixelAt(event->position());
    emit OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
    QWidget::mouseReleaseEvent(event);
}

void TQuelvorLiquidIndicator::connectNotify(const QMetaMethod &signal)
{
    // Qt reports moves without a held button only to a widget that tracks the mouse; tracking costs an event per
    // move, so it starts with the first listener.
    if (signal == QMetaMethod::fromSignal(&TQuelvorLiquidIndicator::OnMouseMove))
        setMouseTracking(true);
    QWidget::connectNotify(signal);
}

void TQuelvorLiquidIndicator::paintEvent(QPaintEvent *)
{
    // A ratio can change without a change of screen (a scale set while running); the frame then follows at the
    // next paint rather than being drawn scaled.
    if (devicePixelRatio() != d->m_frame->devicePixelRatio)
        RenderFrame();
    // In the transparent modes, and where the frame is cut to its outline in device pixels, only those pixels are
    // drawn, blended from the premasked frame. A frame drawn at device resolution carries its ratio and covers the
    // control's logical size.
    QPainter painter(this);
    // A control too large for a frame bitmap has no frame to copy: in the opaque mode its back colour covers
    // what was on the screen before (the transparent modes leave it to the parent).
    if (d->m_frame->CanvasBitmap.isNull()) {
        if (d->m_state.TransparentMode == tmNone)
            painter.fillRect(rect(), ToQColor(ColorToRGB(d->m_state.BackColor, palette())));
        return;
    }
    painter.drawImage(0, 0, d->m_frame->Premasked.isNull() ? d->m_frame->CanvasBitmap : d->m_frame->Premasked);
}

void TQuelvorLiquidIndicator::textChanged(const QString &previous)
{
    NotifyIndicatorTextChanged(this, previous, d->m_state.IndicatorString);
}

// The write methods.

void TQuelvorLiquidIndicator::setSignNumber(int value)
{
    if (value <= 0 || value == d->m_state.SignNumber)
        return;
    d->m_state.SignNumber = value;
    if (!loadedOrDesigning())
        return;
    UpdateWindowRegion();
    renderAndUpdate();
}

// A size or angle whose turned box does not fit is ignored before loading too, as a size that is not positive is:
// Loaded then applies only stored values that fit, and a form stores the width and height before the angle, so
// a combination that fits in the end is never refused on the way.

void TQuelvorLiquidIndicator::setIndicatorWidth(int value)
{
    if (value <= 0 || value == d->m_state.IndicatorWidth)
        return;
    if (!TurnedSizeFits(value, d->m_state.IndicatorHeight, d->m_state.IndicatorAngle))
        return;
    d->m_state.IndicatorWidth = value;
    if (loadedOrDesigning())
        applyResizeSteps();
}

void TQuelvorLiquidIndicator::setIndicatorHeight(int value)
{
    if (value <= 0 || value == d->m_state.IndicatorHeight)
        return;
    if (!TurnedSizeFits(d->m_state.IndicatorWidth, value, d->m_state.IndicatorAngle))
        return;
    d->m_state.IndicatorHeight = value;
    if (loadedOrDesigning())
        applyResizeSteps();
}

void TQuelvorLiquidIndicator::setIndicatorAngle(int value)
{
    if (value == d->m_state.IndicatorAngle)
        return;
    if (!TurnedSizeFits(d->m_state.IndicatorWidth, d->m_state.IndicatorHeight, value))
        return;
    d->m_state.IndicatorAngle = value;
    if (loadedOrDesigning())
        applyAngleSteps();
}

namespace {

// Stores a value that renders on every change; true when it changed.
template<typename T>
bool store(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TQuelvorLiquidIndicator::setIndicatorGap(int value)
{
    if (store(d->m_state.IndicatorGap, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setIndicatorstring(const QString &value)
{
    const QString previous = d->m_state.IndicatorString;
    if (!store(d->m_state.IndicatorString, value))
        return;
    renderAndUpdate();
    textChanged(previous);
}

void TQuelvorLiquidIndicator::setIndicatorKind(TQvIndicatorKind value)
{
    if (store(d->m_state.IndicatorKind, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setInnerBevel(TQvBevelKind value)
{
    if (store(d->m_state.InnerBevel, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setOuterBevel(TQvBevelKind value)
{
    if (store(d->m_state.OuterBevel, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setInnerBevelWidth(int value)
{
    if (value > 0 && store(d->m_state.InnerBevelWidth, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setOuterBevelWidth(int value)
{
    if (value > 0 && store(d->m_state.OuterBevelWidth, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setBevelColor(uint value)
{
    if (store(d->m_state.BevelColor, TColor(value)))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setBackColor(uint value)
{
    if (store(d->m_state.BackColor, TColor(value)))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setNumberForeColor(uint value)
{
    if (store(d->m_state.NumberForeColor, TColor(value)))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setNumberForeColor1(uint value)
{
    if (store(d->m_state.NumberForeColor1, TColor(value)))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setNumberBackColor(uint value)
{
    if (store(d->m_state.NumberBackColor, TColor(value)))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setIndicatorStyle(TQvIndicatorStyle value)
{
    if (store(d->m_state.IndicatorStyle, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setMouseAction(TQvMouseAction value)
{
    if (store(d->m_state.MouseAction, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setTransparentMode(TQvTransparentMode value)
{
    if (!store(d->m_state.TransparentMode, value))
        return;
    setOpaque(value == tmNone);
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::setColorScheme(TQvColorScheme value)
{
    d->m_state.ColorScheme = value;
    if (!loadedOrDesigning())
        return;
    const SchemeColors colors = ColorSchemeColors(value);
    d->m_state.BackColor = colors.BackColor;
    d->m_state.BevelColor = colors.BevelColor;
    d->m_state.NumberBackColor = colors.NumberBackColor;
    d->m_state.NumberForeColor = colors.NumberForeColor;
    d->m_state.NumberForeColor1 = colors.NumberForeColor1;
    if (d->m_schemeApplied)
        d->m_schemeApplied();
    postRefresh();
}

void TQuelvorLiquidIndicator::setBackMaterial(const QImage &value)
{
    d->m_materials->back = drawableMaterial(value);
    PrepareMaterials();
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::setForeMaterial(const QImage &value)
{
    d->m_materials->fore = drawableMaterial(value);
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::setBackMaterial(const QPixmap &value)
{
    setBackMaterial(value.toImage());
}

void TQuelvorLiquidIndicator::setForeMaterial(const QPixmap &value)
{
    setForeMaterial(value.toImage());
}

void TQuelvorLiquidIndicator::setMaterialShadowMode(TQvMaterialShadowMode value)
{
    if (!store(d->m_state.MaterialShadowMode, value))
        return;
    PrepareMaterials();
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::setMaterialMode(TQvMaterialMode value)
{
    if (store(d->m_state.MaterialMode, value))
        renderAndUpdate();
}

void TQuelvorLiquidIndicator::setForeMaterialMode(TQvMaterialMode value)
{
    if (store(d->m_state.ForeMaterialMode, value))
        renderAndUpdate();
}
