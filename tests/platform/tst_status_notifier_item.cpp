// The countdown's tray item on a private session bus, read as a tray reads it: registration with the watcher (or
// nothing where none runs), the item's properties and their types, its menu, the signals that announce changes,
// the clicks, and the item gone at Hide.

#include "platform/DBusMenu.h"
#include "platform/StatusNotifierCountdownTray.h"
#include "platform/StatusNotifierItem.h"
#include "tests/platform/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using platform::CountdownTrayState;
using platform::StatusNotifierCountdownTray;
namespace S = platform::StatusNotifier;

// The desktop's watcher, played by the test on a connection of its own: it records each registration.
class WatcherService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    QStringList registered;
    QStringList senders;

public slots:
    void RegisterStatusNotifierItem(const QString &service)
    {
        registered << service;
        senders << message().service();
    }
};

class TestStatusNotifierItem : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;
    QList<QDBusMessage> m_signals;

    QDBusConnection connect(const QString &role)
    {
        return QDBusConnection::connectToBus(m_address, role + QString::number(++m_connections));
    }

    // The watcher on a connection of its own, for as long as this lives (a failed check ends it too).
    struct Watcher
    {
        explicit Watcher(QDBusConnection connection) : bus(std::move(connection))
        {
            bus.registerObject(QString::fromLatin1(S::WatcherPath), object.get(), QDBusConnection::ExportAllSlots);
            if (!bus.registerService(QString::fromLatin1(S::WatcherService)))
                qWarning("the watcher's name is taken");
        }
        ~Watcher() { stop(); }
        void stop()
        {
            if (!bus.isConnected())
                return;
            bus.unregisterService(QString::fromLatin1(S::WatcherService));
            QDBusConnection::disconnectFromBus(bus.name());
        }
        QDBusConnection bus;
        std::unique_ptr<WatcherService> object = std::make_unique<WatcherService>();
    };
    std::unique_ptr<Watcher> startWatcher() { return std::make_unique<Watcher>(connect(QStringLiteral("watcher"))); }

    StatusNotifierCountdownTray::BusSource clientBus()
    {
        return [this] { return std::optional<QDBusConnection>(connect(QStringLiteral("client"))); };
    }

    // Each item's own connection; counted, so that a test can see that none was made.
    int m_itemConnections = 0;
    StatusNotifierCountdownTray::ItemBusSource itemBus()
    {
        return [this](const QString &name) {
            ++m_itemConnections;
            return std::optional<QDBusConnection>(QDBusConnection::connectToBus(m_address, name));
        };
    }

    static CountdownTrayState state(const QString &label, bool attention = false)
    {
        CountdownTrayState s;
        s.picture = {QStringLiteral("brevolo_countdown_15"), QByteArray("<svg>colour</svg>"),
                     QByteArray("<svg>one colour</svg>")};
        s.toolTip = label + QStringLiteral(" left");
        s.label = label;
        s.labelGuide = QStringLiteral("00:00");
        s.needsAttention = attention;
        s.showWindowText = QStringLiteral("Show Brevolo");
        s.stopText = QStringLiteral("Stop");
        s.stopEnabled = !attention;
        return s;
    }

    bool onTheBus(const QString &name)
    {
        return connect(QStringLiteral("names")).interface()->isServiceRegistered(name);
    }

    QStringList trayFolders() const
    {
        return QDir(m_runtime.path()).entryList({QStringLiteral("brevolo-tray-*")}, QDir::Dirs);
    }

    // A call answered by the item, which this thread serves: the event loop runs while the answer is awaited.
    static QDBusMessage call(QDBusConnection &bus, const QString &service, const QString &path,
                             const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        const QDBusPendingCall pending = bus.asyncCall(message);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            return {};
        return pending.reply();
    }

    static QVariantMap allProperties(QDBusConnection &bus, const QString &service, const QString &path,
                                     const QString &interface)
    {
        const QDBusMessage reply = call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("GetAll"), {interface});
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning() << "GetAll" << path << interface << reply.errorName() << reply.errorMessage();
        return reply.type() == QDBusMessage::ReplyMessage ? qdbus_cast<QVariantMap>(reply.arguments().value(0))
                                                          : QVariantMap();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is missing (scripts/setup.sh test installs it)");
        QVERIFY(m_folder.isValid() && m_runtime.isValid());
        // The item's pictures go to the runtime folder: one of the test's own.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        platform::RegisterStatusNotifierTypes();
        platform::RegisterDBusMenuTypes();
        StartPrivateSessionBus(m_daemon, m_folder.path(), QStringLiteral("<allow eavesdrop=\"true\"/>"), m_address);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(connect(QStringLiteral("probe")).isConnected());
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void init() { m_signals.clear(); }

    // Where no tray runs nothing goes on the bus and no picture is written; nothing fails either.
    void noWatcher_putsNothingOnTheBus()
    {
        const int connections = m_itemConnections;
        StatusNotifierCountdownTray tray(clientBus(), itemBus());
        tray.Show(state(QStringLiteral("03:00")));
        tray.Show(state(QStringLiteral("02:59")));
        // The tray's question to the bus and its answer: afterwards, nothing more may happen.
        QTest::qWait(300);
        QVERIFY(tray.serviceName().isEmpty());
        QCOMPARE(m_itemConnections, connections);
        QVERIFY(trayFolders().isEmpty());
        tray.Hide();
    }

    void noBus_doesNothing()
    {
        StatusNotifierCountdownTray tray([] { return std::nullopt; }, itemBus());
        tray.Show(state(QStringLiteral("03:00")));
        tray.Hide();
        QVERIFY(tray.serviceName().isEmpty());
    }

    // The item as a tray reads it: its name, registration, properties and their types, the pictures, the menu.
    void item_asTheTrayReadsIt()
    {
        const auto watcher = startWatcher();
        StatusNotifierCountdownTray tray(clientBus(), itemBus());
        tray.Show(state(QStringLiteral("02:59")));
        QTRY_COMPARE(watcher->object->registered.size(), 1);
        // By its path, from a connection of its own: the watcher takes the sender for the item.
        const QString name = tray.serviceName();
        QCOMPARE(watcher->object->registered.first(), QStringLiteral("/StatusNotifierItem"));
        QCOMPARE(watcher->object->senders.first(), name);
        QVERIFY(onTheBus(name));

        QDBusConnection probe = connect(QStringLiteral("tray"));
        const QVariantMap item =
                allProperties(probe, name, QString::fromLatin1(S::ItemPath), QString::fromLatin1(S::ItemInterface));
        QCOMPARE(item.value(QStringLiteral("Category")).toString(), QStringLiteral("ApplicationStatus"));
        QCOMPARE(item.value(QStringLiteral("Id")).toString(), QStringLiteral("brevolo"));
        QCOMPARE(item.value(QStringLiteral("Title")).toString(), QStringLiteral("Brevolo"));
        QCOMPARE(item.value(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
        QCOMPARE(item.value(QStringLiteral("IconName")).toString(), QStringLiteral("brevolo_countdown_15"));
        QCOMPARE(item.value(QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral("02:59"));
        QCOMPARE(item.value(QStringLiteral("XAyatanaLabelGuide")).toString(), QStringLiteral("00:00"));
        QCOMPARE(item.value(QStringLiteral("ItemIsMenu")).toBool(), false);
        QCOMPARE(qdbus_cast<QDBusObjectPath>(item.value(QStringLiteral("Menu"))).path(), QStringLiteral("/MenuBar"));
        const auto toolTip = qdbus_cast<platform::StatusNotifierToolTip>(item.value(QStringLiteral("ToolTip")));
        QCOMPARE(toolTip.title, QStringLiteral("Brevolo"));
        QCOMPARE(toolTip.text, QStringLiteral("02:59 left"));
        QCOMPARE(item.value(QStringLiteral("IconAccessibleDesc")).toString(), QStringLiteral("02:59 left"));

        // The pictures, where the item says they are, under the names icon lookups use, as a part of the hicolor
        // theme in an application's icon folder.
        const QDir themePath(item.value(QStringLiteral("IconThemePath")).toString());
        QCOMPARE(themePath.dirName(), QStringLiteral("icons"));
        const QDir icons(themePath.filePath(QStringLiteral("hicolor/scalable/apps")));
        QFile colour(icons.filePath(QStringLiteral("brevolo_countdown_15.svg")));
        QFile symbolic(icons.filePath(QStringLiteral("brevolo_countdown_15-symbolic.svg")));
        QVERIFY(colour.open(QIODevice::ReadOnly) && symbolic.open(QIODevice::ReadOnly));
        QCOMPARE(colour.readAll(), QByteArray("<svg>colour</svg>"));
        QCOMPARE(symbolic.readAll(), QByteArray("<svg>one colour</svg>"));
        QVERIFY(themePath.absolutePath().startsWith(m_runtime.path()));

        // The types the protocol gives, as introspection announces them: trays build their proxies from these.
        const QDBusMessage introspection =
                call(probe, name, QString::fromLatin1(S::ItemPath),
                     QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {});
        const QString xml = introspection.arguments().value(0).toString();
        for (const char *property :
             {"name=\"ToolTip\" type=\"(sa(iiay)ss)\"", "name=\"IconPixmap\" type=\"a(iiay)\"",
              "name=\"WindowId\" type=\"i\"", "name=\"Menu\" type=\"o\"", "name=\"XAyatanaLabel\" type=\"s\""})
            QVERIFY2(xml.contains(QLatin1String(property)), property);
        QVERIFY(xml.contains(QLatin1String("<method name=\"Activate\">")));
        QVERIFY(xml.contains(QLatin1String("<signal name=\"XAyatanaNewLabel\">")));

        // The menu: the main window and Stop.
        const QDBusMessage layoutReply =
                call(probe, name, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                     QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QCOMPARE(layoutReply.type(), QDBusMessage::ReplyMessage);
        const auto layout = qdbus_cast<platform::DBusMenuLayout>(layoutReply.arguments().value(1));
        QCOMPARE(layout.id, 0);
        QCOMPARE(layout.children.size(), 2);
        QStringList labels;
        for (const QVariant &child : layout.children) {
            const auto entry = qdbus_cast<platform::DBusMenuLayout>(child);
            labels << entry.properties.value(QStringLiteral("label")).toString();
            QVERIFY(!entry.properties.contains(QStringLiteral("enabled")));
        }
        QCOMPARE(labels, QStringList({"Show Brevolo", "Stop"}));
        const QString menuXml =
                call(probe, name, QStringLiteral("/MenuBar"), QStringLiteral("org.freedesktop.DBus.Introspectable"),
                     QStringLiteral("Introspect"), {})
                        .arguments()
                        .value(0)
                        .toString();
        for (const char *argument : {"type=\"(ia{sv}av)\" direction=\"out\"", "type=\"a(ia{sv})\" direction=\"out\"",
                                     "type=\"a(isvu)\" direction=\"in\"", "name=\"ItemsPropertiesUpdated\"",
                                     "type=\"a(ias)\"", "name=\"LayoutUpdated\""})
            QVERIFY2(menuXml.contains(QLatin1String(argument)), qPrintable(QLatin1String(argument) + menuXml));
        const QVariantMap menu =
                allProperties(probe, name, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"));
        QCOMPARE(menu.value(QStringLiteral("Version")).toUInt(), 3u);

        // Hide ends the item's connection, which takes it out of every tray.
        tray.Hide();
        QTRY_VERIFY(!onTheBus(name));
        QVERIFY(trayFolders().isEmpty());
        QVERIFY(tray.serviceName().isEmpty());
        watcher->stop();
    }

    // A click on the item and the menu's entries run the program's actions; a greyed-out entry does nothing.
    void clicks_runTheActions()
    {
        const auto watcher = startWatcher();
        StatusNotifierCountdownTray tray(clientBus(), itemBus());
        int shows = 0;
        int stops = 0;
        tray.SetActions([&shows] { ++shows; }, [&stops] { ++stops; });
        tray.Show(state(QStringLiteral("02:59")));
        QTRY_COMPARE(watcher->object->registered.size(), 1);
        const QString name = tray.serviceName();
        QDBusConnection probe = connect(QStringLiteral("tray"));
        const QString menu = QStringLiteral("com.canonical.dbusmenu");
        call(probe, name, QString::fromLatin1(S::ItemPath), QString::fromLatin1(S::ItemInterface),
             QStringLiteral("Activate"), {10, 20});
        QTRY_COMPARE(shows, 1);
        // The token a tray hands over before a click is where Qt's Wayland shell takes it from.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        call(probe, name, QString::fromLatin1(S::ItemPath), QString::fromLatin1(S::ItemInterface),
             QStringLiteral("ProvideXdgActivationToken"), {QStringLiteral("kwin-42")});
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("kwin-42"));
        qunsetenv("XDG_ACTIVATION_TOKEN");
        call(probe, name, QStringLiteral("/MenuBar"), menu, QStringLiteral("Event"),
             {2, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        QTRY_COMPARE(stops, 1);
        call(probe, name, QStringLiteral("/MenuBar"), menu, QStringLiteral("Event"),
             {1, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        QTRY_COMPARE(shows, 2);
        // Stop greyed out (the alert is open): its click is refused.
        tray.Show(state(QStringLiteral("00:00"), true));
        call(probe, name, QStringLiteral("/MenuBar"), menu, QStringLiteral("Event"),
             {2, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        // An action would run from the event loop right after the call: give it the chance, then count.
        QTest::qWait(100);
        QCOMPARE(stops, 1);
        tray.Hide();
        watcher->stop();
    }

    // What changes is announced with the protocol's signals: the label once a second, the status at the end.
    void changes_areAnnounced()
    {
        const auto watcher = startWatcher();
        StatusNotifierCountdownTray tray(clientBus(), itemBus());
        tray.Show(state(QStringLiteral("02:59")));
        QTRY_COMPARE(watcher->object->registered.size(), 1);
        const QString name = tray.serviceName();
        QDBusConnection probe = connect(QStringLiteral("tray"));
        for (const char *member : {"NewStatus", "XAyatanaNewLabel", "NewToolTip", "NewIcon"})
            QVERIFY(probe.connect(name, QString::fromLatin1(S::ItemPath), QString::fromLatin1(S::ItemInterface),
                                  QLatin1String(member), this, SLOT(onSignal(QDBusMessage))));
        QVERIFY(probe.connect(name, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                              QStringLiteral("ItemsPropertiesUpdated"), this, SLOT(onSignal(QDBusMessage))));

        tray.Show(state(QStringLiteral("02:58")));
        QTRY_VERIFY(members().contains(QStringLiteral("XAyatanaNewLabel")));
        QCOMPARE(members(), QStringList({"NewToolTip", "XAyatanaNewLabel"}));
        QCOMPARE(m_signals[1].arguments(), QVariantList({"02:58", "00:00"}));

        m_signals.clear();
        CountdownTrayState end = state(QStringLiteral("00:00"), true);
        end.picture.name = QStringLiteral("brevolo_countdown_60");
        tray.Show(end);
        QTRY_COMPARE(members().size(), 5);
        QCOMPARE(members(),
                 QStringList({"NewIcon", "NewToolTip", "XAyatanaNewLabel", "NewStatus", "ItemsPropertiesUpdated"}));
        QCOMPARE(m_signals[3].arguments(), QVariantList({"NeedsAttention"}));
        const auto updated = qdbus_cast<platform::DBusMenuItemPropertiesList>(m_signals[4].arguments().value(0));
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated.first().id, 2);
        QCOMPARE(updated.first().properties.value(QStringLiteral("enabled")), QVariant(false));
        const QVariantMap item =
                allProperties(probe, name, QString::fromLatin1(S::ItemPath), QString::fromLatin1(S::ItemInterface));
        QCOMPARE(item.value(QStringLiteral("Status")).toString(), QStringLiteral("NeedsAttention"));
        QCOMPARE(item.value(QStringLiteral("IconName")).toString(), QStringLiteral("brevolo_countdown_60"));

        // The same state again says nothing.
        m_signals.clear();
        tray.Show(end);
        QTest::qWait(100);
        QVERIFY(m_signals.isEmpty());
        tray.Hide();
        watcher->stop();
    }

    // A tray that starts while the item is wanted gets it; one that starts again gets it once more; after Hide,
    // a new tray gets nothing.
    void trayStartingLater_getsTheItem()
    {
        StatusNotifierCountdownTray tray(clientBus(), itemBus());
        tray.Show(state(QStringLiteral("02:59")));
        QTest::qWait(100);
        QVERIFY(tray.serviceName().isEmpty());

        const auto watcher = startWatcher();
        QTRY_COMPARE(watcher->object->registered.size(), 1);
        const QString name = tray.serviceName();
        watcher->stop();

        const auto again = startWatcher();
        QTRY_COMPARE(again->object->senders, QStringList{name});
        again->stop();

        tray.Hide();
        QTRY_VERIFY(!onTheBus(name));
        const auto third = startWatcher();
        QTest::qWait(200);
        QVERIFY(third->object->registered.isEmpty());
        third->stop();
    }

    // Each new Show after Hide is a new item on a new connection, as a tray expects of a new item.
    void showAgain_isANewItem()
    {
        const auto watcher = startWatcher();
        StatusNotifierCountdownTray tray(clientBus(), itemBus());
        tray.Show(state(QStringLiteral("02:59")));
        QTRY_COMPARE(watcher->object->registered.size(), 1);
        tray.Hide();
        tray.Show(state(QStringLiteral("03:00")));
        QTRY_COMPARE(watcher->object->registered.size(), 2);
        const QStringList &senders = watcher->object->senders;
        QVERIFY(senders[0] != senders[1]);
        QTRY_VERIFY(!onTheBus(senders[0]));
        QVERIFY(onTheBus(senders[1]));
        tray.Hide();
        watcher->stop();
    }

public slots:
    void onSignal(const QDBusMessage &message) { m_signals << message; }

private:
    QStringList members() const
    {
        QStringList names;
        for (const QDBusMessage &message : m_signals)
            names << message.member();
        return names;
    }
};

QTEST_GUILESS_MAIN(TestStatusNotifierItem)
#include "tst_status_notifier_item.moc"
