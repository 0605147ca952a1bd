#pragma once

#include "platform/CountdownTray.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace platform {

// A folder of the tray's pictures that the tray looks icons up in (the item's IconThemePath): for a picture named
// N, the files N.svg and N-symbolic.svg, as the freedesktop icon naming has it, so that a tray that prefers
// symbolic icons finds them by their name. They sit in an application's icon folder (KDE's tray takes a theme
// path for one only when it ends in "icons"), where the hicolor theme keeps scalable application icons
// (hicolor/scalable/apps). The folder lives in the user's runtime folder (a memory file system that the session
// clears) and goes with this object.
class TrayIconFolder
{
public:
    TrayIconFolder();
    ~TrayIconFolder();

    // Writes the picture's files unless they are there already; false when they cannot be written.
    bool add(const TrayPicture &picture);
    // The icon folder (the theme path), or empty when it could not be made.
    QString path() const;
    // Where the pictures themselves are, below path().
    static constexpr char PicturesFolder[] = "hicolor/scalable/apps";

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace platform
