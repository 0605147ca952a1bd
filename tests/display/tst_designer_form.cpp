// The segment display on a form in Qt Designer's own form editor, with the plugin loaded the way Designer loads
// it: choosing a colour scheme rewrites the five colours, and the saved form stores them.

#include "display/QuelvorLiquidIndicator.h"

#include <QBuffer>
#include <QFileInfo>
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

#include <memory>

class TestDesignerForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Designer looks for plugins in designer/ under each library path: ours only, not the system's.
        QCoreApplication::setLibraryPaths({QFileInfo(QStringLiteral(DESIGNER_PLUGIN_PATH)).absolutePath() +
                                           QStringLiteral("/..")});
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
        QDesignerFormWindowInterface* form = m_core->formWindowManager()->createFormWindow();
        QVERIFY(form);
        const std::unique_ptr<QWidget> owner(form);
        QByteArray ui = R"(<ui version="4.0"><class>Form</class>
            <widget class="QWidget" name="Form">
             <widget class="TQuelvorLiquidIndicator" name="lcd"/>
            </widget></ui>)";
        QBuffer buffer(&ui);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QString error;
        QVERIFY2(form->setContents(&buffer, &error), qPrintable(error));
        auto* lcd = form->mainContainer()->findChild<TQuelvorLiquidIndicator*>(QStringLiteral("lcd"));
        QVERIFY2(lcd, "the form editor did not create the widget through the plugin");
        QVERIFY(lcd->isDesigning());

        const QMetaEnum schemes = QMetaEnum::fromType<TQvColorScheme>();
        form->cursor()->setWidgetProperty(lcd, QStringLiteral("ColorScheme"), schemes.keyToValue(scheme));
        QCOMPARE(lcd->BackColor(), backColor);
        QCOMPARE(lcd->NumberForeColor(), numberForeColor);

        auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(m_core->extensionManager(), lcd);
        QVERIFY(sheet);
        for (const char* name : {"BackColor", "BevelColor", "NumberBackColor", "NumberForeColor", "NumberForeColor1"})
            QVERIFY2(sheet->isChanged(sheet->indexOf(QString::fromLatin1(name))), name);
        // The saved form holds the scheme's colours.
        const QString saved = form->contents();
        QVERIFY2(saved.contains(QStringLiteral("<property name=\"BackColor\">")), qPrintable(saved));
        QVERIFY2(saved.contains(QString::number(numberForeColor)), qPrintable(saved));
    }

private:
    std::unique_ptr<QDesignerFormEditorInterface> m_core;
    std::unique_ptr<QDesignerPropertyEditorInterface> m_propertyEditor;
};

QTEST_MAIN(TestDesignerForm)
#include "tst_designer_form.moc"
