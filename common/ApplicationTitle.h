#pragma once

#include <QString>

// The application's title: the program's name ("Brevolo") and, while a countdown runs, the remaining time after
// it ("Brevolo - [02:59]"). It is the program's own text, not Qt's application display name: Qt appends a display
// name to every window title that does not end with it, so the program leaves that name unset and each window
// shows exactly the title it chooses (its caption, or this title where the remaining time belongs).
namespace PxUtils {

QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

} // namespace PxUtils
