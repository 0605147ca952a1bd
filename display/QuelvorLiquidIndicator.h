#pragma once

// TQuelvorLiquidIndicator: a widget that shows a string as seven-segment, nine-segment (with a colon) or 5×7
// dot-matrix characters, like a liquid-crystal display, turned by any angle.
//
// Every property change rebuilds the whole frame off screen (geometry, bitmap, clip region); painting only copies
// that frame. Size- and angle-related properties and ColorScheme only store their value until Loaded() has run:
// a form sets its stored properties first, then the control is loaded. A control that its form marks with the
// dynamic property ReadFromForm ("readFromForm", true; Qt Designer's entry for the widget carries it) loads itself
// when the mark is set, which uic's and QUiLoader's forms do after every stored property, inside setupUi or
// load(): what the program writes afterwards takes full effect. Any other control is loaded by its program calling
// Loaded().
//
// Every property has a change signal (SignNumberChanged for SignNumber, and so on), emitted once its value has
// really changed, whichever way it changed: a write method, a colour scheme's colours, the indicator following the
// control's size. The control asks a layout for the indicator's turned size (sizeHint) and keeps it (a fixed size
// policy).

#include "display/BrevoloDisplayExport.h"
#include "display/BrevoloDisplayVersion.h"
#include "display/IndicatorColors.h"
#include "display/IndicatorTypes.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <memory>

class BREVOLO_DISPLAY_EXPORT TQuelvorLiquidIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
            BrevoloDisplay::TQvColorScheme ColorScheme READ ColorScheme WRITE setColorScheme NOTIFY ColorSchemeChanged)
    Q_PROPERTY(int SignNumber READ SignNumber WRITE setSignNumber NOTIFY SignNumberChanged)
    Q_PROPERTY(int IndicatorWidth READ IndicatorWidth WRITE setIndicatorWidth NOTIFY IndicatorWidthChanged)
    Q_PROPERTY(int IndicatorHeight READ IndicatorHeight WRITE setIndicatorHeight NOTIFY IndicatorHeightChanged)
    Q_PROPERTY(int IndicatorAngle READ IndicatorAngle WRITE setIndicatorAngle NOTIFY IndicatorAngleChanged)
    Q_PROPERTY(int IndicatorGap READ IndicatorGap WRITE setIndicatorGap NOTIFY IndicatorGapChanged)
    Q_PROPERTY(QString Indicatorstring READ Indicatorstring WRITE setIndicatorstring NOTIFY IndicatorstringChanged)
    Q_PROPERTY(BrevoloDisplay::TQvIndicatorKind IndicatorKind READ IndicatorKind WRITE setIndicatorKind NOTIFY
                       IndicatorKindChanged)
    Q_PROPERTY(BrevoloDisplay::TQvBevelKind InnerBevel READ InnerBevel WRITE setInnerBevel NOTIFY InnerBevelChanged)
    Q_PROPERTY(BrevoloDisplay::TQvBevelKind OuterBevel READ OuterBevel WRITE setOuterBevel NOTIFY OuterBevelChanged)
    Q_PROPERTY(int InnerBevelWidth READ InnerBevelWidth WRITE setInnerBevelWidth NOTIFY InnerBevelWidthChanged)
    Q_PROPERTY(int OuterBevelWidth READ OuterBevelWidth WRITE setOuterBevelWidth NOTIFY OuterBevelWidthChanged)
    Q_PROPERTY(uint BevelColor READ BevelColor WRITE setBevelColor NOTIFY BevelColorChanged)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor NOTIFY BackColorChanged)
    Q_PROPERTY(uint NumberForeColor READ NumberForeColor WRITE setNumberForeColor NOTIFY NumberForeColorChanged)
    Q_PROPERTY(uint NumberForeColor1 READ NumberForeColor1 WRITE setNumberForeColor1 NOTIFY NumberForeColor1Changed)
    Q_PROPERTY(uint NumberBackColor READ NumberBackColor WRITE setNumberBackColor NOTIFY NumberBackColorChanged)
    Q_PROPERTY(BrevoloDisplay::TQvIndicatorStyle IndicatorStyle READ IndicatorStyle WRITE setIndicatorStyle NOTIFY
                       IndicatorStyleChanged)
    Q_PROPERTY(
            BrevoloDisplay::TQvMouseAction MouseAction READ MouseAction WRITE setMouseAction NOTIFY MouseActionChanged)
    Q_PROPERTY(BrevoloDisplay::TQvTransparentMode TransparentMode READ TransparentMode WRITE setTransparentMode NOTIFY
                       TransparentModeChanged)
    // Pictures, so that Qt Designer offers a file or resource chooser and a form stores them as <pixmap>.
    Q_PROPERTY(QPixmap BackMaterial READ backMaterialPicture WRITE setBackMaterial NOTIFY BackMaterialChanged)
    Q_PROPERTY(QPixmap ForeMaterial READ foreMaterialPicture WRITE setForeMaterial NOTIFY ForeMaterialChanged)
    Q_PROPERTY(BrevoloDisplay::TQvMaterialShadowMode MaterialShadowMode READ MaterialShadowMode WRITE
                       setMaterialShadowMode NOTIFY MaterialShadowModeChanged)
    Q_PROPERTY(BrevoloDisplay::TQvMaterialMode MaterialMode READ MaterialMode WRITE setMaterialMode NOTIFY
                       MaterialModeChanged)
    Q_PROPERTY(BrevoloDisplay::TQvMaterialMode ForeMaterialMode READ ForeMaterialMode WRITE setForeMaterialMode NOTIFY
                       ForeMaterialModeChanged)

public:
    // The control's own posted message: render again once the current event has been handled.
    static constexpr QEvent::Type CM_INDICATORREFRESH = QEvent::Type(0xB065);
    // The dynamic property (a bool, true) by which a form marks a control it builds: the control loads itself
    // once its stored properties are set.
    static constexpr char ReadFromForm[] = "readFromForm";

    explicit TQuelvorLiquidIndicator(QWidget *parent = nullptr);
    ~TQuelvorLiquidIndicator() override;

    BrevoloDisplay::TQvColorScheme ColorScheme() const;
    int SignNumber() const;
    int IndicatorWidth() const;
    int IndicatorHeight() const;
    int IndicatorAngle() const;
    int IndicatorGap() const;
    QString Indicatorstring() const;
    BrevoloDisplay::TQvIndicatorKind IndicatorKind() const;
    BrevoloDisplay::TQvBevelKind InnerBevel() const;
    BrevoloDisplay::TQvBevelKind OuterBevel() const;
    int InnerBevelWidth() const;
    int OuterBevelWidth() const;
    uint BevelColor() const;
    uint BackColor() const;
    uint NumberForeColor() const;
    uint NumberForeColor1() const;
    uint NumberBackColor() const;
    BrevoloDisplay::TQvIndicatorStyle IndicatorStyle() const;
    BrevoloDisplay::TQvMouseAction MouseAction() const;
    BrevoloDisplay::TQvTransparentMode TransparentMode() const;
    QImage BackMaterial() const;
    QImage ForeMaterial() const;
    BrevoloDisplay::TQvMaterialShadowMode MaterialShadowMode() const;
    BrevoloDisplay::TQvMaterialMode MaterialMode() const;
    BrevoloDisplay::TQvMaterialMode ForeMaterialMode() const;

    // The write methods. Counts and widths ignore values that are not positive; all but ColorScheme and the
    // materials ignore an unchanged value.
    //
    // They and Loaded() are virtual, so that a class derived from the display is reached wherever a property is
    // written: by name (setProperty, QMetaProperty, the code uic generates, QUiLoader, Qt Designer), by the
    // picture form of a material (which calls the image form) and by the display's own loading. An override
    // calls the display's own method to have the value take effect. They are the virtual functions the class adds
    // to QWidget's, in this order, then Loaded(); within 3.x none is added, removed or moved (see
    // display/abi/README.md).
    virtual void setSignNumber(int value);
    virtual void setIndicatorWidth(int value);
    virtual void setIndicatorHeight(int value);
    virtual void setIndicatorAngle(int value);
    virtual void setIndicatorGap(int value);
    virtual void setIndicatorstring(const QString &value);
    virtual void setIndicatorKind(BrevoloDisplay::TQvIndicatorKind value);
    virtual void setInnerBevel(BrevoloDisplay::TQvBevelKind value);
    virtual void setOuterBevel(BrevoloDisplay::TQvBevelKind value);
    virtual void setInnerBevelWidth(int value);
    virtual void setOuterBevelWidth(int value);
    virtual void setBevelColor(uint value);
    virtual void setBackColor(uint value);
    virtual void setNumberForeColor(uint value);
    virtual void setNumberForeColor1(uint value);
    virtual void setNumberBackColor(uint value);
    virtual void setIndicatorStyle(BrevoloDisplay::TQvIndicatorStyle value);
    virtual void setMouseAction(BrevoloDisplay::TQvMouseAction value);
    virtual void setTransparentMode(BrevoloDisplay::TQvTransparentMode value);
    virtual void setColorScheme(BrevoloDisplay::TQvColorScheme value);
    virtual void setBackMaterial(const QImage &value);
    virtual void setForeMaterial(const QImage &value);
    virtual void setMaterialShadowMode(BrevoloDisplay::TQvMaterialShadowMode value);
    virtual void setMaterialMode(BrevoloDisplay::TQvMaterialMode value);
    virtual void setForeMaterialMode(BrevoloDisplay::TQvMaterialMode value);
    // The materials as a form sets them: the image forms above with the pictures' pixels. A derived class that
    // overrides an image form declares `using TQuelvorLiquidIndicator::setBackMaterial;` (or setForeMaterial) to
    // keep these.
    void setBackMaterial(const QPixmap &value);
    void setForeMaterial(const QPixmap &value);

    // Called by a form once it has set the stored properties (a control its form marks calls it itself): from
    // then on every write takes full effect. An override calls the display's own Loaded().
    virtual void Loaded();

    // The indicator's turned size, bounded to a window's largest (32767 pixels a side): the size the control
    // keeps, asked of a layout as both the preferred and the least size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The size of the indicator's bounding box at an angle (tenths of a degree), rounded half to even.
    static QSize TurnedSize(int indicatorWidth, int indicatorHeight, int angle);
    // Whether that box fits a window (32767 pixels a side) and a frame that can be drawn (MaximumFramePixels). The
    // control ignores a size or angle that would not fit, loaded or not, as it ignores a size that is not positive.
    static bool TurnedSizeFits(int indicatorWidth, int indicatorHeight, int angle);

signals:
    void onMouseEnter(TQuelvorLiquidIndicator *sender);
    void onMouseExit(TQuelvorLiquidIndicator *sender);
    // The inherited events of a control, with the position in the control's pixels. A button event names the
    // button that changed; a move carries the buttons held. Moves are reported without a held button too once
    // something is connected to OnMouseMove.
    void OnMouseDown(TQuelvorLiquidIndicator *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                     int y);
    void OnMouseMove(TQuelvorLiquidIndicator *sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                     int y);
    void OnMouseUp(TQuelvorLiquidIndicator *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // When the control's size has changed, as part of the control's own resize handling: before the indicator
    // follows the new size. At an angle that is not a multiple of 90 degrees the control then returns to the
    // indicator's turned size, which is reported in turn.
    void OnResize(TQuelvorLiquidIndicator *sender);

    // The properties' change signals, each with the property's new value.
    void ColorSchemeChanged(BrevoloDisplay::TQvColorScheme ColorScheme);
    void SignNumberChanged(int SignNumber);
    void IndicatorWidthChanged(int IndicatorWidth);
    void IndicatorHeightChanged(int IndicatorHeight);
    void IndicatorAngleChanged(int IndicatorAngle);
    void IndicatorGapChanged(int IndicatorGap);
    void IndicatorstringChanged(const QString &Indicatorstring);
    void IndicatorKindChanged(BrevoloDisplay::TQvIndicatorKind IndicatorKind);
    void InnerBevelChanged(BrevoloDisplay::TQvBevelKind InnerBevel);
    void OuterBevelChanged(BrevoloDisplay::TQvBevelKind OuterBevel);
    void InnerBevelWidthChanged(int InnerBevelWidth);
    void OuterBevelWidthChanged(int OuterBevelWidth);
    void BevelColorChanged(uint BevelColor);
    void BackColorChanged(uint BackColor);
    void NumberForeColorChanged(uint NumberForeColor);
    void NumberForeColor1Changed(uint NumberForeColor1);
    void NumberBackColorChanged(uint NumberBackColor);
    void IndicatorStyleChanged(BrevoloDisplay::TQvIndicatorStyle IndicatorStyle);
    void MouseActionChanged(BrevoloDisplay::TQvMouseAction MouseAction);
    void TransparentModeChanged(BrevoloDisplay::TQvTransparentMode TransparentMode);
    // A material changes with its pixels; writing the same picture again draws it again without a signal.
    void BackMaterialChanged(const QImage &BackMaterial);
    void ForeMaterialChanged(const QImage &ForeMaterial);
    void MaterialShadowModeChanged(BrevoloDisplay::TQvMaterialShadowMode MaterialShadowMode);
    void MaterialModeChanged(BrevoloDisplay::TQvMaterialMode MaterialMode);
    void ForeMaterialModeChanged(BrevoloDisplay::TQvMaterialMode ForeMaterialMode);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;

public:
    // The control's state and what it last rendered, defined inside the library (QuelvorLiquidIndicatorPrivate.h)
    // so that the class keeps its size and layout across 3.x.
    class Private;

private:
    // The helpers are the class's own: none of them is exported.
    BREVOLO_DISPLAY_NO_EXPORT QPixmap backMaterialPicture() const;
    BREVOLO_DISPLAY_NO_EXPORT QPixmap foreMaterialPicture() const;
    BREVOLO_DISPLAY_NO_EXPORT void RenderFrame();
    BREVOLO_DISPLAY_NO_EXPORT void UpdateWindowRegion();
    BREVOLO_DISPLAY_NO_EXPORT void postRefresh();
    BREVOLO_DISPLAY_NO_EXPORT void setOpaque(bool opaque);
    // The control's rectangle at its position with the indicator's turned size.
    BREVOLO_DISPLAY_NO_EXPORT QRect turnedGeometry() const;
    BREVOLO_DISPLAY_NO_EXPORT void applyResizeSteps();
    BREVOLO_DISPLAY_NO_EXPORT void applyAngleSteps();
    // The control's outline in the parent's coordinates: its mask, or its rectangle when it has none.
    BREVOLO_DISPLAY_NO_EXPORT QRegion outlineInParent() const;
    BREVOLO_DISPLAY_NO_EXPORT void renderAndUpdate();
    BREVOLO_DISPLAY_NO_EXPORT void textChanged(const QString &previous);

    std::unique_ptr<Private> d;
};
