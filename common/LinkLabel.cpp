/*
 * Makes a QLabel behave as a link: it colours itself through ColourAsLink, shows the hand cursor,
 * takes Tab focus and draws its own focus frame. It emits clicked for a left press and release
 * inside it, or for Space. An accessibility factory, installed on the first construction, gives
 * each LinkLabel an interface of role Link whose press action emits the same signal.
 */
#include "common/LinkLabel.h"

#include "common/PxUtils.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

class LinkAccessible final : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Link), m_link(link) { }

    QString text(QAccessible::Text kind) const override
    {
        // An empty accessible name falls back to the shown text, so assistive technology announces
        // the address itself.
        if (kind == QAccessible::Name && m_link->accessibleName().isEmpty())
            return m_link->text();
        return QAccessibleWidget::text(kind);
    }

    // The press action is listed first, ahead of the base widget's actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            emit m_link->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    LinkLabel *m_link;
};

QAccessibleInterface *linkFactory(const QString &className, QObject *object)
{
    // Only the LinkLabel class name gets an interface; any other name returns null so that other
    // factories can answer.
    if (className != QLatin1String(LinkLabel::staticMetaObject.className()))
        return nullptr;
    auto *link = qobject_cast<LinkLabel *>(object);
    // The accessibility registry owns the interfaces it is handed.
    return link ? new LinkAccessible(link) : nullptr;
}

void installLinkAccessibility()
{
    // A static's initialiser runs once, so the factory is installed on the first LinkLabel's
    // construction only.
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent) : LinkLabel(QString(), parent) { }

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    installLinkAccessibility();
    PxUtils::ColourAsLink(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    // Records whether this press was the left button; a press of any other button clears it.
    m_leftPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A left press inside that is dragged out and released there ends outside rect(), so it is no
    // click.
    const bool click =
            m_leftPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // A release of another button leaves a pending left press in place.
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (click)
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so holding Space emits clicked once; Space is consumed, and other
    // keys go on to QLabel.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Setting the same colour again sends no further change, so this ends.
    if (event->type() == QEvent::PaletteChange)
        PxUtils::ColourAsLink(this);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The keyboard's place: a label draws no focus frame of its own.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The frame is drawn over the label's own background colour.
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
