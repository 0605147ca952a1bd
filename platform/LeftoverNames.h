#pragma once

#include <QStringView>

#include <optional>

namespace platform {

// The names of the files and folders that interrupted saves leave behind, told apart by plain comparison: no
// regular expression, whose engine would cost the program's save about half a megabyte of memory.

// "<name>." and six ASCII letters or digits: the temporary file of an atomic save of <name>.
bool IsTemporaryFileOf(QStringView entry, QStringView name);

// "<name>.lock.rmlock", "<name>.lock.rmlock.rmlock", …: a removal lock of <name>'s lock file.
bool IsRemovalLockOf(QStringView entry, QStringView name);

// The process id in "<prefix><decimal digits>-" followed by six ASCII letters or digits; nothing for any other name.
std::optional<qint64> ScratchFolderProcess(QStringView entry, QStringView prefix);

} // namespace platform
