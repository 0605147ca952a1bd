#pragma once

// TQuelvorLiquidIndicator: a widget that shows a string as seven-segment, nine-segment (with a colon) or 5×7
// dot-matrix characters, like a liquid-crystal display, turned by any angle.
//
// Every property change rebuilds the whole frame off screen (geometry, bitmap, clip region); painting only copies
// that frame. Size- and angle-related properties and ColorScheme only store their value until Loaded() has run:
// a form sets its stored properties first, then the control is loaded. A control that its form marks with the
// dynamic property ReadFromForm ("readFromForm", true; Qt Designer's entry for the widget carries it) loads itself
// when it is first polished, which comes after uic's and QUiLoader's forms have set every stored property; any
// other control is loaded by its program calling Loaded().

#include "display/IndicatorState.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPolygon>
#include <QWidget>

#include <memory>
#include <optional>

// The drawing pipeline's results, kept out of the installed headers.
struct Frame;
struct FrameMaterials;

class TQuelvorLiquidIndicator : public QWidget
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

    explicit TQuelvorLiquidIndicator(QWidget* parent = nullptr);
    ~TQuelvorLiquidIndicator() override;

    // Called by a form once it has set the stored properties: from then on every write takes full effect.
    virtual void Loaded();

    TQvColorScheme ColorScheme() const { return m_state.ColorScheme; }
    int SignNumber() const { return m_state.SignNumber; }
    int IndicatorWidth() const { return m_state.IndicatorWidth; }
    int IndicatorHeight() const { return m_state.IndicatorHeight; }
    int IndicatorAngle() const { return m_state.IndicatorAngle; }
    int IndicatorGap() const { return m_state.IndicatorGap; }
    QString Indicatorstring() const { return m_state.IndicatorString; }
    TQvIndicatorKind IndicatorKind() const { return m_state.IndicatorKind; }
    TQvBevelKind InnerBevel() const { return m_state.InnerBevel; }
    TQvBevelKind OuterBevel() const { return m_state.OuterBevel; }
    int InnerBevelWidth() const { return m_state.InnerBevelWidth; }
    int OuterBevelWidth() const { return m_state.OuterBevelWidth; }
    uint BevelColor() const { return m_state.BevelColor; }
    uint BackColor() const { return m_state.BackColor; }
    uint NumberForeColor() const { return m_state.NumberForeColor; }
    uint NumberForeColor1() const { return m_state.NumberForeColor1; }
    uint NumberBackColor() const { return m_state.NumberBackColor; }
    TQvIndicatorStyle IndicatorStyle() const { return m_state.IndicatorStyle; }
    TQvMouseAction MouseAction() const { return m_state.MouseAction; }
    TQvTransparentMode TransparentMode() const { return m_state.TransparentMode; }
    QImage BackMaterial() const;
    QImage ForeMaterial() const;
    TQvMaterialShadowMode MaterialShadowMode() const { return m_state.MaterialShadowMode; }
    TQvMaterialMode MaterialMode() const { return m_state.MaterialMode; }
    TQvMaterialMode ForeMaterialMode() const { return m_state.ForeMaterialMode; }

    // The write methods. Counts and widths ignore values that are not positive; all but ColorScheme and the
    // materials ignore an unchanged value.
    virtual void setSignNumber(int value);
    virtual void setIndicatorWidth(int value);
    virtual void setIndicatorHeight(int value);
    virtual void setIndicatorAngle(int value);
    virtual void setIndicatorGap(int value);
    virtual void setIndicatorstring(const QString& value);
    virtual void setIndicatorKind(TQvIndicatorKind value);
    virtual void setInnerBevel(TQvBevelKind value);
    virtual void setOuterBevel(TQvBevelKind value);
    virtual void setInnerBevelWidth(int value);
    virtual void setOuterBevelWidth(int value);
    virtual void setBevelColor(uint value);
    virtual void setBackColor(uint value);
    virtual void setNumberForeColor(uint value);
    virtual void setNumberForeColor1(uint value);
    virtual void setNumberBackColor(uint value);
    virtual void setIndicatorStyle(TQvIndicatorStyle value);
    virtual void setMouseAction(TQvMouseAction value);
    virtual void setTransparentMode(TQvTransparentMode value);
    virtual void setColorScheme(TQvColorScheme value);
    virtual void setBackMaterial(const QImage& value);
    virtual void setForeMaterial(const QImage& value);
    // The materials as a form sets them.
    void setBackMaterial(const QPixmap& value);
    void setForeMaterial(const QPixmap& value);
    virtual void setMaterialShadowMode(TQvMaterialShadowMode value);
    virtual void setMaterialMode(TQvMaterialMode value);
    virtual void setForeMaterialMode(TQvMaterialMode value);

    // What the last render produced, for tools and tests.
    const IndicatorState& state() const { return m_state; }
    const Frame& frame() const { return *m_frame; }
    const FrameMaterials& materials() const { return *m_materials; }
    bool isMoused() const { return Moused; }
    bool isLoaded() const { return Imloaded; }
    // Whether the control sits on a form being edited (Qt Designer): it then behaves as loaded from the start, so
    // that choosing a colour scheme rewrites the five colours, which the form stores.
    bool isDesigning() const { return m_designing; }
    void setDesigning(bool designing);
    // The turned outline last given to the window's mask; none before the control had a parent.
    const std::optional<QPolygon>& windowOutline() const { return m_windowOutline; }
    // How many frames have been rendered since construction.
    quint64 renderCount() const { return m_renderCount; }

    // The size of the indicator's bounding box at an angle (tenths of a degree), rounded half to even.
    static QSize TurnedSize(int indicatorWidth, int indicatorHeight, int angle);
    // Whether that box fits a window (32767 pixels a side) and a frame that can be drawn (MaximumFramePixels). The
    // control ignores a size or angle that would not fit, loaded or not, as it ignores a size that is not positive.
    static bool TurnedSizeFits(int indicatorWidth, int indicatorHeight, int angle);

signals:
    void onMouseEnter(TQuelvorLiquidIndicator* sender);
    void onMouseExit(TQuelvorLiquidIndicator* sender);
    // The inherited events of a control, with the position in the control's pixels. A button event names the
    // button that changed; a move carries the buttons held. Moves are reported without a held button too once
    // something is connected to OnMouseMove.
    void OnMouseDown(TQuelvorLiquidIndicator* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                     int y);
    void OnMouseMove(TQuelvorLiquidIndicator* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                     int y);
    void OnMouseUp(TQuelvorLiquidIndicator* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y);
    // When the control's size has changed, as part of the control's own resize handling: before the indicator
    // follows the new size. At an angle that is not a multiple of 90 degrees the control then returns to the
    // indicator's turned size, which is reported in turn.
    void OnResize(TQuelvorLiquidIndicator* sender);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    QPixmap backMaterialPicture() const;
    QPixmap foreMaterialPicture() const;
    void RenderFrame();
    void PrepareMaterials();
    void UpdateWindowRegion();
    // The turned outline in the frame's device pixels, when the frame is drawn at a ratio other than 1 and the
    // outline cuts into it; none otherwise. Kept in the frame until the outline, the ratio or the frame's size
    // changes.
    std::optional<QRegion> deviceOutline();
    void postRefresh();
    void setOpaque(bool opaque);
    // The control's rectangle at its position with the indicator's turned size.
    QRect turnedGeometry() const;
    void applyResizeSteps();
    void applyAngleSteps();
    // The control's outline in the parent's coordinates: its mask, or its rectangle when it has none.
    QRegion outlineInParent() const;
    void renderAndUpdate();
    void textChanged();
    bool loadedOrDesigning() const { return Imloaded || m_designing; }

    IndicatorState m_state;
    bool Moused = false;
    bool Imloaded = false;
    bool m_designing = false;
    std::unique_ptr<FrameMaterials> m_materials;
    std::unique_ptr<Frame> m_frame;
    std::optional<QPolygon> m_windowOutline;
    quint64 m_renderCount = 0;
};
