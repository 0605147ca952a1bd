#include "common/PxUtils.h"

#include "BuildVersion.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace PxUtils;

class TestPxUtils : public QObject
{
    Q_OBJECT

private slots:
    void shortVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four parts") << "2.1.15.35"
                                    << "2.1";
        QTest::newRow("two parts") << "2.1"
                                   << "2.1";
        QTest::newRow("one part") << "7"
                                  << "7";
        QTest::newRow("trailing dot kept") << "2."
                                           << "2.";
        QTest::newRow("leading dot") << ".5.6"
                                     << ".5";
        QTest::newRow("two dots together") << "2..1"
                                           << "2.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void shortVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        QCOMPARE(ShortVersion(version), expected);
    }

    void nonSwitchParam_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        const QStringList startThenPreset{"/usr/bin/brevolo", "/START", "2:30"};
        QTest::newRow("skips the switch") << startThenPreset << 1 << "2:30";
        QTest::newRow("fewer than asked") << startThenPreset << 2 << "";
        QTest::newRow("index 0 is the path") << startThenPreset << 0 << "/usr/bin/brevolo";
        QTest::newRow("index 0 without arguments") << QStringList{"/usr/bin/brevolo"} << 0 << "/usr/bin/brevolo";
        QTest::newRow("negative") << startThenPreset << -1 << "";
        QTest::newRow("most negative") << startThenPreset << std::numeric_limits<int>::min() << "";
        QTest::newRow("no arguments") << QStringList{"/usr/bin/brevolo"} << 1 << "";
        QTest::newRow("only switches") << QStringList{"brevolo", "-x", "/y"} << 1 << "";
        QTest::newRow("second non-switch") << QStringList{"brevolo", "a", "-x", "b"} << 2 << "b";
        QTest::newRow("empty argument counts") << QStringList{"brevolo", "", "3:00"} << 1 << "";
        QTest::newRow("empty list") << QStringList{} << 0 << "";
    }

    void nonSwitchParam()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QCOMPARE(NonSwitchParam(arguments, index), expected);
    }

    void nonSwitchParam_ofThisProcess() { QCOMPARE(NonSwitchParam(0), QCoreApplication::arguments().first()); }

    void shellOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("passedOn"); // empty: nothing reaches the desktop
        QTest::newRow("web address") << "https://vantreo.example/brevolo"
                                     << "https://vantreo.example/brevolo";
        QTest::newRow("plain http") << "http://vantreo.example"
                                    << "http://vantreo.example";
        QTest::newRow("mail") << "mailto:brevolo@vantreo.example"
                              << "mailto:brevolo@vantreo.example";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three blanks") << "   "
                                      << "";
        QTest::newRow("control characters") << QString("\t\r\n\x01 ") << "";
        QTest::newRow("leading blanks are not trimmed") << "  https://vantreo.example"
                                                        << "";
        QTest::newRow("local program") << "/bin/sh"
                                       << "";
        QTest::newRow("file URL") << "file:///usr/bin/xterm"
                                  << "";
        QTest::newRow("relative file") << "brevolo.desktop"
                                       << "";
        QTest::newRow("other scheme") << "javascript:alert(1)"
                                      << "";
        QTest::newRow("web without host") << "https:///etc/passwd"
                                          << "";
    }

    void shellOpen()
    {
        QFETCH(QString, target);
        QFETCH(QString, passedOn);
        QStringList opened;
        const auto recorder = [&](const QUrl &url) {
            opened << url.toString();
            return true;
        };
        QCOMPARE(ShellOpen(target, recorder), !passedOn.isEmpty());
        QCOMPARE(opened, passedOn.isEmpty() ? QStringList{} : QStringList{passedOn});
    }

    void shellOpen_reportsTheDesktopsRefusal()
    {
        QVERIFY(!ShellOpen(QStringLiteral("https://vantreo.example"), [](const QUrl &) { return false; }));
    }

    void fileVersionString()
    {
        QCOMPARE(FileVersionString(QCoreApplication::applicationFilePath()), QLatin1String(BuildVersion::full));
        QTemporaryDir dir;
        QCOMPARE(FileVersionString(dir.path()), QString());
        QCOMPARE(FileVersionString(dir.filePath(QStringLiteral("missing"))), QString());
    }

    void forceWindowToFront_restoresMinimisedWindow()
    {
        QWidget window;
        window.showMinimized();
        QVERIFY(window.isMinimized());
        ForceWindowToFront(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        QTRY_VERIFY(window.isActiveWindow());
    }

    // Attention is asked for only when the window manager did not hand the focus over, and never before the
    // window is on screen: a window that is still being shown is not yet the active one.
    void forceWindowToFront_asksForAttentionOnlyWithoutTheFocus_data()
    {
        QTest::addColumn<bool>("fromShow");
        QTest::addColumn<bool>("acceptsFocus");
        QTest::addColumn<int>("attention");
        QTest::newRow("being shown, focus given") << true << true << 0;
        QTest::newRow("behind another window, focus given") << false << true << 0;
        QTest::newRow("behind another window, focus refused") << false << false << 1;
    }

    void forceWindowToFront_asksForAttentionOnlyWithoutTheFocus()
    {
        QFETCH(bool, fromShow);
        QFETCH(bool, acceptsFocus);
        QFETCH(int, attention);
        QWidget other;
        other.show();
        QTRY_VERIFY(other.isActiveWindow());
        QWidget window;
        window.setWindowFlag(Qt::WindowDoesNotAcceptFocus, !acceptsFocus);
        window.show();
        if (!fromShow) {
            // On screen, while another window has the focus.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
        }
        int requests = 0;
        const auto count = [&](QWidget *asking) {
            QCOMPARE(asking, &window);
            ++requests;
        };
        // From the show handler, as the alert calls it, the window is not on screen yet.
        ForceWindowToFront(&window, count, std::chrono::milliseconds(100));
        QCOMPARE(requests, 0);
        // The request lives as the window's child until it has done its work: the focus came, or the wait ended.
        const QPointer<QObject> request = window.findChild<QObject *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(request);
        QTRY_VERIFY(!request);
        QCOMPARE(window.isActiveWindow(), acceptsFocus);
        QCOMPARE(requests, attention);
    }

    void forceWindowToFront_leavesActiveWindowAlone()
    {
        QWidget window;
        window.show();
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        const QRect before = window.geometry();
        ForceWindowToFront(&window);
        QVERIFY(window.isActiveWindow());
        QCOMPARE(window.geometry(), before);
        ForceWindowToFront(nullptr);
    }
};

QTEST_MAIN(TestPxUtils)
#include "tst_px_utils.moc"
