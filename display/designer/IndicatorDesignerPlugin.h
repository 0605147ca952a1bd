#pragma once

// Qt Designer's view of the segment display: the widget box entry (group "Display Widgets", icon, tooltip, a
// default text, the mark that has a form's control load itself), and widgets that know they sit on a form being
// edited.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class IndicatorDesignerWidget : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using QObject::QObject;

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;

    // Inside Designer (initialised with its form editor) a new widget is designing; a form loaded at run time
    // through QUiLoader gets ordinary widgets, loaded once the stored properties are set: by themselves when the
    // form marks them (as forms made from this entry do), by the program otherwise.
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;

private:
    QDesignerFormEditorInterface *m_core = nullptr;
};

// The plugin's root object: every display widget this library offers to Designer.
class DisplayWidgetsCollection : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit DisplayWidgetsCollection(QObject *parent = nullptr);

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};
