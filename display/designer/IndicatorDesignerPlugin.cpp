#include "display/designer/IndicatorDesignerPlugin.h"

#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include <QCoreApplication>
#include <QExtensionManager>
#include <QIcon>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>

#include <array>

namespace {

// The five colours a colour scheme writes, by property name.
constexpr std::array<const char *, 5> schemeColorProperties = {"BackColor", "BevelColor", "NumberBackColor",
                                                               "NumberForeColor", "NumberForeColor1"};

// The widget on a form being edited: a plain TQuelvorLiquidIndicator marked as designing. Choosing a scheme rewrites
// the five colours behind the property editor's back; marking them changed in the property sheet makes the form
// store them and the editor show them.
TQuelvorLiquidIndicator *designedIndicator(QDesignerFormEditorInterface *core, QWidget *parent)
{
    auto *indicator = new TQuelvorLiquidIndicator(parent);
    BrevoloDisplay::internals(*indicator).setDesigning(true, [core, indicator] {
        QExtensionManager *extensions = core->extensionManager();
        if (!extensions)
            return;
        auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(extensions, indicator);
        if (!sheet)
            return;
        for (const char *property : schemeColorProperties) {
            const int index = sheet->indexOf(QString::fromLatin1(property));
            if (index >= 0)
                sheet->setChanged(index, true);
        }
        if (QDesignerPropertyEditorInterface *editor = core->propertyEditor(); editor && editor->object() == indicator)
            editor->setObject(indicator);
    });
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
    cell.setIndicatorKind(QvTypes::ik9segment);
    cell.setIndicatorGap(1);
    cell.setInnerBevelWidth(1);
    cell.setOuterBevelWidth(1);
    cell.setIndicatorstring(QStringLiteral("8"));
    cell.Loaded();
    cell.setIndicatorWidth(22);
    cell.setIndicatorHeight(32);
    cell.setColorScheme(QvTypes::csInvSilver);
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
  <property name="IndicatorKind"><enum>QvTypes::ik9segment</enum></property>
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
