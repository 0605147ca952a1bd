#pragma once

#include <QString>

#include <memory>

namespace platform {

// Asks the desktop session not to end (log out, shut down) while the program holds something it would lose.
// Every call returns at once; a desktop that offers no such request, or refuses it, just goes on as before.
class SessionEndInhibitor
{
public:
    virtual ~SessionEndInhibitor() = default;

    // Asks the session not to end; `reason` is what the desktop may show the user. Nothing new while a request
    // is already out.
    virtual void Inhibit(const QString &reason) = 0;
    // Lets the session end again; nothing happens when no request is out.
    virtual void Release() = 0;
};

// The Inhibit portal (org.freedesktop.portal.Inhibit, the Logout flag) on the session bus, where the desktop runs
// one. Nothing connects to the bus before the first Inhibit().
std::unique_ptr<SessionEndInhibitor> DesktopSessionEndInhibitor();

} // namespace platform
