/*
 * Serves a flat menu over the D-Bus menu protocol: a root item whose children are the entries,
 * entry n having id n and being m_entries[n - 1]. setEntries replaces the entries and tells the
 * host what changed: a whole new layout when the count differs, or only the changed properties
 * otherwise. The query methods rebuild each item's properties from m_entries through
 * entryProperties, then filter them with only. Clicks reach an entry's action through clicked,
 * deferred to the event loop. RegisterDBusMenuTypes must run before these types cross the bus, so
 * that Qt D-Bus can marshal the structures the streaming operators below define.
 */
#include "platform/DBusMenu.h"

#include <QDBusMetaType>
#include <QTimer>

namespace platform {

// Each pair of operators streams its fields as one D-Bus structure, in the same order both ways; a
// field out of order on either side would land the other side's values in the wrong fields.
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayout &layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties << layout.children;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayout &layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties >> layout.children;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuRemovedProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuRemovedProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

void RegisterDBusMenuTypes()
{
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<DBusMenuRemovedProperties>();
    qDBusRegisterMetaType<DBusMenuRemovedPropertiesList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
    qDBusRegisterMetaType<QList<int>>();
    // The lists under the names the menu's signals and slots spell them with, which Qt D-Bus looks them up by.
    qRegisterMetaType<DBusMenuItemPropertiesList>("platform::DBusMenuItemPropertiesList");
    qRegisterMetaType<DBusMenuRemovedPropertiesList>("platform::DBusMenuRemovedPropertiesList");
    qRegisterMetaType<DBusMenuEventList>("platform::DBusMenuEventList");
}

DBusMenu::DBusMenu(QObject *parent) : QObject(parent) { }

void DBusMenu::setEntries(std::vector<DBusMenuEntry> entries)
{
    // The old properties are taken before the move, because entryProperties computes them from
    // m_entries.
    std::vector<QVariantMap> before;
    for (int id = 1; id <= int(m_entries.size()); ++id)
        before.push_back(entryProperties(id));
    // A different count means items appeared or vanished, which only a new layout under a new
    // revision can tell the host; the root's id says the whole tree changed.
    const bool sameShape = entries.size() == m_entries.size();
    m_entries = std::move(entries);
    if (!sameShape) {
        emit LayoutUpdated(++m_revision, DBusMenuProtocol::RootId);
        return;
    }
    DBusMenuItemPropertiesList updated;
    DBusMenuRemovedPropertiesList removed;
    for (int id = 1; id <= int(m_entries.size()); ++id) {
        const QVariantMap now = entryProperties(id);
        const QVariantMap &was = before[std::size_t(id - 1)];
        if (now == was)
            continue;
        updated.append({id, now});
        // Gathers the names the old properties held and the new ones lack, so the host drops them
        // and falls back to the default. For example, an entry going from disabled to enabled
        // loses "enabled" and is listed here with that name.
        QStringList gone;
        for (auto it = was.cbegin(); it != was.cend(); ++it)
            if (!now.contains(it.key()))
                gone << it.key();
        if (!gone.isEmpty())
            removed.append({id, gone});
    }
    // When every entry is equal to its old self, no signal is sent at all.
    if (!updated.isEmpty())
        emit ItemsPropertiesUpdated(updated, removed);
}

QVariantMap DBusMenu::entryProperties(int id) const
{
    if (id == DBusMenuProtocol::RootId)
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    if (!known(id))
        return {};
    const DBusMenuEntry &entry = m_entries[std::size_t(id - 1)];
    QVariantMap properties{{QStringLiteral("label"), entry.label}};
    // Enabled is the protocol's default, which is sent only when it does not hold.
    if (!entry.enabled)
        properties.insert(QStringLiteral("enabled"), false);
    return properties;
}

QVariantMap DBusMenu::only(const QVariantMap &properties, const QStringList &names)
{
    // An empty list of names asks for every property, so the map is returned whole.
    if (names.isEmpty())
        return properties;
    QVariantMap chosen;
    for (const QString &name : names)
        if (properties.contains(name))
            chosen.insert(name, properties.value(name));
    return chosen;
}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames, DBusMenuLayout &layout)
{
    // The layout is cleared first, so an unknown parent comes back as an empty layout along with
    // the current revision.
    layout = {};
    if (!known(parentId))
        return m_revision;
    layout.id = parentId;
    layout.properties = only(entryProperties(parentId), propertyNames);
    // A depth of 0 asks for the entry alone; the entries themselves have no children.
    if (parentId == DBusMenuProtocol::RootId && recursionDepth != 0) {
        for (int id = 1; id <= int(m_entries.size()); ++id)
            layout.children.append(
                    QVariant::fromValue(DBusMenuLayout{id, only(entryProperties(id), propertyNames), {}}));
    }
    return m_revision;
}

DBusMenuItemPropertiesList DBusMenu::GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames)
{
    DBusMenuItemPropertiesList items;
    for (int id : ids)
        if (known(id))
            items.append({id, only(entryProperties(id), propertyNames)});
    return items;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString &name)
{
    // An unknown id, or a name the entry lacks, gives an invalid variant inside the reply.
    return QDBusVariant(entryProperties(id).value(name));
}

bool DBusMenu::clicked(int id, const QString &eventId)
{
    // Returns false only for an unknown id. The root, events other than "clicked", disabled
    // entries and entries without an action are all accepted but do nothing.
    if (!known(id))
        return false;
    if (id == DBusMenuProtocol::RootId || eventId != QLatin1String("clicked"))
        return true;
    const DBusMenuEntry &entry = m_entries[std::size_t(id - 1)];
    if (entry.enabled && entry.action) {
        // From the event loop, after this call has been answered: the action may well take the menu off the bus.
        QTimer::singleShot(0, this, entry.action);
    }
    return true;
}

void DBusMenu::Event(int id, const QString &eventId, const QDBusVariant & /*data*/, uint /*timestamp*/)
{
    // The protocol's result is dropped here; only EventGroup reports unknown ids back to the
    // caller.
    clicked(id, eventId);
}

QList<int> DBusMenu::EventGroup(const DBusMenuEventList &events)
{
    QList<int> idErrors;
    for (const DBusMenuEvent &event : events)
        if (!clicked(event.id, event.eventId))
            idErrors << event.id;
    return idErrors;
}

bool DBusMenu::AboutToShow(int /*id*/)
{
    // The menu is always up to date.
    return false;
}

QList<int> DBusMenu::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    // No item ever needs an update, so the returned list stays empty, and only unknown ids are
    // reported as errors.
    idErrors.clear();
    for (int id : ids)
        if (!known(id))
            idErrors << id;
    return {};
}

} // namespace platform
