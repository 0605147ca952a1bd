#pragma once

// The status notifier item protocol's object (org.kde.StatusNotifierItem), as the desktop's tray reads it: its
// properties, the signals that tell the tray which of them changed, and the clicks the tray passes on.

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {

namespace StatusNotifier {
inline constexpr char WatcherService[] = "org.kde.StatusNotifierWatcher";
inline constexpr char WatcherPath[] = "/StatusNotifierWatcher";
inline constexpr char WatcherInterface[] = "org.kde.StatusNotifierWatcher";
inline constexpr char ItemPath[] = "/StatusNotifierItem";
inline constexpr char ItemInterface[] = "org.kde.StatusNotifierItem";
// The item's values of Status.
inline constexpr char Active[] = "Active";
inline constexpr char NeedsAttention[] = "NeedsAttention";
} // namespace StatusNotifier

// One picture of an icon as the protocol carries it: width, height and the pixels as ARGB32 in network byte
// order. The item sends none (its icons are named), but the protocol's properties need the type.
struct StatusNotifierPixmap
{
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

// The tooltip: an icon name, its pictures, a title and a text.
struct StatusNotifierToolTip
{
    QString iconName;
    StatusNotifierPixmaps pixmaps;
    QString title;
    QString text;
    bool operator==(const StatusNotifierToolTip &other) const
    {
        return iconName == other.iconName && title == other.title && text == other.text;
    }
};

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip);

// Registers the types above with Qt D-Bus; needed once before an item is put on a connection.
void RegisterStatusNotifierTypes();

// The item's state. Each setter that changes something sends the signal that tells the tray so; the tray then
// reads the properties again.
class StatusNotifierItem : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ IconThemePath)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(platform::StatusNotifierPixmaps IconPixmap READ NoPixmaps)
    Q_PROPERTY(QString OverlayIconName READ NoName)
    Q_PROPERTY(platform::StatusNotifierPixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ IconName)
    Q_PROPERTY(platform::StatusNotifierPixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ NoName)
    Q_PROPERTY(platform::StatusNotifierToolTip ToolTip READ ToolTip)
    // What a screen reader says of the icon, in each state: the tooltip's text.
    Q_PROPERTY(QString IconAccessibleDesc READ AccessibleDescription)
    Q_PROPERTY(QString AttentionAccessibleDesc READ AccessibleDescription)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
    // Ayatana's additions, which GNOME's AppIndicator extension shows as a text beside the icon.
    Q_PROPERTY(QString XAyatanaLabel READ XAyatanaLabel)
    Q_PROPERTY(QString XAyatanaLabelGuide READ XAyatanaLabelGuide)

public:
    // `id` names the program to the tray (kept between sessions); `menu` is the path of the item's menu.
    StatusNotifierItem(const QString &id, const QString &title, const QDBusObjectPath &menu, QObject *parent = nullptr);

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const { return m_id; }
    QString Title() const { return m_title; }
    QString Status() const { return m_status; }
    int WindowId() const { return 0; }
    QString IconThemePath() const { return m_iconThemePath; }
    QString IconName() const { return m_iconName; }
    StatusNotifierToolTip ToolTip() const { return m_toolTip; }
    QString AccessibleDescription() const { return m_toolTip.text; }
    bool ItemIsMenu() const { return false; }
    QDBusObjectPath Menu() const { return m_menu; }
    QString XAyatanaLabel() const { return m_label; }
    QString XAyatanaLabelGuide() const { return m_labelGuide; }
    static QString NoName() { return {}; }
    static StatusNotifierPixmaps NoPixmaps() { return {}; }

    // The icon by name, looked up first in `themePath` (the same for the attention icon: the picture itself
    // shows the state).
    void setIcon(const QString &name, const QString &themePath);
    void setToolTip(const QString &text);
    void setStatus(const QString &status);
    void setLabel(const QString &label, const QString &guide);
    // What the primary click does; it runs from the event loop.
    void setActivateAction(std::function<void()> action) { m_onActivate = std::move(action); }

public slots:
    // The tray's clicks: the primary one (x, y: where, on the screen) and the middle one; a request for the menu
    // where the tray does not read it itself; the wheel.
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);
    // KDE's addition: before it passes on a click, the tray hands over a token with which the program may bring
    // its window to the front on Wayland (xdg-activation), where the compositor refuses that to a program the
    // user is not working in.
    void ProvideXdgActivationToken(const QString &token);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);
    void XAyatanaNewLabel(const QString &label, const QString &guide);

private:
    std::function<void()> m_onActivate;
    QString m_id;
    QString m_title;
    QDBusObjectPath m_menu;
    QString m_status = QString::fromLatin1(StatusNotifier::Active);
    QString m_iconThemePath;
    QString m_iconName;
    StatusNotifierToolTip m_toolTip;
    QString m_label;
    QString m_labelGuide;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::StatusNotifierPixmap)
Q_DECLARE_METATYPE(platform::StatusNotifierToolTip)
