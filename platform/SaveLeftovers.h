#pragma once

#include <QString>

namespace platform {

// Removes what interrupted saves left beside the settings file "<name>": the removal locks of QLockFile
// ("<name>.lock.rmlock", "<name>.lock.rmlock.rmlock", …) that no living process holds, and the temporary files of
// an atomic save ("<name>." and six letters or digits). Nothing else is touched: only regular files of exactly
// those names in the settings file's own folder. Call it only while holding the settings file's lock: every
// writer of the file holds that lock while its temporary file exists, so none is in use then.
void RemoveSaveLeftovers(const QString& settingsPath);

} // namespace platform
