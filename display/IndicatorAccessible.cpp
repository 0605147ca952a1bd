#include "display/IndicatorAccessible.h"

#include "display/QuelvorLiquidIndicator.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace QvTypes;

namespace {

class IndicatorAccessible final : public QAccessibleWidget
{
public:
    explicit IndicatorAccessible(TQuelvorLiquidIndicator* indicator)
        : QAccessibleWidget(indicator, QAccessible::StaticText), m_indicator(indicator)
    {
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

private:
    TQuelvorLiquidIndicator* m_indicator;
};

QAccessibleInterface* indicatorFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(TQuelvorLiquidIndicator::staticMetaObject.className()))
        return nullptr;
    auto* indicator = qobject_cast<TQuelvorLiquidIndicator*>(object);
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

void NotifyIndicatorTextChanged(QWidget* indicator, const QString& text)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent nameChanged(indicator, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    // A changed value has an event class of its own, which carries the new value; Qt refuses the plain event
    // for it. The text is the value, as a combo box's current text is its value.
    QAccessibleValueChangeEvent valueChanged(indicator, text);
    QAccessible::updateAccessibility(&valueChanged);
}
