#pragma once

// A flat menu on the session bus in the form trays read it (com.canonical.dbusmenu, version 3): a root with a few
// entries, each a label that can be greyed out and an action.

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace platform {

namespace DBusMenuProtocol {
inline constexpr char Interface[] = "com.canonical.dbusmenu";
// The menu's root; the entries are numbered from 1.
inline constexpr int RootId = 0;
} // namespace DBusMenuProtocol

// An entry with its children, as GetLayout returns it: (ia{sv}av), the children each such a layout in a variant.
struct DBusMenuLayout
{
    int id = 0;
    QVariantMap properties;
    QVariantList children;
};

// An entry's properties, as GetGroupProperties and ItemsPropertiesUpdated carry them: (ia{sv}).
struct DBusMenuItemProperties
{
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

// Names of properties that went back to their defaults: (ias).
struct DBusMenuRemovedProperties
{
    int id = 0;
    QStringList names;
};
using DBusMenuRemovedPropertiesList = QList<DBusMenuRemovedProperties>;

// One event of EventGroup: (isvu).
struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayout &layout);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayout &layout);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuRemovedProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuRemovedProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event);

// Registers the types above with Qt D-Bus; needed once before a menu is put on a connection.
void RegisterDBusMenuTypes();

// One entry of the menu.
struct DBusMenuEntry
{
    QString label;
    bool enabled = true;
    std::function<void()> action;
};

class DBusMenu : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    explicit DBusMenu(QObject *parent = nullptr);

    uint Version() const { return 3; }
    QString TextDirection() const { return QStringLiteral("ltr"); }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

    // Sets the entries; a tray that shows the menu hears of what changed. Entry i has the id i + 1.
    void setEntries(std::vector<DBusMenuEntry> entries);

    // Each entry's properties, as the tray reads them.
    QVariantMap entryProperties(int id) const;

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                   platform::DBusMenuLayout &layout);
    platform::DBusMenuItemPropertiesList GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
    QDBusVariant GetProperty(int id, const QString &name);
    void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    QList<int> EventGroup(const platform::DBusMenuEventList &events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

signals:
    void ItemsPropertiesUpdated(const platform::DBusMenuItemPropertiesList &updatedProps,
                                const platform::DBusMenuRemovedPropertiesList &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    bool known(int id) const { return id >= DBusMenuProtocol::RootId && id <= int(m_entries.size()); }
    static QVariantMap only(const QVariantMap &properties, const QStringList &names);
    // Runs the action of entry `id` for a click; false when there is no such entry.
    bool clicked(int id, const QString &eventId);

    std::vector<DBusMenuEntry> m_entries;
    uint m_revision = 1;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::DBusMenuLayout)
Q_DECLARE_METATYPE(platform::DBusMenuItemProperties)
Q_DECLARE_METATYPE(platform::DBusMenuRemovedProperties)
Q_DECLARE_METATYPE(platform::DBusMenuEvent)
