#include "app/WindowAccessibility.h"

#include "app/F_Brev.h"
#include "app/F_Brev2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace F_Brev {

namespace {

class AlertAccessible final : public QAccessibleWidget
{
public:
    explicit AlertAccessible(F_Brev2::TFBrev2 *alert)
        : QAccessibleWidget(alert, QAccessible::AlertMessage), m_alert(alert)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return m_alert->LMessage()->text();
        case QAccessible::Description:
            return m_alert->windowTitle();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

private:
    F_Brev2::TFBrev2 *m_alert;
};

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    // The accessibility registry owns the interfaces it is handed.
    if (className == QLatin1String(TFBrev::staticMetaObject.className())) {
        if (auto *main = qobject_cast<TFBrev *>(object))
            return new QAccessibleWidget(main, QAccessible::Window);
    } else if (className == QLatin1String(F_Brev2::TFBrev2::staticMetaObject.className())) {
        if (auto *alert = qobject_cast<F_Brev2::TFBrev2 *>(object))
            return new AlertAccessible(alert);
    }
    return nullptr;
}

} // namespace

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace F_Brev
