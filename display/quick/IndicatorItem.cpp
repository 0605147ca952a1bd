#include "display/quick/IndicatorItem.h"

#include "display/FrameDrawing.h"
#include "display/FrameLayout.h"
#include "display/IndicatorProperties.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlFile>
#include <QQuickWindow>
#include <QRegion>
#include <QSGImageNode>
#include <QtMath>

#include <optional>

namespace BrevoloDisplay {

using namespace Pipeline;

class IndicatorItem::Private
{
public:
    // The write methods' tests, the stored values and the materials: the same logic the widget has.
    IndicatorProperties properties;
    Frame frame;
    QUrl backMaterial;
    QUrl foreMaterial;
    // A frame is wanted at the next polish; counted once rendered, and once uploaded.
    bool renderWanted = true;
    quint64 renders = 0;
    quint64 uploads = 0;
    quint64 uploadedRender = 0;

    // A frame is drawn at the next polish and shown at the next frame of the window.
    void renderLater(IndicatorItem &item);
    // What follows a write on the item: a change of the indicator's size or angle changes the size the item asks
    // for, any change is drawn at the next frame, and every changed property is signalled. A write that changed
    // nothing draws nothing.
    void apply(IndicatorItem &item, const Write &write);
    // The size the item asks for: the indicator's turned size.
    void askForTurnedSize(IndicatorItem &item) const;
};

namespace {

// The item's size in whole logical pixels, as the widget's is.
QSize controlSize(const QQuickItem &item)
{
    return {qRound(item.width()), qRound(item.height())};
}

// The turned indicator's outline in the item's logical pixels.
QPolygon outlineOf(const IndicatorProperties &properties, QSize control)
{
    const Tpoints corners = PlacedIndicatorCorners(properties.state(), control);
    return QPolygon(corners.begin(), corners.end());
}

// The item's pixel under a pointer position.
QPoint pixelAt(const QPointF &position)
{
    return {qFloor(position.x()), qFloor(position.y())};
}

// A material from its address: a file or a resource, relative to the QML file that names it. Nothing when the
// address leads to no picture.
QImage loadMaterial(const QQuickItem &item, const QUrl &address)
{
    if (address.isEmpty())
        return {};
    const QQmlContext *context = qmlContext(&item);
    const QString path = QQmlFile::urlToLocalFileOrQrc(context ? context->resolvedUrl(address) : address);
    return path.isEmpty() ? QImage() : QImage(path);
}

} // namespace

IndicatorItem::IndicatorItem(QQuickItem *parent) : QQuickItem(parent), d(std::make_unique<Private>())
{
    d->properties.load();
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    const QSize turned = d->properties.controlSize();
    setImplicitSize(turned.width(), turned.height());
    // System colours resolve through the application's palette, which a theme may change while running.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

IndicatorItem::~IndicatorItem() = default;

// The reading methods.

TQvColorScheme IndicatorItem::colorScheme() const
{
    return d->properties.state().ColorScheme;
}
int IndicatorItem::signNumber() const
{
    return d->properties.state().SignNumber;
}
int IndicatorItem::indicatorWidth() const
{
    return d->properties.state().IndicatorWidth;
}
int IndicatorItem::indicatorHeight() const
{
    return d->properties.state().IndicatorHeight;
}
int IndicatorItem::indicatorAngle() const
{
    return d->properties.state().IndicatorAngle;
}
int IndicatorItem::indicatorGap() const
{
    return d->properties.state().IndicatorGap;
}
QString IndicatorItem::indicatorstring() const
{
    return d->properties.state().IndicatorString;
}
TQvIndicatorKind IndicatorItem::indicatorKind() const
{
    return d->properties.state().IndicatorKind;
}
TQvBevelKind IndicatorItem::innerBevel() const
{
    return d->properties.state().InnerBevel;
}
TQvBevelKind IndicatorItem::outerBevel() const
{
    return d->properties.state().OuterBevel;
}
int IndicatorItem::innerBevelWidth() const
{
    return d->properties.state().InnerBevelWidth;
}
int IndicatorItem::outerBevelWidth() const
{
    return d->properties.state().OuterBevelWidth;
}
uint IndicatorItem::bevelColor() const
{
    return d->properties.state().BevelColor;
}
uint IndicatorItem::backColor() const
{
    return d->properties.state().BackColor;
}
uint IndicatorItem::numberForeColor() const
{
    return d->properties.state().NumberForeColor;
}
uint IndicatorItem::numberForeColor1() const
{
    return d->properties.state().NumberForeColor1;
}
uint IndicatorItem::numberBackColor() const
{
    return d->properties.state().NumberBackColor;
}
TQvIndicatorStyle IndicatorItem::indicatorStyle() const
{
    return d->properties.state().IndicatorStyle;
}
TQvMouseAction IndicatorItem::mouseAction() const
{
    return d->properties.state().MouseAction;
}
TQvTransparentMode IndicatorItem::transparentMode() const
{
    return d->properties.state().TransparentMode;
}
QUrl IndicatorItem::backMaterial() const
{
    return d->backMaterial;
}
QUrl IndicatorItem::foreMaterial() const
{
    return d->foreMaterial;
}
TQvMaterialShadowMode IndicatorItem::materialShadowMode() const
{
    return d->properties.state().MaterialShadowMode;
}
TQvMaterialMode IndicatorItem::materialMode() const
{
    return d->properties.state().MaterialMode;
}
TQvMaterialMode IndicatorItem::foreMaterialMode() const
{
    return d->properties.state().ForeMaterialMode;
}

quint64 IndicatorItem::renderCount() const
{
    return d->renders;
}

quint64 IndicatorItem::textureUploads() const
{
    return d->uploads;
}

// The write methods: the shared property logic tests and stores, the item draws and signals the changes.

void IndicatorItem::setColorScheme(TQvColorScheme value)
{
    d->apply(*this, d->properties.setColorScheme(value));
}
void IndicatorItem::setSignNumber(int value)
{
    d->apply(*this, d->properties.setSignNumber(value));
}
void IndicatorItem::setIndicatorWidth(int value)
{
    d->apply(*this, d->properties.setIndicatorWidth(value));
}
void IndicatorItem::setIndicatorHeight(int value)
{
    d->apply(*this, d->properties.setIndicatorHeight(value));
}
void IndicatorItem::setIndicatorAngle(int value)
{
    d->apply(*this, d->properties.setIndicatorAngle(value));
}
void IndicatorItem::setIndicatorGap(int value)
{
    d->apply(*this, d->properties.setIndicatorGap(value));
}

void IndicatorItem::setIndicatorstring(const QString &value)
{
    d->apply(*this, d->properties.setIndicatorstring(value));
}

void IndicatorItem::setIndicatorKind(TQvIndicatorKind value)
{
    d->apply(*this, d->properties.setIndicatorKind(value));
}

void IndicatorItem::setInnerBevel(TQvBevelKind value)
{
    d->apply(*this, d->properties.setInnerBevel(value));
}
void IndicatorItem::setOuterBevel(TQvBevelKind value)
{
    d->apply(*this, d->properties.setOuterBevel(value));
}

void IndicatorItem::setInnerBevelWidth(int value)
{
    d->apply(*this, d->properties.setInnerBevelWidth(value));
}

void IndicatorItem::setOuterBevelWidth(int value)
{
    d->apply(*this, d->properties.setOuterBevelWidth(value));
}

void IndicatorItem::setBevelColor(uint value)
{
    d->apply(*this, d->properties.setBevelColor(value));
}
void IndicatorItem::setBackColor(uint value)
{
    d->apply(*this, d->properties.setBackColor(value));
}

void IndicatorItem::setNumberForeColor(uint value)
{
    d->apply(*this, d->properties.setNumberForeColor(value));
}

void IndicatorItem::setNumberForeColor1(uint value)
{
    d->apply(*this, d->properties.setNumberForeColor1(value));
}

void IndicatorItem::setNumberBackColor(uint value)
{
    d->apply(*this, d->properties.setNumberBackColor(value));
}

void IndicatorItem::setIndicatorStyle(TQvIndicatorStyle value)
{
    d->apply(*this, d->properties.setIndicatorStyle(value));
}

void IndicatorItem::setMouseAction(TQvMouseAction value)
{
    d->apply(*this, d->properties.setMouseAction(value));
}

void IndicatorItem::setTransparentMode(TQvTransparentMode value)
{
    d->apply(*this, d->properties.setTransparentMode(value));
}

void IndicatorItem::setBackMaterial(const QUrl &value)
{
    if (value == d->backMaterial)
        return;
    d->backMaterial = value;
    d->apply(*this, d->properties.setBackMaterial(loadMaterial(*this, value)));
    emit backMaterialChanged();
}

void IndicatorItem::setForeMaterial(const QUrl &value)
{
    if (value == d->foreMaterial)
        return;
    d->foreMaterial = value;
    d->apply(*this, d->properties.setForeMaterial(loadMaterial(*this, value)));
    emit foreMaterialChanged();
}

void IndicatorItem::setMaterialShadowMode(TQvMaterialShadowMode value)
{
    d->apply(*this, d->properties.setMaterialShadowMode(value));
}

void IndicatorItem::setMaterialMode(TQvMaterialMode value)
{
    d->apply(*this, d->properties.setMaterialMode(value));
}

void IndicatorItem::setForeMaterialMode(TQvMaterialMode value)
{
    d->apply(*this, d->properties.setForeMaterialMode(value));
}

void IndicatorItem::Private::renderLater(IndicatorItem &item)
{
    renderWanted = true;
    item.polish();
    item.update();
}

void IndicatorItem::Private::askForTurnedSize(IndicatorItem &item) const
{
    const QSize turned = properties.controlSize();
    item.setImplicitSize(turned.width(), turned.height());
}

namespace {

void notifyChanges(IndicatorItem &item, PropertySet changed)
{
    changed.forEach([&item](Property property) {
        switch (property) {
        case Property::ColorScheme:
            emit item.colorSchemeChanged();
            break;
        case Property::SignNumber:
            emit item.signNumberChanged();
            break;
        case Property::IndicatorWidth:
            emit item.indicatorWidthChanged();
            break;
        case Property::IndicatorHeight:
            emit item.indicatorHeightChanged();
            break;
        case Property::IndicatorAngle:
            emit item.indicatorAngleChanged();
            break;
        case Property::IndicatorGap:
            emit item.indicatorGapChanged();
            break;
        case Property::Indicatorstring:
            emit item.indicatorstringChanged();
            break;
        case Property::IndicatorKind:
            emit item.indicatorKindChanged();
            break;
        case Property::InnerBevel:
            emit item.innerBevelChanged();
            break;
        case Property::OuterBevel:
            emit item.outerBevelChanged();
            break;
        case Property::InnerBevelWidth:
            emit item.innerBevelWidthChanged();
            break;
        case Property::OuterBevelWidth:
            emit item.outerBevelWidthChanged();
            break;
        case Property::BevelColor:
            emit item.bevelColorChanged();
            break;
        case Property::BackColor:
            emit item.backColorChanged();
            break;
        case Property::NumberForeColor:
            emit item.numberForeColorChanged();
            break;
        case Property::NumberForeColor1:
            emit item.numberForeColor1Changed();
            break;
        case Property::NumberBackColor:
            emit item.numberBackColorChanged();
            break;
        case Property::IndicatorStyle:
            emit item.indicatorStyleChanged();
            break;
        case Property::MouseAction:
            emit item.mouseActionChanged();
            break;
        case Property::TransparentMode:
            emit item.transparentModeChanged();
            break;
        // A material's address is the QML property; its setter signals the address's change.
        case Property::BackMaterial:
            break;
        case Property::ForeMaterial:
            break;
        case Property::MaterialShadowMode:
            emit item.materialShadowModeChanged();
            break;
        case Property::MaterialMode:
            emit item.materialModeChanged();
            break;
        case Property::ForeMaterialMode:
            emit item.foreMaterialModeChanged();
            break;
        }
    });
}

} // namespace

void IndicatorItem::Private::apply(IndicatorItem &item, const Write &write)
{
    if (write.changed.empty())
        return;
    if (write.changed.contains(Property::IndicatorWidth) || write.changed.contains(Property::IndicatorHeight)
        || write.changed.contains(Property::IndicatorAngle))
        askForTurnedSize(item);
    renderLater(item);
    notifyChanges(item, write.changed);
}

void IndicatorItem::updatePolish()
{
    if (!d->renderWanted)
        return;
    d->renderWanted = false;
    const QSize control = controlSize(*this);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // The item has no window of its own to shape: the frame is cut to the turned outline at every ratio.
    RenderControlFrame(d->properties, control, QGuiApplication::palette(), ratio, outlineOf(d->properties, control),
                       OutlineCut::Always, d->frame);
    ++d->renders;
}

QSGNode *IndicatorItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // The scene is synchronised while the item's thread waits: the frame can be read here.
    const QImage &shown = d->frame.Premasked.isNull() ? d->frame.CanvasBitmap : d->frame.Premasked;
    auto *image = static_cast<QSGImageNode *>(node);
    if (shown.isNull()) {
        delete image;
        return nullptr;
    }
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Nearest);
    }
    // Uploaded once per rendered frame; a window's frame that does not change the item reuses its texture.
    if (!image->texture() || d->uploadedRender != d->renders) {
        image->setTexture(window()->createTextureFromImage(
                shown,
                shown.hasAlphaChannel() ? QQuickWindow::TextureHasAlphaChannel : QQuickWindow::CreateTextureOptions()));
        d->uploadedRender = d->renders;
        ++d->uploads;
    }
    // The frame's pixels one to one onto the device pixels of its logical rectangle.
    image->setRect(QRectF(QPointF(0, 0), QSizeF(shown.size()) / shown.devicePixelRatio()));
    image->setSourceRect(QRectF(QPointF(0, 0), QSizeF(shown.size())));
    return image;
}

void IndicatorItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    // An item without area shows nothing and leaves the indicator as it is; anything else the indicator follows at
    // a multiple of 90 degrees.
    const QSize control = controlSize(*this);
    PropertySet changed;
    if (!control.isEmpty())
        d->properties.followControlSize(control, changed);
    if (!changed.empty())
        d->askForTurnedSize(*this);
    d->renderLater(*this);
    notifyChanges(*this, changed);
}

void IndicatorItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A new window, or a screen of another pixel ratio: the frame is drawn again for its device pixels.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        d->renderLater(*this);
}

bool IndicatorItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange)
        d->renderLater(*this);
    return QQuickItem::eventFilter(watched, event);
}

bool IndicatorItem::contains(const QPointF &point) const
{
    const QSize control = controlSize(*this);
    // The same region as the widget's window shape on a screen of ratio 1.
    return QRegion(outlineOf(d->properties, control), Qt::OddEvenFill).contains(pixelAt(point));
}

void IndicatorItem::hoverEnterEvent(QHoverEvent *event)
{
    if (d->properties.setMoused(true))
        d->renderLater(*this);
    event->accept();
    emit mouseEnter();
}

void IndicatorItem::hoverMoveEvent(QHoverEvent *event)
{
    const QPoint at = pixelAt(event->position());
    emit mouseMove(Qt::NoButton, event->modifiers(), at.x(), at.y());
}

void IndicatorItem::hoverLeaveEvent(QHoverEvent *event)
{
    if (d->properties.setMoused(false))
        d->renderLater(*this);
    event->accept();
    emit mouseExit();
}

void IndicatorItem::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = pixelAt(event->position());
    event->accept();
    emit mouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void IndicatorItem::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = pixelAt(event->position());
    emit mouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void IndicatorItem::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = pixelAt(event->position());
    emit mouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace BrevoloDisplay
