// The Qt Designer plugin as Designer and QUiLoader use it: loaded from its file, offering the widget, building
// forms that use it with their stored properties applied; and forms compiled by uic, whose marked controls load
// themselves as the loader's do.

#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "ui_self_loading_indicator.h"
#include "ui_upright_indicator.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPluginLoader>
#include <QSet>
#include <QUiLoader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

namespace {

// The plugin's path is given from the build folder the test runs in; QPluginLoader would look for a relative
// one among the library paths.
const QString pluginFile = QFileInfo(QStringLiteral(DESIGNER_PLUGIN_PATH)).absoluteFilePath();

QDesignerCustomWidgetInterface *indicatorInterface(QPluginLoader &loader)
{
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
    if (!collection || collection->customWidgets().size() != 1)
        return nullptr;
    return collection->customWidgets().first();
}

// A loader that sees our plugin only, not whatever Qt's own designer folder holds.
void useOnlyOurPlugin(QUiLoader &loader)
{
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(pluginFile).absolutePath());
}

// A form built through our plugin; null when the loader does not know the widget or cannot read the form.
std::unique_ptr<QWidget> loadForm(QIODevice *device)
{
    QUiLoader loader;
    useOnlyOurPlugin(loader);
    if (!loader.availableWidgets().contains(QStringLiteral("TQuelvorLiquidIndicator")))
        return nullptr;
    std::unique_ptr<QWidget> form(loader.load(device));
    if (!form)
        qWarning("%s", qPrintable(loader.errorString()));
    return form;
}

// One of the committed forms, built through our plugin.
std::unique_ptr<QWidget> loadFormFile(const QString &name)
{
    QFile file(QStringLiteral(BREVOLO_SOURCE_DIR "/tests/display/forms/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return loadForm(&file);
}

// The committed form that uses the widget with stored properties, saved before forms marked their displays.
std::unique_ptr<QWidget> loadDesignedForm()
{
    return loadFormFile(QStringLiteral("designed_indicator.ui"));
}

// The entry Designer drops onto a form, as a form of its own.
QByteArray defaultEntryForm(QDesignerCustomWidgetInterface *widget)
{
    QString dom = widget->domXml();
    dom.replace(QStringLiteral("<ui language=\"c++\">"),
                QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"form\">"));
    dom.replace(QStringLiteral("</ui>"), QStringLiteral("</widget></ui>"));
    return dom.toUtf8();
}

// How a program comes by a display: from a form compiled by uic, read by QUiLoader, or made in code.
enum class Builder { uic, loader, designerEntry, code };

std::unique_ptr<QWidget> buildForm(Builder builder, const QString &formFile)
{
    switch (builder) {
    case Builder::uic: {
        auto form = std::make_unique<QWidget>();
        Ui::SelfLoadingForm ui;
        ui.setupUi(form.get());
        return form;
    }
    case Builder::loader:
        return loadFormFile(formFile);
    case Builder::designerEntry: {
        QPluginLoader plugin(pluginFile);
        QDesignerCustomWidgetInterface *widget = indicatorInterface(plugin);
        if (!widget)
            return nullptr;
        QByteArray bytes = defaultEntryForm(widget);
        QBuffer buffer(&bytes);
        return loadForm(&buffer);
    }
    case Builder::code: {
        auto form = std::make_unique<QWidget>();
        auto *lcd = new TQuelvorLiquidIndicator(form.get());
        lcd->setGeometry(8, 8, 193, 65);
        lcd->setIndicatorWidth(193);
        lcd->setIndicatorHeight(65);
        return form;
    }
    }
    return nullptr;
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Q_DECLARE_METATYPE(Builder)

class TestDesignerPlugin : public QObject
{
    Q_OBJECT

private slots:
    void plugin_offersTheWidget()
    {
        QPluginLoader loader(pluginFile);
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(),
                 QStringLiteral(QDesignerCustomWidgetCollectionInterface_iid));
        QDesignerCustomWidgetInterface *widget = indicatorInterface(loader);
        QVERIFY(widget);
        QCOMPARE(widget->name(), QStringLiteral("TQuelvorLiquidIndicator"));
        QCOMPARE(widget->group(), QStringLiteral("Display Widgets"));
        QVERIFY(!widget->toolTip().isEmpty());
        QVERIFY(!widget->whatsThis().isEmpty());
        QVERIFY(!widget->isContainer());
        QVERIFY(QFileInfo::exists(QStringLiteral(BREVOLO_SOURCE_DIR "/") + widget->includeFile()));
        const QImage icon = widget->icon().pixmap(22, 32).toImage();
        QVERIFY(!icon.isNull());
        // Drawn, not blank: bevel, background, lit and unlit segments.
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                colours.insert(icon.pixel(x, y));
        QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
    }

    // The entry Designer drops onto a form is a valid form of its own, showing 12:34.
    void defaultEntry_buildsThroughTheLoader()
    {
        QPluginLoader plugin(pluginFile);
        QDesignerCustomWidgetInterface *widget = indicatorInterface(plugin);
        QVERIFY(widget);
        QByteArray bytes = defaultEntryForm(widget);
        QBuffer buffer(&bytes);
        std::unique_ptr<QWidget> form = loadForm(&buffer);
        QVERIFY(form);
        auto *lcd = form->findChild<TQuelvorLiquidIndicator *>(QStringLiteral("indicator"));
        QVERIFY(lcd);
        QCOMPARE(lcd->Indicatorstring(), QStringLiteral("12:34"));
        QCOMPARE(lcd->IndicatorKind(), ik9segment);
        QCOMPARE(lcd->SignNumber(), 5);
        QCOMPARE(lcd->size(), QSize(193, 65));
    }

    void storedProperties_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("scheme by qualified name") << QByteArray("ColorScheme") << QVariant::fromValue(csPlasma);
        QTest::newRow("count") << QByteArray("SignNumber") << QVariant(5);
        QTest::newRow("angle") << QByteArray("IndicatorAngle") << QVariant(900);
        QTest::newRow("string") << QByteArray("Indicatorstring") << QVariant(QStringLiteral("07:45"));
        QTest::newRow("kind by qualified name") << QByteArray("IndicatorKind") << QVariant::fromValue(ik9segment);
        QTest::newRow("bevel by plain name") << QByteArray("OuterBevel") << QVariant::fromValue(bkNone);
        QTest::newRow("colour") << QByteArray("BackColor") << QVariant(128u);
        QTest::newRow("another colour") << QByteArray("NumberForeColor") << QVariant(0x48BFFFu);
        QTest::newRow("hover") << QByteArray("MouseAction") << QVariant::fromValue(maBoth);
        QTest::newRow("default kept") << QByteArray("InnerBevel") << QVariant::fromValue(bkDown);
    }

    void storedProperties()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, stored);
        const std::unique_ptr<QWidget> form = loadDesignedForm();
        auto *lcd = form ? form->findChild<TQuelvorLiquidIndicator *>(QStringLiteral("clock")) : nullptr;
        QVERIFY(lcd);
        QCOMPARE(lcd->property(property.constData()), stored);
    }

    // A form loaded at run time behaves like a compiled one: the scheme's colours are not applied, and the turned
    // size takes effect when the program calls Loaded.
    void loadedForm_turnsOnLoaded()
    {
        const std::unique_ptr<QWidget> form = loadDesignedForm();
        auto *lcd = form ? form->findChild<TQuelvorLiquidIndicator *>(QStringLiteral("clock")) : nullptr;
        QVERIFY(lcd);
        QVERIFY(!internals(*lcd).isLoaded());
        QCOMPARE(lcd->NumberBackColor(), 0xD3D3D3u);
        QCOMPARE(lcd->size(), QSize(193, 65));
        lcd->Loaded();
        lcd->setIndicatorAngle(0);
        lcd->setIndicatorAngle(900);
        QCOMPARE(lcd->size(), QSize(65, 193));
    }

    // A control that a form marks as read from it loads itself as soon as the form has set its stored properties
    // (the mark comes after them), so the stored scheme's colours are not applied; an unmarked form (saved before
    // the mark) and a control made in code wait for their program's Loaded.
    void markedControls_loadThemselves_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("formFile");
        QTest::addColumn<bool>("loadsItself");
        QTest::newRow("marked form compiled by uic") << Builder::uic << QString() << true;
        QTest::newRow("marked form read by QUiLoader")
                << Builder::loader << QStringLiteral("self_loading_indicator.ui") << true;
        QTest::newRow("Designer's new entry read by QUiLoader") << Builder::designerEntry << QString() << true;
        QTest::newRow("form saved before the mark")
                << Builder::loader << QStringLiteral("designed_indicator.ui") << false;
        QTest::newRow("made in code") << Builder::code << QString() << false;
    }

    void markedControls_loadThemselves()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, formFile);
        QFETCH(bool, loadsItself);
        const std::unique_ptr<QWidget> form = buildForm(builder, formFile);
        QVERIFY(form);
        auto *lcd = form->findChild<TQuelvorLiquidIndicator *>();
        QVERIFY(lcd);
        QCOMPARE(internals(*lcd).isLoaded(), loadsItself);
        form->show();
        QCoreApplication::processEvents();
        QCOMPARE(internals(*lcd).isLoaded(), loadsItself);
        QCOMPARE(lcd->NumberBackColor(), 0xD3D3D3u);
        // Only a loaded control turns at once.
        const QSize before = lcd->size();
        lcd->setIndicatorAngle(lcd->IndicatorAngle() + 900);
        QCOMPARE(lcd->size(), loadsItself ? before.transposed() : before);
    }

    // What the program writes after setupUi, before the form is shown, takes full effect on a marked control: a
    // scheme's colours apply, and a turn resizes the control.
    void markedControl_takesTheProgramsWrites()
    {
        QWidget form;
        Ui::UprightIndicatorForm ui;
        ui.setupUi(&form);
        ui.lcd->setColorScheme(csBlack);
        ui.lcd->setIndicatorAngle(900);
        form.show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(ui.lcd, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
        QCOMPARE(ui.lcd->BackColor(), 0x000000u);
        QCOMPARE(ui.lcd->size(), QSize(65, 193));
        QCOMPARE(ui.lcd->IndicatorWidth(), 193);
        QCOMPARE(ui.lcd->IndicatorHeight(), 65);
        // The gap between the bevels and the cells, on the turned indicator's left: the scheme's back colour.
        QCOMPARE(internals(*ui.lcd).frame().CanvasBitmap.pixel(4, 96), qRgb(0, 0, 0));
    }

    // Loaded before the form is shown, and so before a style or style sheet polishes it, a marked control draws
    // its system colours from whatever palette it has later: a palette set on the window once it is shown (as a
    // theme changed while running) is drawn at once.
    void markedControl_followsTheFormsPalette()
    {
        QWidget form;
        Ui::UprightIndicatorForm ui;
        ui.setupUi(&form);
        QVERIFY(internals(*ui.lcd).isLoaded());
        form.show();
        QCoreApplication::processEvents();
        const QColor window(10, 120, 200);
        QPalette palette = form.palette();
        palette.setColor(QPalette::Window, window);
        form.setPalette(palette);
        // The gap between the bevels and the cells, above them: the back colour, clBtnFace, is the window's.
        QCOMPARE(internals(*ui.lcd).frame().CanvasBitmap.pixel(96, 4), window.rgb());
    }

    // A form's materials are pictures, named by a resource path: both uic's code and QUiLoader set them.
    void formMaterials_arePictures_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::newRow("compiled by uic") << Builder::uic;
        QTest::newRow("read by QUiLoader") << Builder::loader;
    }

    void formMaterials_arePictures()
    {
        QFETCH(Builder, builder);
        const std::unique_ptr<QWidget> form = buildForm(builder, QStringLiteral("self_loading_indicator.ui"));
        auto *lcd = form ? form->findChild<TQuelvorLiquidIndicator *>() : nullptr;
        QVERIFY(lcd);
        const QImage picture(QStringLiteral(":/forms/material_checker.xpm"));
        QCOMPARE(picture.size(), QSize(4, 4));
        QCOMPARE(rgb(lcd->BackMaterial()), rgb(picture));
        QCOMPARE(rgb(lcd->ForeMaterial()), rgb(picture));
    }

    // Inside Designer (a form editor initialised the plugin) the widget is loaded when made: choosing a scheme
    // rewrites the colours at once.
    void designerWidgets_areDesigning_data()
    {
        QTest::addColumn<bool>("inDesigner");
        QTest::addColumn<uint>("backColor");
        QTest::newRow("created by Designer") << true << 0x000000u;
        QTest::newRow("created at run time") << false << 0xDDDDDDu;
    }

    void designerWidgets_areDesigning()
    {
        QFETCH(bool, inDesigner);
        QFETCH(uint, backColor);
        QPluginLoader plugin(pluginFile);
        QDesignerCustomWidgetInterface *widget = indicatorInterface(plugin);
        QVERIFY(widget);
        QDesignerFormEditorInterface core;
        if (inDesigner && !widget->isInitialized())
            widget->initialize(&core);
        QCOMPARE(widget->isInitialized(), inDesigner);
        QWidget parent;
        auto *lcd = qobject_cast<TQuelvorLiquidIndicator *>(widget->createWidget(&parent));
        QVERIFY(lcd);
        QCOMPARE(QString::fromLatin1(lcd->metaObject()->className()), widget->name());
        QCOMPARE(internals(*lcd).isLoaded(), inDesigner);
        lcd->setColorScheme(csBlack);
        QCOMPARE(lcd->BackColor(), backColor);
        if (inDesigner)
            widget->initialize(nullptr);
    }
};

QTEST_MAIN(TestDesignerPlugin)
#include "tst_designer_plugin.moc"
