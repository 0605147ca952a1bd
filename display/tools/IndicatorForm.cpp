#include "display/tools/IndicatorForm.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>

using namespace BrevoloDisplay;

namespace {

// Where the main window puts its display, in the window's client coordinates.
constexpr QPoint formPosition(8, 8);

QString writeAll(QObject &target, const std::vector<PropertyWrite> &writes)
{
    for (const PropertyWrite &write : writes)
        if (!write.property.write(&target, write.value))
            return QStringLiteral("%1 could not be written").arg(QString::fromLatin1(write.property.name()));
    return {};
}

} // namespace

std::optional<RenderPlan> PlanRender(const RenderOptions &options, QString &error)
{
    const QMetaObject &meta = TQuelvorLiquidIndicator::staticMetaObject;
    auto set = ResolveAssignments(meta, options.set, error);
    if (!set)
        return std::nullopt;
    auto after = ResolveAssignments(meta, options.after, error);
    if (!after)
        return std::nullopt;
    return RenderPlan{options.size, std::move(*set), options.load, std::move(*after), options.hover};
}

IndicatorForm::IndicatorForm(const std::optional<QPalette> &palette)
{
    if (palette)
        m_window.setPalette(*palette);
    m_lcd = new TQuelvorLiquidIndicator(&m_window);
}

QString IndicatorForm::build(const RenderPlan &plan)
{
    // A form gives the control its geometry first; the control only follows it once its window exists, which
    // is when the form is shown.
    if (plan.size)
        m_lcd->setGeometry(QRect(formPosition, *plan.size));
    if (QString error = writeAll(*m_lcd, plan.set); !error.isEmpty())
        return error;
    if (plan.load)
        m_lcd->Loaded();
    m_window.resize(m_lcd->size() + QSize(2 * formPosition.x(), 2 * formPosition.y()));
    // The pointer rests outside the window, so showing it brings no mouse-enter of its own: only --hover does.
    m_window.move(QCursor::pos() + QPoint(64, 64));
    m_window.show();
    QCoreApplication::processEvents();
    if (QString error = writeAll(*m_lcd, plan.after); !error.isEmpty())
        return error;
    if (plan.hover) {
        const QPointF inside = QRectF(m_lcd->rect()).center();
        QEnterEvent enter(inside, inside, m_lcd->mapToGlobal(inside));
        QCoreApplication::sendEvent(m_lcd, &enter);
    }
    QCoreApplication::sendPostedEvents();
    return {};
}
