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
using namespace BrevoloDisplay;

namespace {

// The control's pixel under a pointer position. Positions are fractional on a screen whose ratio is not whole;
// the pixel is the one that contains the position, so the last device pixel reports the control's last pixel.
QPoint pixelAt(const QPointF &position)
{
    return {qFloor(position.x()), qFloor(position.y())};
}

// Emits the change signal of every property in `changed`, with its new value.
void notifyChanges(TQuelvorLiquidIndicator &lcd, PropertySet changed)
{
    changed.forEach([&lcd](Property property) {
        switch (property) {
        case Property::ColorScheme:
            emit lcd.ColorSchemeChanged(lcd.ColorScheme());
            break;
        case Property::SignNumber:
            emit lcd.SignNumberChanged(lcd.SignNumber());
            break;
        case Property::IndicatorWidth:
            emit lcd.IndicatorWidthChanged(lcd.IndicatorWidth());
            break;
        case Property::IndicatorHeight:
            emit lcd.IndicatorHeightChanged(lcd.IndicatorHeight());
            break;
        case Property::IndicatorAngle:
            emit lcd.IndicatorAngleChanged(lcd.IndicatorAngle());
            break;
        case Property::IndicatorGap:
            emit lcd.IndicatorGapChanged(lcd.IndicatorGap());
            break;
        case Property::Indicatorstring:
            emit lcd.IndicatorstringChanged(lcd.Indicatorstring());
            break;
        case Property::IndicatorKind:
            emit lcd.IndicatorKindChanged(lcd.IndicatorKind());
            break;
        case Property::InnerBevel:
            emit lcd.InnerBevelChanged(lcd.InnerBevel());
            break;
        case Property::OuterBevel:
            emit lcd.OuterBevelChanged(lcd.OuterBevel());
            break;
        case Property::InnerBevelWidth:
            emit lcd.InnerBevelWidthChanged(lcd.InnerBevelWidth());
            break;
        case Property::OuterBevelWidth:
            emit lcd.OuterBevelWidthChanged(lcd.OuterBevelWidth());
            break;
        case Property::BevelColor:
            emit lcd.BevelColorChanged(lcd.BevelColor());
            break;
        case Property::BackColor:
            emit lcd.BackColorChanged(lcd.BackColor());
            break;
        case Property::NumberForeColor:
            emit lcd.NumberForeColorChanged(lcd.NumberForeColor());
            break;
        case Property::NumberForeColor1:
            emit lcd.NumberForeColor1Changed(lcd.NumberForeColor1());
            break;
        case Property::NumberBackColor:
            emit lcd.NumberBackColorChanged(lcd.NumberBackColor());
            break;
        case Property::IndicatorStyle:
            emit lcd.IndicatorStyleChanged(lcd.IndicatorStyle());
            break;
        case Property::MouseAction:
            emit lcd.MouseActionChanged(lcd.MouseAction());
            break;
        case Property::TransparentMode:
            emit lcd.TransparentModeChanged(lcd.TransparentMode());
            break;
        case Property::BackMaterial:
            emit lcd.BackMaterialChanged(lcd.BackMaterial());
            break;
        case Property::ForeMaterial:
            emit lcd.ForeMaterialChanged(lcd.ForeMaterial());
            break;
        case Property::MaterialShadowMode:
            emit lcd.MaterialShadowModeChanged(lcd.MaterialShadowMode());
            break;
        case Property::MaterialMode:
            emit lcd.MaterialModeChanged(lcd.MaterialMode());
            break;
        case Property::ForeMaterialMode:
            emit lcd.ForeMaterialModeChanged(lcd.ForeMaterialMode());
            break;
        }
    });
}

} // namespace

TQuelvorLiquidIndicator::TQuelvorLiquidIndicator(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    InstallIndicatorAccessibility();
    setOpaque(true);
    // The control is the indicator's turned size, which it asks of a layout (sizeHint). Its largest size is kept
    // by resizeEvent, not by a maximum size: a layout takes any maximum but Qt's own for room to grow into, even
    // under a fixed size policy.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(IndicatorWidth(), IndicatorHeight());
    UpdateWindowRegion();
    RenderFrame();
}

TQuelvorLiquidIndicator::~TQuelvorLiquidIndicator() = default;

TQvColorScheme TQuelvorLiquidIndicator::ColorScheme() const
{
    return d->m_properties.state().ColorScheme;
}

int TQuelvorLiquidIndicator::SignNumber() const
{
    return d->m_properties.state().SignNumber;
}

int TQuelvorLiquidIndicator::IndicatorWidth() const
{
    return d->m_properties.state().IndicatorWidth;
}

int TQuelvorLiquidIndicator::IndicatorHeight() const
{
    return d->m_properties.state().IndicatorHeight;
}

int TQuelvorLiquidIndicator::IndicatorAngle() const
{
    return d->m_properties.state().IndicatorAngle;
}

int TQuelvorLiquidIndicator::IndicatorGap() const
{
    return d->m_properties.state().IndicatorGap;
}

QString TQuelvorLiquidIndicator::Indicatorstring() const
{
    return d->m_properties.state().IndicatorString;
}

TQvIndicatorKind TQuelvorLiquidIndicator::IndicatorKind() const
{
    return d->m_properties.state().IndicatorKind;
}

TQvBevelKind TQuelvorLiquidIndicator::InnerBevel() const
{
    return d->m_properties.state().InnerBevel;
}

TQvBevelKind TQuelvorLiquidIndicator::OuterBevel() const
{
    return d->m_properties.state().OuterBevel;
}

int TQuelvorLiquidIndicator::InnerBevelWidth() const
{
    return d->m_properties.state().InnerBevelWidth;
}

int TQuelvorLiquidIndicator::OuterBevelWidth() const
{
    return d->m_properties.state().OuterBevelWidth;
}

uint TQuelvorLiquidIndicator::BevelColor() const
{
    return d->m_properties.state().BevelColor;
}

uint TQuelvorLiquidIndicator::BackColor() const
{
    return d->m_properties.state().BackColor;
}

uint TQuelvorLiquidIndicator::NumberForeColor() const
{
    return d->m_properties.state().NumberForeColor;
}

uint TQuelvorLiquidIndicator::NumberForeColor1() const
{
    return d->m_properties.state().NumberForeColor1;
}

uint TQuelvorLiquidIndicator::NumberBackColor() const
{
    return d->m_properties.state().NumberBackColor;
}

TQvIndicatorStyle TQuelvorLiquidIndicator::IndicatorStyle() const
{
    return d->m_properties.state().IndicatorStyle;
}

TQvMouseAction TQuelvorLiquidIndicator::MouseAction() const
{
    return d->m_properties.state().MouseAction;
}

TQvTransparentMode TQuelvorLiquidIndicator::TransparentMode() const
{
    return d->m_properties.state().TransparentMode;
}

TQvMaterialShadowMode TQuelvorLiquidIndicator::MaterialShadowMode() const
{
    return d->m_properties.state().MaterialShadowMode;
}

TQvMaterialMode TQuelvorLiquidIndicator::MaterialMode() const
{
    return d->m_properties.state().MaterialMode;
}

TQvMaterialMode TQuelvorLiquidIndicator::ForeMaterialMode() const
{
    return d->m_properties.state().ForeMaterialMode;
}

QImage TQuelvorLiquidIndicator::BackMaterial() const
{
    return d->m_properties.materials().back;
}

QImage TQuelvorLiquidIndicator::ForeMaterial() const
{
    return d->m_properties.materials().fore;
}

QPixmap TQuelvorLiquidIndicator::backMaterialPicture() const
{
    return QPixmap::fromImage(d->m_properties.materials().back);
}

QPixmap TQuelvorLiquidIndicator::foreMaterialPicture() const
{
    return QPixmap::fromImage(d->m_properties.materials().fore);
}

QSize TQuelvorLiquidIndicator::TurnedSize(int indicatorWidth, int indicatorHeight, int angle)
{
    return Pipeline::TurnedSize(indicatorWidth, indicatorHeight, angle);
}

bool TQuelvorLiquidIndicator::TurnedSizeFits(int indicatorWidth, int indicatorHeight, int angle)
{
    return Pipeline::TurnedSizeFits(indicatorWidth, indicatorHeight, angle);
}

QSize TQuelvorLiquidIndicator::sizeHint() const
{
    return d->m_properties.controlSize();
}

QSize TQuelvorLiquidIndicator::minimumSizeHint() const
{
    return sizeHint();
}

void TQuelvorLiquidIndicator::Loaded()
{
    d->m_properties.load();
    UpdateWindowRegion();
    renderAndUpdate();
}

void TQuelvorLiquidIndicator::RenderFrame()
{
    // At the ratio of the screen the control is on, so that a HiDPI screen gets every device pixel drawn; cut to
    // the outline in device pixels there, for the mask covers whole logical pixels.
    RenderControlFrame(d->m_properties, size(), palette(), devicePixelRatio(), d->m_windowOutline,
                       OutlineCut::AtDeviceResolution, *d->m_frame);
    // Cut to an outline of its own, the frame leaves pixels of the mask unpainted, which the parent then fills.
    // Without a bitmap the opaque mode paints the back colour itself, and the transparent ones let the parent
    // show through everywhere.
    const bool hasBitmap = !d->m_frame->CanvasBitmap.isNull();
    setOpaque(hasBitmap ? d->m_frame->Premasked.isNull() : TransparentMode() == tmNone);
    ++d->m_renderCount;
}

void TQuelvorLiquidIndicator::renderAndUpdate()
{
    RenderFrame();
    update();
}

void TQuelvorLiquidIndicator::UpdateWindowRegion()
{
    const Tpoints corners = PlacedIndicatorCorners(d->m_properties.state(), size());
    if (!parentWidget())
        return;
    QPolygon outline(corners.begin(), corners.end());
    // A mask is a region of logical pixels. At another ratio it covers the outline drawn in device pixels, and
    // rendering cuts the frame to that finer outline.
    const qreal ratio = devicePixelRatio();
    setMask(DrawsAtDeviceResolution(ratio) ? LogicalCover(OutlineRegion(outline, ratio), ratio)
                                           : QRegion(outline, Qt::OddEvenFill));
    d->m_windowOutline = std::move(outline);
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
    return QRect(pos(), d->m_properties.controlSize());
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
    // No window may be larger than MaximumControlSide pixels a side: a larger size is taken as the largest, which
    // comes back here.
    const QSize bounded = size().boundedTo(QSize(MaximumControlSide, MaximumControlSide));
    if (bounded != size()) {
        resize(bounded);
        return;
    }
    // The control's own resize handling, its OnResize included, comes first; then the indicator follows the new
    // size, or the control returns to the turned size, which comes back here and is reported in its turn.
    QWidget::resizeEvent(event);
    emit OnResize(this);
    PropertySet changed;
    switch (d->m_properties.followControlSize(size(), changed)) {
    case SizeFollowing::Follows:
        // Upright or upside down: the indicator follows whatever size the control is given.
        UpdateWindowRegion();
        postRefresh();
        break;
    case SizeFollowing::FollowsTurned:
        // A quarter turn: the same with width and height swapped.
        UpdateWindowRegion();
        renderAndUpdate();
        break;
    case SizeFollowing::Refused: {
        // Any other angle: the control keeps the bounding size of the turned indicator.
        const QRegion before = parentWidget() ? outlineInParent() : QRegion();
        setGeometry(turnedGeometry());
        if (QWidget *parent = parentWidget()) {
            parent->update(before);
            parent->update();
        }
        postRefresh();
        break;
    }
    }
    if (!changed.empty())
        updateGeometry();
    notifyChanges(*this, changed);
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
    if (event->type() == QEvent::DynamicPropertyChange && !d->m_properties.isLoaded()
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
    d->m_properties.setMoused(true);
    postRefresh();
    QWidget::enterEvent(event);
    emit onMouseEnter(this);
}

void TQuelvorLiquidIndicator::leaveEvent(QEvent *event)
{
    d->m_properties.setMoused(false);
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
        if (TransparentMode() == tmNone)
            painter.fillRect(rect(), ToQColor(ColorToRGB(BackColor(), palette())));
        return;
    }
    painter.drawImage(0, 0, d->m_frame->Premasked.isNull() ? d->m_frame->CanvasBitmap : d->m_frame->Premasked);
}

void TQuelvorLiquidIndicator::textChanged(const QString &previous)
{
    NotifyIndicatorTextChanged(this, previous, d->m_properties.state().IndicatorString);
}

// The write methods: the shared property logic tests and stores, the widget reacts and signals the changes.

void TQuelvorLiquidIndicator::setSignNumber(int value)
{
    const Write write = d->m_properties.setSignNumber(value);
    if (!write.taken)
        return;
    if (d->m_properties.isLoaded()) {
        UpdateWindowRegion();
        renderAndUpdate();
    }
    notifyChanges(*this, write.changed);
}

void TQuelvorLiquidIndicator::setIndicatorWidth(int value)
{
    const Write write = d->m_properties.setIndicatorWidth(value);
    if (!write.taken)
        return;
    if (d->m_properties.isLoaded())
        applyResizeSteps();
    updateGeometry();
    notifyChanges(*this, write.changed);
}

void TQuelvorLiquidIndicator::setIndicatorHeight(int value)
{
    const Write write = d->m_properties.setIndicatorHeight(value);
    if (!write.taken)
        return;
    if (d->m_properties.isLoaded())
        applyResizeSteps();
    updateGeometry();
    notifyChanges(*this, write.changed);
}

void TQuelvorLiquidIndicator::setIndicatorAngle(int value)
{
    const Write write = d->m_properties.setIndicatorAngle(value);
    if (!write.taken)
        return;
    if (d->m_properties.isLoaded())
        applyAngleSteps();
    updateGeometry();
    notifyChanges(*this, write.changed);
}

namespace {

// Most writes render whenever they are taken, then signal what they changed.
template<typename Render>
void renderWhenTaken(TQuelvorLiquidIndicator &lcd, const Write &write, Render render)
{
    if (!write.taken)
        return;
    render();
    notifyChanges(lcd, write.changed);
}

} // namespace

void TQuelvorLiquidIndicator::setIndicatorGap(int value)
{
    renderWhenTaken(*this, d->m_properties.setIndicatorGap(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setIndicatorstring(const QString &value)
{
    const QString previous = Indicatorstring();
    const Write write = d->m_properties.setIndicatorstring(value);
    if (!write.taken)
        return;
    renderAndUpdate();
    textChanged(previous);
    notifyChanges(*this, write.changed);
}

void TQuelvorLiquidIndicator::setIndicatorKind(TQvIndicatorKind value)
{
    renderWhenTaken(*this, d->m_properties.setIndicatorKind(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setInnerBevel(TQvBevelKind value)
{
    renderWhenTaken(*this, d->m_properties.setInnerBevel(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setOuterBevel(TQvBevelKind value)
{
    renderWhenTaken(*this, d->m_properties.setOuterBevel(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setInnerBevelWidth(int value)
{
    renderWhenTaken(*this, d->m_properties.setInnerBevelWidth(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setOuterBevelWidth(int value)
{
    renderWhenTaken(*this, d->m_properties.setOuterBevelWidth(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setBevelColor(uint value)
{
    renderWhenTaken(*this, d->m_properties.setBevelColor(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setBackColor(uint value)
{
    renderWhenTaken(*this, d->m_properties.setBackColor(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setNumberForeColor(uint value)
{
    renderWhenTaken(*this, d->m_properties.setNumberForeColor(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setNumberForeColor1(uint value)
{
    renderWhenTaken(*this, d->m_properties.setNumberForeColor1(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setNumberBackColor(uint value)
{
    renderWhenTaken(*this, d->m_properties.setNumberBackColor(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setIndicatorStyle(TQvIndicatorStyle value)
{
    renderWhenTaken(*this, d->m_properties.setIndicatorStyle(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setMouseAction(TQvMouseAction value)
{
    renderWhenTaken(*this, d->m_properties.setMouseAction(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setTransparentMode(TQvTransparentMode value)
{
    const Write write = d->m_properties.setTransparentMode(value);
    if (!write.taken)
        return;
    setOpaque(value == tmNone);
    renderAndUpdate();
    notifyChanges(*this, write.changed);
}

void TQuelvorLiquidIndicator::setColorScheme(TQvColorScheme value)
{
    // Stored every time; on a loaded control the five colours are written straight into their fields and drawn
    // at the posted refresh.
    const Write write = d->m_properties.setColorScheme(value);
    if (d->m_properties.isLoaded())
        postRefresh();
    notifyChanges(*this, write.changed);
}

void TQuelvorLiquidIndicator::setBackMaterial(const QImage &value)
{
    renderWhenTaken(*this, d->m_properties.setBackMaterial(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setForeMaterial(const QImage &value)
{
    renderWhenTaken(*this, d->m_properties.setForeMaterial(value), [this] { renderAndUpdate(); });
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
    renderWhenTaken(*this, d->m_properties.setMaterialShadowMode(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setMaterialMode(TQvMaterialMode value)
{
    renderWhenTaken(*this, d->m_properties.setMaterialMode(value), [this] { renderAndUpdate(); });
}

void TQuelvorLiquidIndicator::setForeMaterialMode(TQvMaterialMode value)
{
    renderWhenTaken(*this, d->m_properties.setForeMaterialMode(value), [this] { renderAndUpdate(); });
}
