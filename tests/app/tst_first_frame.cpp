#include "app/FirstFrame.h"

#include <QPaintEvent>
#include <QtTest>

#include <memory>

namespace {

// A window that writes down its paint events among the calls of the work.
class RecordingWindow : public QWidget
{
public:
    explicit RecordingWindow(QStringList &record) : m_record(record) { }

protected:
    void paintEvent(QPaintEvent *) override { m_record << QStringLiteral("paint"); }

private:
    QStringList &m_record;
};

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void work_runsOnceAfterTheFirstPaint()
    {
        QStringList record;
        RecordingWindow window(record);
        window.resize(120, 80);
        F_Brev::AfterFirstFrame(&window, [&record] { record << QStringLiteral("work"); });

        // Events handled before the window is shown do not count.
        QCoreApplication::processEvents();
        QVERIFY(record.isEmpty());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(record.contains(QStringLiteral("work")));
        QCOMPARE(record.first(), QStringLiteral("paint"));
        QCOMPARE(record.count(QStringLiteral("work")), 1);

        // Later frames call nothing more: the check here is that nothing more happens.
        window.repaint();
        window.update();
        QTest::qWait(100);
        QCOMPARE(record.count(QStringLiteral("work")), 1);
        QVERIFY(record.count(QStringLiteral("paint")) >= 2);
    }

    // The work waits for the window's own frame, not for another window's.
    void work_waitsForItsOwnWindow()
    {
        QStringList record;
        RecordingWindow other(record);
        other.resize(120, 80);
        QWidget window;
        window.resize(120, 80);
        int calls = 0;
        F_Brev::AfterFirstFrame(&window, [&calls] { ++calls; });

        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTRY_VERIFY(record.contains(QStringLiteral("paint")));
        QTest::qWait(50);
        QCOMPARE(calls, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(calls, 1);
    }

    // A window that goes away before its first frame, or between its frame and the call, leaves nothing to call.
    void work_notCalled_whenTheWindowGoesFirst_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("before its first frame") << false;
        QTest::newRow("after its frame, before the call") << true;
    }

    void work_notCalled_whenTheWindowGoesFirst()
    {
        QFETCH(bool, painted);
        int calls = 0;
        auto window = std::make_unique<QWidget>();
        window->resize(120, 80);
        F_Brev::AfterFirstFrame(window.get(), [&calls] { ++calls; });
        if (painted) {
            // Its paint event, handled without a return to the event loop, which would make the call.
            QPaintEvent paint(window->rect());
            QCoreApplication::sendEvent(window.get(), &paint);
        }
        window.reset();
        QTest::qWait(100);
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
