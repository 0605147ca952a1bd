#include "display/IndicatorAccessible.h"

#include "display/QuelvorLiquidIndicator.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace BrevoloDisplay;

namespace {

// A static text with a text interface, as Qt's own labels have: AT-SPI's bridge passes a text's changes on only
// for an object with a text interface, and a changed value only for one with a (numeric) value interface.
class IndicatorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit IndicatorAccessible(TQuelvorLiquidIndicator *indicator)
        : QAccessibleWidget(indicator, QAccessible::StaticText), m_indicator(indicator)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            // A name the application gave explicitly wins; otherwise the display is named by what it shows.
            return m_indicator->accessibleName().isEmpty() ? m_indicator->Indicatorstring()
                                                           : m_indicator->accessibleName();
        case QAccessible::Value:
            return m_indicator->Indicatorstring();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    // The text interface: the shown text, read only, without a cursor or a selection.
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = m_indicator->Indicatorstring();
        if (startOffset < 0 || endOffset < startOffset || startOffset > shown.size())
            return {};
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_indicator->Indicatorstring().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    // The characters are drawn cell by cell, turned with the indicator: no rectangle of one of them is offered.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    TQuelvorLiquidIndicator *m_indicator;
};

QAccessibleInterface *indicatorFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(TQuelvorLiquidIndicator::staticMetaObject.className()))
        return nullptr;
    auto *indicator = qobject_cast<TQuelvorLiquidIndicator *>(object);
    // The accessibility registry owns the interfaces it is handed.
    return indicator ? new IndicatorAccessible(indicator) : nullptr;
}

} // namespace

void InstallIndicatorAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(indicatorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void NotifyIndicatorTextChanged(QWidget *indicator, const QString &previous, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    // The name follows the text unless the program named the display.
    if (indicator->accessibleName().isEmpty()) {
        QAccessibleEvent nameChanged(indicator, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    // The whole text replaced: AT-SPI's bridge sends it as the old text deleted and the new one inserted. A value
    // change would only be logged there as an event without a value interface, which is numeric.
    QAccessibleTextUpdateEvent textChanged(indicator, 0, previous, text);
    QAccessible::updateAccessibility(&textChanged);
}
