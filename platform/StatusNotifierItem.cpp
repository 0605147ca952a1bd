#include "platform/StatusNotifierItem.h"

#include <QDBusMetaType>

namespace platform {

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

void RegisterStatusNotifierTypes()
{
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<StatusNotifierPixmaps>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
    // The list under the name the item's properties spell it with, which Qt D-Bus looks it up by.
    qRegisterMetaType<StatusNotifierPixmaps>("platform::StatusNotifierPixmaps");
}

StatusNotifierItem::StatusNotifierItem(const QString &id, const QString &title, const QDBusObjectPath &menu,
                                       QObject *parent)
    : QObject(parent), m_id(id), m_title(title), m_menu(menu)
{
    m_toolTip.title = title;
}

void StatusNotifierItem::setIcon(const QString &name, const QString &themePath)
{
    if (name == m_iconName && themePath == m_iconThemePath)
        return;
    m_iconName = name;
    m_iconThemePath = themePath;
    emit NewIcon();
    emit NewAttentionIcon();
}

void StatusNotifierItem::setToolTip(const QString &text)
{
    if (text == m_toolTip.text)
        return;
    m_toolTip.text = text;
    emit NewToolTip();
}

void StatusNotifierItem::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit NewStatus(status);
}

void StatusNotifierItem::setLabel(const QString &label, const QString &guide)
{
    if (label == m_label && guide == m_labelGuide)
        return;
    m_label = label;
    m_labelGuide = guide;
    emit XAyatanaNewLabel(label, guide);
}

void StatusNotifierItem::Activate(int /*x*/, int /*y*/)
{
    if (m_onActivate)
        m_onActivate();
}

void StatusNotifierItem::SecondaryActivate(int /*x*/, int /*y*/) { }

void StatusNotifierItem::ContextMenu(int /*x*/, int /*y*/) { }

void StatusNotifierItem::Scroll(int /*delta*/, const QString & /*orientation*/) { }

void StatusNotifierItem::ProvideXdgActivationToken(const QString &token)
{
    // Qt's Wayland shell takes the token from here at the window's next activation request, and uses it once.
    qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

} // namespace platform
