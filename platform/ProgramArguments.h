#pragma once

#include <QStringList>

namespace platform {

// The program's arguments as the system split them, argument 0 being the program's path. Taken from the
// application object once it exists, before that from the process's own command line.
QStringList ProgramArguments();

// The absolute path of the running program's file (the target of /proc/self/exe).
QString ProgramFilePath();

} // namespace platform
