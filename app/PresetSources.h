#pragma once

#include "platform/SettingsStore.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace F_Brev {

// The name of the saved preset, in seconds, in the user's settings.
inline const QString PresetValueName = QStringLiteral("Preset");

// The preset at start-up and where it came from.
struct LoadedPreset
{
    std::uint32_t PresetSeconds = 0;
    // The preset the command line gave, 0 when it gave none or a rejected one. Set once while the main window
    // is created; when it is not 0 the preset is never saved, not even after stepping.
    std::int32_t CmdLinePreset = 0;
};

// The command line's preset, else the saved one taken as it is (0, above 3599 or a negative number read as a
// huge unsigned one included), else 180. The store is not touched when the command line gives a preset; otherwise
// a missing store is created, empty (an existing one is never written by loading). A missing, unreadable or
// non-integer saved value falls back silently.
LoadedPreset LoadPreset(const QStringList &arguments, QChar timeSeparator, const platform::SettingsStore &store);

// Saves the preset when it did not come from the command line; with a command-line preset the store is not
// touched at all. True when the value was written; a failed write is dropped silently.
bool SavePreset(std::uint32_t presetSeconds, std::int32_t cmdLinePreset, const platform::SettingsStore &store);

} // namespace F_Brev
