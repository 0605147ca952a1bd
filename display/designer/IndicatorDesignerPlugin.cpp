#include "display/designer/IndicatorDesignerPlugin.h"

#include "display/QuelvorLiquidIndicator.h"

#include <QCoreApplication>
#include <QExtensionManager>
#include <QIcon>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>

#include <array>
#include <utility>

namespace {

// The widget on a form being edited: loaded from the start, so that sizes, the angle and a colour scheme take
// effect as they are chosen and a scheme rewrites the five colours. A colour changed behind the property editor's
// back, by a scheme, is marked changed in the property sheet, so that the form stores it, and shown in the editor;
// the widget's change signals say when. (A reset by the editor marks its property unchanged again afterwards.)
TQuelvorLiquidIndicator *designedIndicator(QDesignerFormEditorInterface *core, QWidget *parent)
{
    auto *indicator = new TQuelvorLiquidIndicator(parent);
    indicator->Loaded();
    const auto colourChanged = [core, indicator](const char *property) {
        const QString name = QString::fromLatin1(property);
        if (QExtensionManager *extensions = core->extensionManager()) {
            auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(extensions, indicator);
            if (const int index = sheet ? sheet->indexOf(name) : -1; index >= 0)
                sheet->setChanged(index, true);
        }
        if (QDesignerPropertyEditorInterface *editor = core->propertyEditor(); editor && editor->object() == indicator)
            editor->setPropertyValue(name, indicator->property(property), true);
    };
    using Signal = void (TQuelvorLiquidIndicator::*)(uint);
    const std::array<std::pair<Signal, const char *>, 5> schemeColours{{
            {&TQuelvorLiquidIndicator::BackColorChanged, "BackColor"},
            {&TQuelvorLiquidIndicator::BevelColorChanged, "BevelColor"},
            {&TQuelvorLiquidIndicator::NumberBackColorChanged, "NumberBackColor"},
            {&TQuelvorLiquidIndicator::NumberForeColorChanged, "NumberForeColor"},
            {&TQuelvorLiquidIndicator::NumberForeColor1Changed, "NumberForeColor1"},
    }};
    for (const auto &[signal, property] : schemeColours)
        QObject::connect(indicator, signal, indicator,
                         [colourChanged, property = property] { colourChanged(property); });
    return indicator;
}

} // namespace

QString IndicatorDesignerWidget::name() const
{
    return QStringLiteral("TQuelvorLiquidIndicator");
}

QString IndicatorDesignerWidget::group() const
{
    return QStringLiteral("Display Widgets");
}

QString IndicatorDesignerWidget::toolTip() const
{
    return QStringLiteral("Segment display: seven-segment, nine-segment or 5×7 dot-matrix characters");
}

QString IndicatorDesignerWidget::whatsThis() const
{
    return QStringLiteral("Shows a string as segment or dot-matrix characters, like a liquid-crystal display, "
                          "with bevels, colour schemes, textures, transparency and rotation by any angle.");
}

QString IndicatorDesignerWidget::includeFile() const
{
    return QStringLiteral("display/QuelvorLiquidIndicator.h");
}

QIcon IndicatorDesignerWidget::icon() const
{
    // The widget draws its own icon: one nine-segment cell showing "8", in the inverted silver scheme.
    TQuelvorLiquidIndicator cell;
    cell.setSignNumber(1);
    cell.setIndicatorKind(BrevoloDisplay::ik9segment);
    cell.setIndicatorGap(1);
    cell.setInnerBevelWidth(1);
    cell.setOuterBevelWidth(1);
    cell.setIndicatorstring(QStringLiteral("8"));
    cell.Loaded();
    cell.setIndicatorWidth(22);
    cell.setIndicatorHeight(32);
    cell.setColorScheme(BrevoloDisplay::csInvSilver);
    QCoreApplication::sendPostedEvents(&cell, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
    return QIcon(cell.grab());
}

bool IndicatorDesignerWidget::isContainer() const
{
    return false;
}

QString IndicatorDesignerWidget::domXml() const
{
    // A new widget shows a clock's time in nine-segment cells, the size of the main window's display. It is
    // marked as read from its form (a dynamic property, which the form stores and uic and QUiLoader set), so that
    // it loads itself once the form has set its stored properties.
    return QStringLiteral(R"(<ui language="c++">
 <widget class="TQuelvorLiquidIndicator" name="indicator">
  <property name="geometry"><rect><x>0</x><y>0</y><width>193</width><height>65</height></rect></property>
  <property name="SignNumber"><number>5</number></property>
  <property name="IndicatorWidth"><number>193</number></property>
  <property name="IndicatorHeight"><number>65</number></property>
  <property name="Indicatorstring"><string>12:34</string></property>
  <property name="IndicatorKind"><enum>BrevoloDisplay::ik9segment</enum></property>
  <property name="%1" stdset="0"><bool>true</bool></property>
 </widget>
</ui>
)")
            .arg(QLatin1String(TQuelvorLiquidIndicator::ReadFromForm));
}

QWidget *IndicatorDesignerWidget::createWidget(QWidget *parent)
{
    if (m_core)
        return designedIndicator(m_core, parent);
    return new TQuelvorLiquidIndicator(parent);
}

bool IndicatorDesignerWidget::isInitialized() const
{
    return m_core != nullptr;
}

void IndicatorDesignerWidget::initialize(QDesignerFormEditorInterface *core)
{
    m_core = core;
}

DisplayWidgetsCollection::DisplayWidgetsCollection(QObject *parent)
    : QObject(parent), m_widgets{new IndicatorDesignerWidget(this)}
{
}

QList<QDesignerCustomWidgetInterface *> DisplayWidgetsCollection::customWidgets() const
{
    return m_widgets;
}
