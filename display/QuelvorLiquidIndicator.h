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

#include "display/BrevoloDisplayExport.h"
#include "display/IndicatorColors.h"
#include "display/IndicatorTypes.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>

class BREVOLO_DISPLAY_EXPORT TQuelvorLiquidIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QvTypes::TQvColorScheme ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(int SignNumber READ SignNumber WRITE setSignNumber)
    Q_PROPERTY(int IndicatorWidth READ IndicatorWidth WRITE setIndicatorWidth)
    Q_PROPERTY(int IndicatorHeight READ IndicatorHeight WRITE setIndicatorHeight)
    Q_PROPERTY(int IndicatorAngle READ IndicatorAngle WRITE setIndicatorAngle)
    Q_PROPERTY(int IndicatorGap READ IndicatorGap WRITE setIndicatorGap)
    Q_PROPERTY(QString Indicatorstring READ Indicatorstring WRITE setIndicatorstring)
    Q_PROPERTY(QvTypes::TQvIndicatorKind IndicatorKind READ IndicatorKind WRITE setIndicatorKind)
    Q_PROPERTY(QvTypes::TQvBevelKind InnerBevel READ InnerBevel WRITE setInnerBevel)
    Q_PROPERTY(QvTypes::TQvBevelKind OuterBevel READ OuterBevel WRITE setOuterBevel)
    Q_PROPERTY(int InnerBevelWidth READ InnerBevelWidth WRITE setInnerBevelWidth)
    Q_PROPERTY(int OuterBevelWidth READ OuterBevelWidth WRITE setOuterBevelWidth)
    Q_PROPERTY(uint BevelColor READ BevelColor WRITE setBevelColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint NumberForeColor READ NumberForeColor WRITE setNumberForeColor)
    Q_PROPERTY(uint NumberForeColor1 READ NumberForeColor1 WRITE setNumberForeColor1)
    Q_PROPERTY(uint NumberBackColor READ NumberBackColor WRITE setNumberBackColor)
    Q_PROPERTY(QvTypes::TQvIndicatorStyle IndicatorStyle READ IndicatorStyle WRITE setIndicatorStyle)
    Q_PROPERTY(QvTypes::TQvMouseAction MouseAction READ MouseAction WRITE setMouseAction)
    Q_PROPERTY(QvTypes::TQvTransparentMode TransparentMode READ TransparentMode WRITE setTransparentMode)
    // Pictures, so that Qt Designer offers a file or resource chooser and a form stores them as <pixmap>.
    Q_PROPERTY(QPixmap BackMaterial READ backMaterialPicture WRITE setBackMaterial)
    Q_PROPERTY(QPixmap ForeMaterial READ foreMaterialPicture WRITE setForeMaterial)
    Q_PROPERTY(QvTypes::TQvMaterialShadowMode MaterialShadowMode READ MaterialShadowMode WRITE setMaterialShadowMode)
    Q_PROPERTY(QvTypes::TQvMaterialMode MaterialMode READ MaterialMode WRITE setMaterialMode)
    Q_PROPERTY(QvTypes::TQvMaterialMode ForeMaterialMode READ ForeMaterialMode WRITE setForeMaterialMode)

public:
    // The control's own posted message: render again once the current event has been handled.
    static constexpr QEvent::Type CM_INDICATORREFRESH = QEvent::Type(0xB065);
    // The dynamic property (a bool, true) by which a form marks a control it builds: the control loads itself
    // once its stored properties are set.
    static constexpr char ReadFromForm[] = "readFromForm";

    explicit TQuelvorLiquidIndicator(QWidget *parent = nullptr);
    ~TQuelvorLiquidIndicator() override;

    QvTypes::TQvColorScheme ColorScheme() const;
    int SignNumber() const;
    int IndicatorWidth() const;
    int IndicatorHeight() const;
    int IndicatorAngle() const;
    int IndicatorGap() const;
    QString Indicatorstring() const;
    QvTypes::TQvIndicatorKind IndicatorKind() const;
    QvTypes::TQvBevelKind InnerBevel() const;
    QvTypes::TQvBevelKind OuterBevel() const;
    int InnerBevelWidth() const;
    int OuterBevelWidth() const;
    uint BevelColor() const;
    uint BackColor() const;
    uint NumberForeColor() const;
    uint NumberForeColor1() const;
    uint NumberBackColor() const;
    QvTypes::TQvIndicatorStyle IndicatorStyle() const;
    QvTypes::TQvMouseAction MouseAction() const;
    QvTypes::TQvTransparentMode TransparentMode() const;
    QImage BackMaterial() const;
    QImage ForeMaterial() const;
    QvTypes::TQvMaterialShadowMode MaterialShadowMode() const;
    QvTypes::TQvMaterialMode MaterialMode() const;
    QvTypes::TQvMaterialMode ForeMaterialMode() const;

    // The write methods. Counts and widths ignore values that are not positive; all but ColorScheme and the
    // materials ignore an unchanged value.
    //
    // They and Loaded() are virtual, so that a class derived from the display is reached wherever a property is
    // written: by name (setProperty, QMetaProperty, the code uic generates, QUiLoader, Qt Designer), by the
    // picture form of a material (which calls the image form) and by the display's own loading. An override
    // calls the display's own method to have the value take effect. They are the virtual functions the class adds
    // to QWidget's, in this order, then Loaded(); within 2.x none is added, removed or moved (see
    // display/abi/README.md).
    virtual void setSignNumber(int value);
    virtual void setIndicatorWidth(int value);
    virtual void setIndicatorHeight(int value);
    virtual void setIndicatorAngle(int value);
    virtual void setIndicatorGap(int value);
    virtual void setIndicatorstring(const QString &value);
    virtual void setIndicatorKind(QvTypes::TQvIndicatorKind value);
    virtual void setInnerBevel(QvTypes::TQvBevelKind value);
    virtual void setOuterBevel(QvTypes::TQvBevelKind value);
    virtual void setInnerBevelWidth(int value);
    virtual void setOuterBevelWidth(int value);
    virtual void setBevelColor(uint value);
    virtual void setBackColor(uint value);
    virtual void setNumberForeColor(uint value);
    virtual void setNumberForeColor1(uint value);
    virtual void setNumberBackColor(uint value);
    virtual void setIndicatorStyle(QvTypes::TQvIndicatorStyle value);
    virtual void setMouseAction(QvTypes::TQvMouseAction value);
    virtual void setTransparentMode(QvTypes::TQvTransparentMode value);
    virtual void setColorScheme(QvTypes::TQvColorScheme value);
    virtual void setBackMaterial(const QImage &value);
    virtual void setForeMaterial(const QImage &value);
    virtual void setMaterialShadowMode(QvTypes::TQvMaterialShadowMode value);
    virtual void setMaterialMode(QvTypes::TQvMaterialMode value);
    virtual void setForeMaterialMode(QvTypes::TQvMaterialMode value);
    // The materials as a form sets them: the image forms above with the pictures' pixels. A derived class that
    // overrides an image form declares `using TQuelvorLiquidIndicator::setBackMaterial;` (or setForeMaterial) to
    // keep these.
    void setBackMaterial(const QPixmap &value);
    void setForeMaterial(const QPixmap &value);

    // Called by a form once it has set the stored properties (a control its form marks calls it itself): from
    // then on every write takes full effect. An override calls the display's own Loaded().
    virtual void Loaded();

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
    // so that the class keeps its size and layout across 2.x.
    class Private;

private:
    // The helpers are the class's own: none of them is exported.
    BREVOLO_DISPLAY_NO_EXPORT QPixmap backMaterialPicture() const;
    BREVOLO_DISPLAY_NO_EXPORT QPixmap foreMaterialPicture() const;
    BREVOLO_DISPLAY_NO_EXPORT void RenderFrame();
    BREVOLO_DISPLAY_NO_EXPORT void PrepareMaterials();
    BREVOLO_DISPLAY_NO_EXPORT void UpdateWindowRegion();
    // The turned outline in the frame's device pixels, when the frame is drawn at a ratio other than 1 and the
    // outline cuts into it; none otherwise. Kept in the frame until the outline, the ratio or the frame's size
    // changes.
    BREVOLO_DISPLAY_NO_EXPORT std::optional<QRegion> deviceOutline();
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
    BREVOLO_DISPLAY_NO_EXPORT bool loadedOrDesigning() const;

    std::unique_ptr<Private> d;
};
