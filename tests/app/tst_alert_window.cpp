#include "app/F_Brev2.h"
#include "app/GlyphButton.h"
#include "common/PxDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using F_Brev2::TFBrev2;

namespace {

// Keeps what the alert hands to the desktop's notification service; the test picks an action as a user would.
struct NotificationRecord
{
    QString summary;
    QList<platform::AlertAction> actions;
    int withdrawn = 0;
};

class NotificationRecorder : public platform::AlertNotification
{
public:
    explicit NotificationRecorder(NotificationRecord &record) : m_record(record) { }
    void Show(const QString &summary, const QString &actionLabel, std::function<void()> onAction) override
    {
        m_record.summary = summary;
        m_record.actions = {{QStringLiteral("ok"), actionLabel, std::move(onAction)}};
    }
    void ShowActions(const QString &summary, QList<platform::AlertAction> actions) override
    {
        m_record.summary = summary;
        m_record.actions = std::move(actions);
    }
    void Withdraw() override { ++m_record.withdrawn; }

private:
    NotificationRecord &m_record;
};

QStringList labelsOf(const QList<platform::AlertAction> &actions)
{
    QStringList labels;
    for (const auto &action : actions)
        labels << action.key + u'=' + action.label;
    return labels;
}

} // namespace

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

    // Without actions of another run the notification offers OK alone, as ever; with them, OK, the same time again
    // and one minute more, in the window's language. Either of those closes the window, then runs.
    void notification_actions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("anotherRun");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("ran");
        QTest::newRow("OK alone") << int(PxDialogs::English) << false << 0 << QStringList{"ok=OK"}
                                  << int(QDialog::Accepted) << "";
        const QStringList english{"ok=OK", "steep-again=Steep again", "one-minute-more=+1 minute"};
        QTest::newRow("OK") << int(PxDialogs::English) << true << 0 << english << int(QDialog::Accepted) << "";
        QTest::newRow("Steep again") << int(PxDialogs::English) << true << 1 << english << int(QDialog::Rejected)
                                     << "again";
        QTest::newRow("+1 minute") << int(PxDialogs::English) << true << 2 << english << int(QDialog::Rejected)
                                   << "minute";
        QTest::newRow("Russian") << int(PxDialogs::Russian) << true << 1
                                 << QStringList{"ok=OK", "steep-again=Заварить ещё раз", "one-minute-more=+1 минута"}
                                 << int(QDialog::Rejected) << "again";
    }

    void notification_actions()
    {
        QFETCH(int, language);
        QFETCH(bool, anotherRun);
        QFETCH(int, picked);
        QFETCH(QStringList, labels);
        QFETCH(int, result);
        QFETCH(QString, ran);
        PxDialogs::LangIndex = std::uint8_t(language);
        QWidget main;
        TFBrev2 alert(&main);
        NotificationRecord record;
        alert.SetNotification(std::make_unique<NotificationRecorder>(record));
        QString done;
        bool closedFirst = false;
        if (anotherRun)
            alert.SetAnotherRunActions(
                    [&] {
                        done = QStringLiteral("again");
                        closedFirst = !alert.isVisible();
                    },
                    [&] {
                        done = QStringLiteral("minute");
                        closedFirst = !alert.isVisible();
                    });
        QTimer::singleShot(0, &alert, [&] {
            QCOMPARE(labelsOf(record.actions), labels);
            record.actions[picked].run();
        });
        QCOMPARE(alert.exec(), result);
        PxDialogs::LangIndex = PxDialogs::English;
        QCOMPARE(done, ran);
        QVERIFY(!alert.isVisible());
        QCOMPARE(record.withdrawn, 1);
        if (!ran.isEmpty())
            QVERIFY(closedFirst);
    }

    // Off, one chime; on, the chime again at every reminder tick while the window is open, ten times at most;
    // closing the window ends the reminders. The tick comes every 60 s; here every 5 ms.
    void reminder_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("closeAfter");
        QTest::addColumn<int>("chimes");
        QTest::newRow("off") << false << 0 << 1;
        QTest::newRow("on, closed after the third") << true << 3 << 3;
        QTest::newRow("on, left open") << true << 0 << 11;
    }

    void reminder()
    {
        QFETCH(bool, on);
        QFETCH(int, closeAfter);
        QFETCH(int, chimes);
        QWidget main;
        TFBrev2 alert(&main);
        NotificationRecord record;
        alert.SetNotification(std::make_unique<NotificationRecorder>(record));
        alert.SetReminder(on);
        QCOMPARE(alert.ReminderTimer().interval(), 60000);
        alert.ReminderTimer().setInterval(5);
        // Runs after the window's own reaction to the tick.
        connect(&alert.ReminderTimer(), &QTimer::timeout, &alert, [&] {
            if (closeAfter > 0 && alert.chimes() == closeAfter)
                alert.BBOK()->click();
        });
        QTimer::singleShot(0, &alert, [&] {
            QCOMPARE(alert.ReminderTimer().isActive(), on);
            if (closeAfter > 0)
                return;
            if (on) {
                QTRY_VERIFY(!alert.ReminderTimer().isActive());
            }
            // Nothing more comes: ten reminder ticks' time and more.
            QTest::qWait(100);
            QCOMPARE(alert.chimes(), chimes);
            alert.BBOK()->click();
        });
        QCOMPARE(alert.exec(), int(QDialog::Accepted));
        QVERIFY(!alert.ReminderTimer().isActive());
        QTest::qWait(30);
        QCOMPARE(alert.chimes(), chimes);
    }
};

QTEST_MAIN(TestAlertWindow)
#include "tst_alert_window.moc"
