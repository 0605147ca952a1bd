// The segment display on a form in Qt Designer's own form editor, with the plugin loaded the way Designer loads
// it: choosing a colour scheme rewrites the five colours, and the saved form stores them; a material chosen as a
// picture file is stored as one and comes back with the form; a control dropped from the widget box is saved
// marked as read from its form.

#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

namespace {

// A form of one plain widget holding the given widgets.
QByteArray formHolding(const QByteArray &widgets)
{
    return R"(<ui version="4.0"><class>Form</class><widget class="QWidget" name="Form">)" + widgets + "</widget></ui>";
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDesignerForm : public QObject
{
    Q_OBJECT

    // A new form window of the form editor with the given contents; it is owned by the caller.
    std::unique_ptr<QWidget> openForm(const QByteArray &contents, QDesignerFormWindowInterface *&form)
    {
        form = m_core->formWindowManager()->createFormWindow();
        std::unique_ptr<QWidget> owner(form);
        QByteArray ui = contents;
        QBuffer buffer(&ui);
        QString error;
        if (!form || !buffer.open(QIODevice::ReadOnly) || !form->setContents(&buffer, &error)) {
            qWarning("%s", qPrintable(error));
            return nullptr;
        }
        return owner;
    }

    QDesignerPropertySheetExtension *sheetOf(QObject *object)
    {
        return qt_extension<QDesignerPropertySheetExtension *>(m_core->extensionManager(), object);
    }

private slots:
    void initTestCase()
    {
        // Designer looks for plugins in designer/ under each library path: ours only, not the system's.
        QCoreApplication::setLibraryPaths(
                {QFileInfo(QStringLiteral(DESIGNER_PLUGIN_PATH)).absolutePath() + QStringLiteral("/..")});
        QDesignerComponents::initializeResources();
        m_core.reset(QDesignerComponents::createFormEditor(nullptr));
        QDesignerComponents::initializePlugins(m_core.get());
        // What Designer's main window sets up besides: the integration (it owns itself to the core) and the
        // property editor, which the widget refreshes after a scheme.
        new QDesignerIntegration(m_core.get(), m_core.get());
        m_propertyEditor.reset(QDesignerComponents::createPropertyEditor(m_core.get(), nullptr));
        m_core->setPropertyEditor(m_propertyEditor.get());
    }

    void cleanupTestCase()
    {
        m_propertyEditor.reset();
        m_core.reset();
        // Designer converts its icons on Qt's global thread pool. A pool thread still finishing its job while the
        // test program exits leaves that job's memory behind for the leak checker (seen once in a CI run);
        // joining the pool's threads here ends them first.
        QThreadPool::globalInstance()->waitForDone();
    }

    void colorScheme_rewritesStoredColours_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<uint>("backColor");
        QTest::addColumn<uint>("numberForeColor");
        QTest::newRow("black") << QByteArray("csBlack") << 0x000000u << 0xFFFFFFu;
        QTest::newRow("moray") << QByteArray("csMoray") << 0xA00000u << 0xDAF376u;
    }

    void colorScheme_rewritesStoredColours()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(uint, backColor);
        QFETCH(uint, numberForeColor);
        QDesignerFormWindowInterface *form = nullptr;
        const std::unique_ptr<QWidget> owner =
                openForm(formHolding(R"(<widget class="TQuelvorLiquidIndicator" name="lcd"/>)"), form);
        QVERIFY(owner);
        auto *lcd = form->mainContainer()->findChild<TQuelvorLiquidIndicator *>(QStringLiteral("lcd"));
        QVERIFY2(lcd, "the form editor did not create the widget through the plugin");
        QVERIFY(internals(*lcd).isLoaded());

        const QMetaEnum schemes = QMetaEnum::fromType<TQvColorScheme>();
        form->cursor()->setWidgetProperty(lcd, QStringLiteral("ColorScheme"), schemes.keyToValue(scheme));
        QCOMPARE(lcd->BackColor(), backColor);
        QCOMPARE(lcd->NumberForeColor(), numberForeColor);

        QDesignerPropertySheetExtension *sheet = sheetOf(lcd);
        QVERIFY(sheet);
        for (const char *name : {"BackColor", "BevelColor", "NumberBackColor", "NumberForeColor", "NumberForeColor1"})
            QVERIFY2(sheet->isChanged(sheet->indexOf(QString::fromLatin1(name))), name);
        // The saved form holds the scheme's colours.
        const QString saved = form->contents();
        QVERIFY2(saved.contains(QStringLiteral("<property name=\"BackColor\">")), qPrintable(saved));
        QVERIFY2(saved.contains(QString::number(numberForeColor)), qPrintable(saved));
    }

    // A material chosen in the property editor as a picture file is set through the form's cursor, like every
    // property the editor changes; the saved form stores it as a <pixmap> naming the file, and the form read back
    // shows the same picture.
    void material_chosenSavedAndReadBack_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("back material") << QByteArray("BackMaterial");
        QTest::newRow("fore material") << QByteArray("ForeMaterial");
    }

    void material_chosenSavedAndReadBack()
    {
        QFETCH(QByteArray, property);
        const QString name = QString::fromLatin1(property);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage picture(3, 2, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(200, 40, 10), qRgb(10, 160, 220), qRgb(250, 250, 0),
                                qRgb(0, 0, 0),     qRgb(90, 90, 90),   qRgb(255, 255, 255)};
        for (int i = 0; i < 6; ++i)
            picture.setPixel(i % 3, i / 3, colours[i]);
        const QString file = folder.filePath(QStringLiteral("material.png"));
        QVERIFY(picture.save(file));

        // The value the property editor hands the cursor for a chosen file, as the form editor makes it for a
        // form that names the file.
        QDesignerFormWindowInterface *naming = nullptr;
        const std::unique_ptr<QWidget> namingOwner =
                openForm(formHolding("<widget class=\"TQuelvorLiquidIndicator\" name=\"named\"><property name=\""
                                     + property + "\"><pixmap>" + file.toUtf8() + "</pixmap></property></widget>"),
                         naming);
        QVERIFY(namingOwner);
        auto *named = naming->mainContainer()->findChild<TQuelvorLiquidIndicator *>();
        QVERIFY(named);
        QDesignerPropertySheetExtension *namingSheet = sheetOf(named);
        QVERIFY(namingSheet);
        const QVariant chosen = namingSheet->property(namingSheet->indexOf(name));

        QDesignerFormWindowInterface *form = nullptr;
        const std::unique_ptr<QWidget> owner =
                openForm(formHolding(R"(<widget class="TQuelvorLiquidIndicator" name="lcd"/>)"), form);
        QVERIFY(owner);
        auto *lcd = form->mainContainer()->findChild<TQuelvorLiquidIndicator *>(QStringLiteral("lcd"));
        QVERIFY(lcd);
        QVERIFY(lcd->property(property.constData()).value<QImage>().isNull());
        form->cursor()->setWidgetProperty(lcd, name, chosen);
        QCOMPARE(rgb(lcd->property(property.constData()).value<QImage>()), picture);
        QDesignerPropertySheetExtension *sheet = sheetOf(lcd);
        QVERIFY(sheet && sheet->isChanged(sheet->indexOf(name)));

        const QString saved = form->contents();
        const QString stored = QStringLiteral("<property name=\"%1\">").arg(name);
        QVERIFY2(saved.contains(stored), qPrintable(saved));
        const QString afterProperty = saved.mid(saved.indexOf(stored) + stored.size()).trimmed();
        QVERIFY2(afterProperty.startsWith(QStringLiteral("<pixmap>")), qPrintable(saved));
        QVERIFY2(afterProperty.section(QStringLiteral("</pixmap>"), 0, 0).endsWith(QStringLiteral("material.png")),
                 qPrintable(saved));

        QDesignerFormWindowInterface *readBack = nullptr;
        const std::unique_ptr<QWidget> readBackOwner = openForm(saved.toUtf8(), readBack);
        QVERIFY(readBackOwner);
        auto *again = readBack->mainContainer()->findChild<TQuelvorLiquidIndicator *>(QStringLiteral("lcd"));
        QVERIFY(again);
        QCOMPARE(rgb(again->property(property.constData()).value<QImage>()), picture);
    }

    // A control dropped from the widget box and saved is marked as read from its form, so that a program built
    // from the form (uic or QUiLoader) has it load itself.
    void widgetBoxEntry_isSavedMarked()
    {
        QDesignerCustomWidgetInterface *entry = nullptr;
        for (QObject *instance : m_core->pluginInstances())
            if (auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(instance))
                for (QDesignerCustomWidgetInterface *widget : collection->customWidgets())
                    if (widget->name() == QLatin1String("TQuelvorLiquidIndicator"))
                        entry = widget;
        QVERIFY2(entry, "the form editor did not load the plugin");
        // The entry's widget element, as the widget box drops it onto a form.
        const QString dom = entry->domXml();
        const QString closing = QStringLiteral("</widget>");
        const qsizetype start = dom.indexOf(QStringLiteral("<widget"));
        const qsizetype last = dom.lastIndexOf(closing);
        QVERIFY(start >= 0 && last > start);
        const qsizetype end = last + closing.size();

        QDesignerFormWindowInterface *form = nullptr;
        const std::unique_ptr<QWidget> owner = openForm(formHolding(dom.mid(start, end - start).toUtf8()), form);
        QVERIFY(owner);
        QVERIFY(form->mainContainer()->findChild<TQuelvorLiquidIndicator *>());
        const QString saved = form->contents();
        const QString mark = QStringLiteral("<property name=\"%1\" stdset=\"0\">")
                                     .arg(QLatin1String(TQuelvorLiquidIndicator::ReadFromForm));
        QVERIFY2(saved.contains(mark), qPrintable(saved));
        QVERIFY2(saved.mid(saved.indexOf(mark) + mark.size()).trimmed().startsWith(QStringLiteral("<bool>true</bool>")),
                 qPrintable(saved));
    }

private:
    std::unique_ptr<QDesignerFormEditorInterface> m_core;
    std::unique_ptr<QDesignerPropertyEditorInterface> m_propertyEditor;
};

QTEST_MAIN(TestDesignerForm)
#include "tst_designer_form.moc"
