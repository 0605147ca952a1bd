#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QtTest>

// A session bus of the test's own: a dbus-daemon listening in `folder`, on which every connection may send,
// receive and own any name; `extraPolicy` adds rules to that policy (eavesdropping for a test that watches the
// traffic). Sets `address` to the bus's address; a failure is the calling test's (check QTest::currentTestFailed()).
inline void StartPrivateSessionBus(QProcess &daemon, const QString &folder, const QString &extraPolicy,
                                   QString &address)
{
    QFile config(folder + QStringLiteral("/bus.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                "<allow receive_sender=\"*\"/><allow own=\"*\"/>%2</policy></busconfig>")
                         .arg(folder, extraPolicy)
                         .toUtf8());
    config.close();
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                  QStringLiteral("--config-file=") + config.fileName()});
    QVERIFY(daemon.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 10000);
    address = QString::fromUtf8(daemon.readLine()).trimmed();
}
