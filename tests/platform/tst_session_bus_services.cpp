#include "platform/FreedesktopNotification.h"
#include "platform/LauncherEntryProgress.h"
#include "platform/PortalSessionInhibitor.h"
#include "platform/SessionBus.h"
#include "tests/platform/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::FreedesktopNotification;
using platform::LauncherEntryProgress;
namespace N = platform::FreedesktopNotifications;

// A notification service served by this test on its own connection to the private bus: it records every call,
// and can hold back its answers to Notify to play a slow service.
class NotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<QDBusMessage> notifyCalls;
    QList<uint> closed;
    bool holdAnswers = false;
    QList<QDBusMessage> heldAnswers;
    uint nextId = 7;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &, const QStringList &,
                const QVariantMap &, int)
    {
        notifyCalls << message();
        const uint id = nextId++;
        if (holdAnswers) {
            setDelayedReply(true);
            heldAnswers << message().createReply(id);
        }
        return id;
    }
    void CloseNotification(uint id) { closed << id; }
    QStringList GetCapabilities() { return {QStringLiteral("actions")}; }
};

// A notification service on a thread of its own that answers Notify only a set time after the call came, so that
// its answer can arrive while the test's own thread is blocked (in a destructor at the program's end).
class SlowNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    SlowNotificationService(QDBusConnection bus, int answerAfterMilliseconds)
        : m_bus(std::move(bus)), m_answerAfter(answerAfterMilliseconds)
    {
    }

    std::atomic<bool> called = false;
    std::atomic<bool> answered = false;
    std::atomic<uint> closedId = 0;
    static constexpr uint Id = 41;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &, const QString &, const QStringList &,
                const QVariantMap &, int)
    {
        setDelayedReply(true);
        const QDBusMessage answer = message().createReply(Id);
        called = true;
        QTimer::singleShot(m_answerAfter, this, [this, answer] {
            m_bus.send(answer);
            answered = true;
        });
        return 0;
    }
    void CloseNotification(uint id) { closedId = id; }

private:
    QDBusConnection m_bus;
    int m_answerAfter;
};

// The desktop portal's Inhibit interface served by this test: it records the calls, answers each with the path
// of a request object of its own, and can hold its answers back to play a portal that is still starting.
class InhibitPortalService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    static inline const QString RequestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/test/1");
    QList<QDBusMessage> inhibitCalls;
    bool holdAnswers = false;
    QList<QDBusMessage> heldAnswers;

public slots:
    QDBusObjectPath Inhibit(const QString &, uint, const QVariantMap &)
    {
        inhibitCalls << message();
        if (holdAnswers) {
            setDelayedReply(true);
            heldAnswers << message().createReply(QVariant::fromValue(QDBusObjectPath(RequestPath)));
        }
        return QDBusObjectPath(RequestPath);
    }
};

// The request object the portal returns: closing it ends the inhibition.
class InhibitRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    int closes = 0;

public slots:
    void Close() { ++closes; }
};

class TestSessionBusServices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;

    QDBusConnection connect(const QString &role)
    {
        return QDBusConnection::connectToBus(m_address, role + QString::number(++m_connections));
    }

    // A second connection that owns the notification service's name, with a fresh service on it.
    struct Service
    {
        QDBusConnection bus;
        std::unique_ptr<NotificationService> object = std::make_unique<NotificationService>();
    };
    Service startService()
    {
        Service service{connect(QStringLiteral("service"))};
        service.bus.registerObject(QString::fromLatin1(N::Path), service.object.get(), QDBusConnection::ExportAllSlots);
        const bool named = service.bus.registerService(QString::fromLatin1(N::Service));
        if (!named)
            qWarning("the notification service's name is taken");
        return service;
    }
    static void stopService(Service &service)
    {
        service.bus.unregisterService(QString::fromLatin1(N::Service));
        service.bus.unregisterObject(QString::fromLatin1(N::Path));
        QDBusConnection::disconnectFromBus(service.bus.name());
    }

    FreedesktopNotification::BusSource clientBus()
    {
        return [this] {
            const QDBusConnection client = connect(QStringLiteral("client"));
            m_clientName = client.name();
            return std::optional<QDBusConnection>(client);
        };
    }

    // True once the last client connection has handed on to its objects everything `sender` has sent it so far:
    // a connection hands messages on in the order they came, so a signal the sender sends now comes after them.
    bool clientHasTakenInAllFrom(QDBusConnection &sender)
    {
        QDBusConnection client(m_clientName);
        const QString path = QStringLiteral("/probe");
        const QString interface = QStringLiteral("test.Probe");
        const QString member = QStringLiteral("Probe");
        if (!client.connect(sender.baseService(), path, interface, member, this, SLOT(onProbe())))
            return false;
        const int before = m_probes;
        const bool sent = sender.send(QDBusMessage::createSignal(path, interface, member));
        const bool arrived = sent && QTest::qWaitFor([&] { return m_probes > before; });
        client.disconnect(sender.baseService(), path, interface, member, this, SLOT(onProbe()));
        return arrived;
    }

    // Shows the alert's notification, counting its actions in `actions`, and sets `id` to its id once the client
    // has taken in the service's answer, so that signals can be matched with it.
    void showAndWaitForTheAnswer(Service &service, FreedesktopNotification &notification, int &actions, uint &id)
    {
        notification.Show(QStringLiteral("Your tea is prepared"), QStringLiteral("OK"), [&actions] { ++actions; });
        QVERIFY2(QTest::qWaitFor([&] { return service.object->notifyCalls.size() == 1; }), "no Notify call arrived");
        QVERIFY2(clientHasTakenInAllFrom(service.bus), "the client did not take in the answer");
        id = service.object->nextId - 1;
    }

    // True once the notification service has answered a call that the last client connection made now: the
    // service takes in the client's calls in the order they were made, so everything the client sent before has
    // arrived by then.
    bool roundTrip()
    {
        QDBusConnection client(m_clientName);
        const QDBusPendingCall answer = client.asyncCall(
                QDBusMessage::createMethodCall(QString::fromLatin1(N::Service), QString::fromLatin1(N::Path),
                                               QString::fromLatin1(N::Interface), QStringLiteral("GetCapabilities")));
        return QTest::qWaitFor([&] { return answer.isFinished(); }) && !answer.isError();
    }

    static void emitSignal(QDBusConnection &from, const QString &member, const QVariantList &arguments)
    {
        QDBusMessage signal =
                QDBusMessage::createSignal(QString::fromLatin1(N::Path), QString::fromLatin1(N::Interface), member);
        signal.setArguments(arguments);
        QVERIFY(from.send(signal));
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is missing (scripts/setup.sh test installs it)");
        QVERIFY(m_folder.isValid());
        // A bus of our own that can start no services.
        StartPrivateSessionBus(m_daemon, m_folder.path(), QString(), m_address);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(connect(QStringLiteral("probe")).isConnected());
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void sessionBusNamed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("busFile");
        QTest::addColumn<bool>("named");
        QTest::newRow("an address") << "unix:path=/nowhere"
                                    << "" << true;
        QTest::newRow("a socket in the runtime folder") << ""
                                                        << "socket" << true;
        QTest::newRow("a plain file in the runtime folder") << ""
                                                            << "file" << false;
        QTest::newRow("nothing in the runtime folder") << ""
                                                       << "" << false;
    }

    // Where no bus is named, the program must not connect: libdbus would launch a bus daemon of its own.
    void sessionBusNamed()
    {
        QFETCH(QString, address);
        QFETCH(QString, busFile);
        QFETCH(bool, named);
        QTemporaryDir runtime;
        const QByteArray busPath = runtime.filePath(QStringLiteral("bus")).toLocal8Bit();
        const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketHandle >= 0);
        if (busFile == QLatin1String("socket")) {
            sockaddr_un name{};
            name.sun_family = AF_UNIX;
            qstrncpy(name.sun_path, busPath.constData(), sizeof name.sun_path);
            QCOMPARE(::bind(socketHandle, reinterpret_cast<const sockaddr *>(&name), sizeof name), 0);
        } else if (busFile == QLatin1String("file")) {
            QFile file(QString::fromLocal8Bit(busPath));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment environment;
        if (!address.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QCOMPARE(platform::SessionBusNamed(environment), named);
        ::close(socketHandle);
    }

    void notify_carriesTheAlert()
    {
        Service service = startService();
        FreedesktopNotification notification(clientBus());
        notification.Show(QStringLiteral("Váš čaj je připraven"), QStringLiteral("OK"), [] {});
        QTRY_COMPARE(service.object->notifyCalls.size(), 1);
        const QVariantList arguments = service.object->notifyCalls.first().arguments();
        QCOMPARE(arguments.value(0).toString(), QStringLiteral("Brevolo"));
        QCOMPARE(arguments.value(1).toUInt(), 0u);
        QCOMPARE(arguments.value(2).toString(), QStringLiteral("brevolo"));
        QCOMPARE(arguments.value(3).toString(), QStringLiteral("Váš čaj je připraven"));
        QCOMPARE(arguments.value(5).toStringList(), QStringList({QStringLiteral("ok"), QStringLiteral("OK")}));
        const QVariantMap hints = qdbus_cast<QVariantMap>(arguments.value(6));
        // A byte on the bus, as the freedesktop notification standard has it; an integer there is ignored by servers.
        QCOMPARE(hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
        QCOMPARE(hints.value(QStringLiteral("urgency")).toInt(), 2);
        QCOMPARE(arguments.value(7).toInt(), 0);
        stopService(service);
    }

    void actionInvoked_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("idOffset");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("acted");
        QTest::newRow("the service, our id, our key") << "service" << 0 << "ok" << true;
        QTest::newRow("another id") << "service" << 1 << "ok" << false;
        QTest::newRow("another key") << "service" << 0 << "default" << false;
        QTest::newRow("a connection that does not own the name") << "stranger" << 0 << "ok" << false;
    }

    void actionInvoked()
    {
        QFETCH(QString, sender);
        QFETCH(int, idOffset);
        QFETCH(QString, key);
        QFETCH(bool, acted);
        Service service = startService();
        QDBusConnection stranger = connect(QStringLiteral("stranger"));
        FreedesktopNotification notification(clientBus());
        int actions = 0;
        uint id = 0;
        showAndWaitForTheAnswer(service, notification, actions, id);
        if (QTest::currentTestFailed())
            return;

        QDBusConnection &from = sender == QLatin1String("service") ? service.bus : stranger;
        emitSignal(from, QStringLiteral("ActionInvoked"), {id + uint(idOffset), key});
        QVERIFY(clientHasTakenInAllFrom(from));
        QCOMPARE(actions, acted ? 1 : 0);
        // The genuine signal after an ignored one still acts, and the action never runs twice.
        emitSignal(service.bus, QStringLiteral("ActionInvoked"), {id, QStringLiteral("ok")});
        QVERIFY(clientHasTakenInAllFrom(service.bus));
        QCOMPARE(actions, 1);
        stopService(service);
    }

    void withdraw_closesOnceAndStopsTheAction()
    {
        Service service = startService();
        FreedesktopNotification notification(clientBus());
        int actions = 0;
        uint id = 0;
        showAndWaitForTheAnswer(service, notification, actions, id);
        if (QTest::currentTestFailed())
            return;
        notification.Withdraw();
        notification.Withdraw();
        QTRY_COMPARE(service.object->closed, QList<uint>{id});
        emitSignal(service.bus, QStringLiteral("ActionInvoked"), {id, QStringLiteral("ok")});
        QVERIFY(clientHasTakenInAllFrom(service.bus));
        QCOMPARE(actions, 0);
        // The second Withdraw sent nothing: a call made after it is answered after anything it sent arrived.
        QVERIFY(roundTrip());
        QCOMPARE(service.object->closed, QList<uint>{id});
        stopService(service);
    }

    // A service that answers only after the alert has closed still gets its notification withdrawn.
    void withdraw_beforeASlowAnswer()
    {
        Service service = startService();
        service.object->holdAnswers = true;
        FreedesktopNotification notification(clientBus());
        notification.Show(QStringLiteral("Your tea is prepared"), QStringLiteral("OK"), [] {});
        QTRY_COMPARE(service.object->heldAnswers.size(), 1);
        notification.Withdraw();
        QTest::qWait(50);
        QVERIFY(service.object->closed.isEmpty());
        QVERIFY(service.bus.send(service.object->heldAnswers.first()));
        QTRY_COMPARE(service.object->closed, QList<uint>{7u});
        stopService(service);
    }

    // A second Show() takes the first notification back, whether its answer is in yet or not.
    void show_replacesTheFirst_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::newRow("answered") << false;
        QTest::newRow("answer still out") << true;
    }

    void show_replacesTheFirst()
    {
        QFETCH(bool, slow);
        Service service = startService();
        service.object->holdAnswers = slow;
        FreedesktopNotification notification(clientBus());
        notification.Show(QStringLiteral("first"), QStringLiteral("OK"), [] {});
        QTRY_COMPARE(service.object->notifyCalls.size(), 1);
        if (!slow)
            QVERIFY(clientHasTakenInAllFrom(service.bus));
        notification.Show(QStringLiteral("second"), QStringLiteral("OK"), [] {});
        QTRY_COMPARE(service.object->notifyCalls.size(), 2);
        for (const QDBusMessage &answer : std::as_const(service.object->heldAnswers))
            QVERIFY(service.bus.send(answer));
        QTRY_COMPARE(service.object->closed, QList<uint>{7u});
        QTest::qWait(100);
        QCOMPARE(service.object->closed, QList<uint>{7u});
        stopService(service);
    }

    // OK came before the service's answer to Notify, and the program ends: the notification is still withdrawn
    // if the answer comes while the end waits for it, and the end does not wait for a service slower than that.
    void end_withdrawsANotificationAnsweredLate_data()
    {
        QTest::addColumn<int>("answerAfter");
        QTest::addColumn<bool>("withdrawn");
        QTest::newRow("answered while the end waits") << 150 << true;
        QTest::newRow("answered long after") << 2000 << false;
    }

    void end_withdrawsANotificationAnsweredLate()
    {
        QFETCH(int, answerAfter);
        QFETCH(bool, withdrawn);
        QThread serviceThread;
        QDBusConnection serviceBus = connect(QStringLiteral("slow service"));
        auto *service = new SlowNotificationService(serviceBus, answerAfter);
        service->moveToThread(&serviceThread);
        QObject::connect(&serviceThread, &QThread::finished, service, &QObject::deleteLater);
        serviceThread.start();
        // Also when a check fails: a thread must not be destroyed while it runs.
        const auto stopService = qScopeGuard([&] {
            serviceBus.unregisterService(QString::fromLatin1(N::Service));
            serviceBus.unregisterObject(QString::fromLatin1(N::Path));
            serviceThread.quit();
            serviceThread.wait();
            QDBusConnection::disconnectFromBus(serviceBus.name());
        });
        QVERIFY(serviceBus.registerObject(QString::fromLatin1(N::Path), service, QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QString::fromLatin1(N::Service)));
        {
            auto notification = std::make_unique<FreedesktopNotification>(clientBus());
            notification->Show(QStringLiteral("Your tea is prepared"), QStringLiteral("OK"), [] {});
            QTRY_VERIFY(service->called);
            // OK, and the end of the program right after it.
            notification->Withdraw();
            notification.reset();
            QCOMPARE(bool(service->answered), withdrawn);
        }
        if (withdrawn) {
            QTRY_COMPARE(uint(service->closedId), SlowNotificationService::Id);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(service->answered, 10000);
            QTest::qWait(200);
            QCOMPARE(uint(service->closedId), 0u);
        }
    }

    // The session is held with the Logout flag and the reason, and let go by closing the request the portal
    // returned, also when Release comes before the portal's answer (Start, then Stop while the portal starts).
    void inhibitPortal_heldAndReleased_data()
    {
        QTest::addColumn<bool>("slow");
        QTest::newRow("answered") << false;
        QTest::newRow("released before the answer") << true;
    }

    void inhibitPortal_heldAndReleased()
    {
        QFETCH(bool, slow);
        namespace P = platform::InhibitPortal;
        QDBusConnection portalBus = connect(QStringLiteral("portal"));
        InhibitPortalService portal;
        portal.holdAnswers = slow;
        InhibitRequest request;
        QVERIFY(portalBus.registerObject(QString::fromLatin1(P::Path), &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerObject(InhibitPortalService::RequestPath, &request, QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QString::fromLatin1(P::Service)));
        const auto stopPortal = qScopeGuard([&] {
            portalBus.unregisterService(QString::fromLatin1(P::Service));
            QDBusConnection::disconnectFromBus(portalBus.name());
        });

        platform::PortalSessionInhibitor inhibitor(clientBus());
        inhibitor.Inhibit(QStringLiteral("The tea is steeping"));
        QTRY_COMPARE(portal.inhibitCalls.size(), 1);
        const QVariantList arguments = portal.inhibitCalls.first().arguments();
        QCOMPARE(arguments.value(0).toString(), QString());
        QCOMPARE(arguments.value(1).toUInt(), 1u);
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(2));
        QCOMPARE(options.value(QStringLiteral("reason")).toString(), QStringLiteral("The tea is steeping"));
        if (!slow)
            QVERIFY2(clientHasTakenInAllFrom(portalBus), "the client did not take in the portal's answer");
        inhibitor.Release();
        for (const QDBusMessage &answer : std::as_const(portal.heldAnswers))
            QVERIFY(portalBus.send(answer));
        QTRY_COMPARE(request.closes, 1);
        inhibitor.Release();
        QTest::qWait(100);
        QCOMPARE(request.closes, 1);
        QCOMPARE(portal.inhibitCalls.size(), 1);
    }

    // No one owns the name: the error answer to Notify is dropped without a word, and nothing is sent later on
    // its account: a service that appears afterwards is neither notified nor asked to close anything when the
    // notification is withdrawn, and no action runs.
    void noService_sendsNothingLater()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        FreedesktopNotification notification(clientBus());
        int actions = 0;
        notification.Show(QStringLiteral("Your tea is prepared"), QStringLiteral("OK"), [&actions] { ++actions; });
        // The bus answers at once that no one has the name; the wait only gives a wrong handling of that answer
        // (a retry, a warning) the time to show.
        QTest::qWait(100);
        Service service = startService();
        notification.Withdraw();
        QVERIFY(roundTrip());
        QVERIFY(service.object->notifyCalls.isEmpty());
        QVERIFY(service.object->closed.isEmpty());
        QCOMPARE(actions, 0);
        stopService(service);
    }

    void launcherEntry()
    {
        QDBusConnection listener = connect(QStringLiteral("listener"));
        QVERIFY(listener.connect(QString(), QString(), QString::fromLatin1(platform::LauncherEntry::Interface),
                                 QStringLiteral("Update"), this, SLOT(onUpdate(QDBusMessage))));
        m_updates.clear();

        LauncherEntryProgress progress(clientBus());
        progress.Clear();
        progress.Show(0.0);
        progress.Show(0.0);
        progress.Show(0.5);
        progress.Clear();
        progress.Clear();
        progress.Show(1.5);
        QTRY_COMPARE(m_updates.size(), 4);
        QTest::qWait(100);
        QCOMPARE(m_updates.size(), 4);
        const QList<std::pair<double, bool>> expected{{0.0, true}, {0.5, true}, {0.0, false}, {1.0, true}};
        for (qsizetype i = 0; i < m_updates.size(); ++i) {
            const QDBusMessage &update = m_updates[i];
            QCOMPARE(update.path(), QString::fromLatin1(platform::LauncherEntry::Path));
            QCOMPARE(update.arguments().value(0).toString(),
                     QStringLiteral("application://example.vantreo.brevolo.desktop"));
            const QVariantMap properties = qdbus_cast<QVariantMap>(update.arguments().value(1));
            QCOMPARE(properties.value(QStringLiteral("progress")).toDouble(), expected[i].first);
            QCOMPARE(properties.value(QStringLiteral("progress-visible")).toBool(), expected[i].second);
        }
    }

    void noBus_sendsNothing()
    {
        bool asked = false;
        LauncherEntryProgress progress([&asked] {
            asked = true;
            return std::optional<QDBusConnection>();
        });
        progress.Clear();
        QVERIFY(!asked);
        progress.Show(0.25);
        progress.Clear();
        QVERIFY(asked);
    }

public slots:
    void onUpdate(const QDBusMessage &update) { m_updates << update; }
    void onProbe() { ++m_probes; }

private:
    QList<QDBusMessage> m_updates;
    QString m_clientName;
    int m_probes = 0;
};

QTEST_GUILESS_MAIN(TestSessionBusServices)
#include "tst_session_bus_services.moc"
