#include "app/F_Brev2.h"
#include "app/GlyphButton.h"
#include "common/PxDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using F_Brev2::TFBrev2;

class TestAlertWindow : public QObject
{
    Q_OBJECT

    static int widthIn(PxDialogs::Language language)
    {
        PxDialogs::LangIndex = language;
        QWidget main;
        TFBrev2 alert(&main);
        return alert.width();
    }

private slots:
    void layout_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << int(PxDialogs::English) << "Your tea is prepared";
        QTest::newRow("Czech") << int(PxDialogs::Czech) << "Váš čaj je připraven";
        QTest::newRow("Russian") << int(PxDialogs::Russian) << "Ваш чай готов";
    }

    // The window is 64 pixels wider than the message on the left and 32 on the right, and OK stays centred.
    void layout()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        PxDialogs::LangIndex = std::uint8_t(language);
        QWidget main;
        main.setWindowTitle(QStringLiteral("Brevolo 2.1"));
        TFBrev2 alert(&main);
        QCOMPARE(alert.windowTitle(), QStringLiteral("Brevolo 2.1"));
        QCOMPARE(alert.LMessage()->text(), message);
        QCOMPARE(alert.width(), alert.LMessage()->x() + alert.LMessage()->width() + 32);
        QCOMPARE(alert.LMessage()->x(), 64);
        QCOMPARE(alert.height(), 112);
        QCOMPARE(alert.BBOK()->x(), (alert.width() - 89) / 2);
        QCOMPARE(alert.BBOK()->width(), 89);
        QVERIFY(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(qobject_cast<GlyphButton *>(alert.BBOK())->Spacing(), 8);
        // The program's picture on the left, 32 pixels square, as committed.
        QCOMPARE(alert.Image()->geometry(), QRect(16, 16, 32, 32));
        QCOMPARE(alert.Image()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/icons/brevolo-32.png")).convertToFormat(QImage::Format_ARGB32));
        // A screen reader announces an alert, and reads its name: the message.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&alert);
        QCOMPARE(accessible->role(), QAccessible::AlertMessage);
        QCOMPARE(accessible->text(QAccessible::Name), message);
        PxDialogs::LangIndex = PxDialogs::English;
    }

    // How much wider one language's message is depends on the font; the window follows the message either way.
    void windowFollowsTheMessage()
    {
        QVERIFY(widthIn(PxDialogs::Russian) < widthIn(PxDialogs::English));
        PxDialogs::LangIndex = PxDialogs::English;
    }

    // Escape leaves the alert open; Enter (OK, the default button) closes it, and without a sound device the beep
    // stands in for the sound.
    void closing()
    {
        QWidget main;
        TFBrev2 alert(&main);
        bool stillOpenAfterEscape = false;
        QTimer::singleShot(0, &alert, [&] {
            QTest::keyClick(&alert, Qt::Key_Escape);
            stillOpenAfterEscape = alert.isVisible();
            QTest::keyClick(alert.BBOK(), Qt::Key_Return);
        });
        QCOMPARE(alert.exec(), int(QDialog::Accepted));
        QVERIFY(stillOpenAfterEscape);
        QVERIFY(!alert.isVisible());
    }

    void closeButtonEndsItToo()
    {
        QWidget main;
        TFBrev2 alert(&main);
        QTimer::singleShot(0, &alert, [&] { alert.close(); });
        QCOMPARE(alert.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestAlertWindow)
#include "tst_alert_window.moc"
