#pragma once

// TQuelvorLiquidIndicator in Qt Quick: the segment display as a QML item of the module Brevolo.Display, drawn by
// the widget's pipeline with the widget's property logic (display/IndicatorProperties.h).
//
// Every property of the widget is a QML property of the same name with its first letter small (QML's own rule):
// signNumber, indicatorstring, numberForeColor1, and so on, each with a change signal emitted on a real change.
// The enumerations are the widget's; QML reaches an enumeration's values by name only when they begin with a
// capital letter, so a QML file writes the display's by name as text (indicatorKind: "ik9segment"), which QML turns
// into the value. The materials are image addresses (a file, or a resource "qrc:/...", relative to the QML file).
//
// The item is loaded from the start: a QML file has no stored form whose colours a scheme must leave alone, so
// every write takes full effect, a colour scheme's colours included. Its implicit size is the indicator's turned
// size; given another size (anchors, a layout), the indicator follows it at a multiple of 90 degrees, as the
// widget's does, and at any other angle keeps its size, drawn in the middle. Outside the turned outline the item
// is transparent and takes no pointer, as the widget's window shape does.
//
// A frame is rendered only when something it shows changed (a property, the size, the screen's pixel ratio, the
// hover effect), at the next polish, and uploaded as a texture only then: an unchanged item costs nothing per frame.

#include "display/IndicatorTypes.h"

#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace BrevoloDisplay {

class IndicatorItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TQuelvorLiquidIndicator)
    QML_EXTENDED_NAMESPACE(BrevoloDisplay)
    Q_PROPERTY(
            BrevoloDisplay::TQvColorScheme colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(int signNumber READ signNumber WRITE setSignNumber NOTIFY signNumberChanged)
    Q_PROPERTY(int indicatorWidth READ indicatorWidth WRITE setIndicatorWidth NOTIFY indicatorWidthChanged)
    Q_PROPERTY(int indicatorHeight READ indicatorHeight WRITE setIndicatorHeight NOTIFY indicatorHeightChanged)
    Q_PROPERTY(int indicatorAngle READ indicatorAngle WRITE setIndicatorAngle NOTIFY indicatorAngleChanged)
    Q_PROPERTY(int indicatorGap READ indicatorGap WRITE setIndicatorGap NOTIFY indicatorGapChanged)
    Q_PROPERTY(QString indicatorstring READ indicatorstring WRITE setIndicatorstring NOTIFY indicatorstringChanged)
    Q_PROPERTY(BrevoloDisplay::TQvIndicatorKind indicatorKind READ indicatorKind WRITE setIndicatorKind NOTIFY
                       indicatorKindChanged)
    Q_PROPERTY(BrevoloDisplay::TQvBevelKind innerBevel READ innerBevel WRITE setInnerBevel NOTIFY innerBevelChanged)
    Q_PROPERTY(BrevoloDisplay::TQvBevelKind outerBevel READ outerBevel WRITE setOuterBevel NOTIFY outerBevelChanged)
    Q_PROPERTY(int innerBevelWidth READ innerBevelWidth WRITE setInnerBevelWidth NOTIFY innerBevelWidthChanged)
    Q_PROPERTY(int outerBevelWidth READ outerBevelWidth WRITE setOuterBevelWidth NOTIFY outerBevelWidthChanged)
    Q_PROPERTY(uint bevelColor READ bevelColor WRITE setBevelColor NOTIFY bevelColorChanged)
    Q_PROPERTY(uint backColor READ backColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(uint numberForeColor READ numberForeColor WRITE setNumberForeColor NOTIFY numberForeColorChanged)
    Q_PROPERTY(uint numberForeColor1 READ numberForeColor1 WRITE setNumberForeColor1 NOTIFY numberForeColor1Changed)
    Q_PROPERTY(uint numberBackColor READ numberBackColor WRITE setNumberBackColor NOTIFY numberBackColorChanged)
    Q_PROPERTY(BrevoloDisplay::TQvIndicatorStyle indicatorStyle READ indicatorStyle WRITE setIndicatorStyle NOTIFY
                       indicatorStyleChanged)
    Q_PROPERTY(
            BrevoloDisplay::TQvMouseAction mouseAction READ mouseAction WRITE setMouseAction NOTIFY mouseActionChanged)
    Q_PROPERTY(BrevoloDisplay::TQvTransparentMode transparentMode READ transparentMode WRITE setTransparentMode NOTIFY
                       transparentModeChanged)
    Q_PROPERTY(QUrl backMaterial READ backMaterial WRITE setBackMaterial NOTIFY backMaterialChanged)
    Q_PROPERTY(QUrl foreMaterial READ foreMaterial WRITE setForeMaterial NOTIFY foreMaterialChanged)
    Q_PROPERTY(BrevoloDisplay::TQvMaterialShadowMode materialShadowMode READ materialShadowMode WRITE
                       setMaterialShadowMode NOTIFY materialShadowModeChanged)
    Q_PROPERTY(BrevoloDisplay::TQvMaterialMode materialMode READ materialMode WRITE setMaterialMode NOTIFY
                       materialModeChanged)
    Q_PROPERTY(BrevoloDisplay::TQvMaterialMode foreMaterialMode READ foreMaterialMode WRITE setForeMaterialMode NOTIFY
                       foreMaterialModeChanged)

public:
    explicit IndicatorItem(QQuickItem *parent = nullptr);
    ~IndicatorItem() override;

    TQvColorScheme colorScheme() const;
    int signNumber() const;
    int indicatorWidth() const;
    int indicatorHeight() const;
    int indicatorAngle() const;
    int indicatorGap() const;
    QString indicatorstring() const;
    TQvIndicatorKind indicatorKind() const;
    TQvBevelKind innerBevel() const;
    TQvBevelKind outerBevel() const;
    int innerBevelWidth() const;
    int outerBevelWidth() const;
    uint bevelColor() const;
    uint backColor() const;
    uint numberForeColor() const;
    uint numberForeColor1() const;
    uint numberBackColor() const;
    TQvIndicatorStyle indicatorStyle() const;
    TQvMouseAction mouseAction() const;
    TQvTransparentMode transparentMode() const;
    QUrl backMaterial() const;
    QUrl foreMaterial() const;
    TQvMaterialShadowMode materialShadowMode() const;
    TQvMaterialMode materialMode() const;
    TQvMaterialMode foreMaterialMode() const;

    void setColorScheme(TQvColorScheme value);
    void setSignNumber(int value);
    void setIndicatorWidth(int value);
    void setIndicatorHeight(int value);
    void setIndicatorAngle(int value);
    void setIndicatorGap(int value);
    void setIndicatorstring(const QString &value);
    void setIndicatorKind(TQvIndicatorKind value);
    void setInnerBevel(TQvBevelKind value);
    void setOuterBevel(TQvBevelKind value);
    void setInnerBevelWidth(int value);
    void setOuterBevelWidth(int value);
    void setBevelColor(uint value);
    void setBackColor(uint value);
    void setNumberForeColor(uint value);
    void setNumberForeColor1(uint value);
    void setNumberBackColor(uint value);
    void setIndicatorStyle(TQvIndicatorStyle value);
    void setMouseAction(TQvMouseAction value);
    void setTransparentMode(TQvTransparentMode value);
    // An address that does not lead to a picture gives no material.
    void setBackMaterial(const QUrl &value);
    void setForeMaterial(const QUrl &value);
    void setMaterialShadowMode(TQvMaterialShadowMode value);
    void setMaterialMode(TQvMaterialMode value);
    void setForeMaterialMode(TQvMaterialMode value);

    // Only the turned indicator's outline belongs to the item.
    bool contains(const QPointF &point) const override;

    // How many frames the item has rendered, and how many it has uploaded as textures, since it was made: for the
    // tests and benchmarks, which are the C++ side's alone.
    quint64 renderCount() const;
    quint64 textureUploads() const;

signals:
    void colorSchemeChanged();
    void signNumberChanged();
    void indicatorWidthChanged();
    void indicatorHeightChanged();
    void indicatorAngleChanged();
    void indicatorGapChanged();
    void indicatorstringChanged();
    void indicatorKindChanged();
    void innerBevelChanged();
    void outerBevelChanged();
    void innerBevelWidthChanged();
    void outerBevelWidthChanged();
    void bevelColorChanged();
    void backColorChanged();
    void numberForeColorChanged();
    void numberForeColor1Changed();
    void numberBackColorChanged();
    void indicatorStyleChanged();
    void mouseActionChanged();
    void transparentModeChanged();
    void backMaterialChanged();
    void foreMaterialChanged();
    void materialShadowModeChanged();
    void materialModeChanged();
    void foreMaterialModeChanged();

    // The widget's mouse events: onMouseEnter, onMouseExit, onMouseDown, onMouseMove and onMouseUp in QML. A
    // position is the item's pixel under the pointer. A button event names the button that changed, a move the
    // buttons held (none while only hovering).
    void mouseEnter();
    void mouseExit();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace BrevoloDisplay
