#include "app/PresetSources.h"

#include "app/CommandLinePreset.h"
#include "app/Countdown.h"

namespace F_Brev {

LoadedPreset LoadPreset(const QStringList &arguments, QChar timeSeparator, const platform::SettingsStore &store)
{
    LoadedPreset loaded;
    loaded.CmdLinePreset = CmdLinePresetFrom(arguments, timeSeparator);
    if (loaded.CmdLinePreset != 0) {
        loaded.PresetSeconds = static_cast<std::uint32_t>(loaded.CmdLinePreset);
        return loaded;
    }
    // The store is opened as for writing, so a missing one is created, empty, already here; the preset goes into
    // it only when it is saved.
    store.create();
    loaded.PresetSeconds = store.readDword(PresetValueName).value_or(Countdown::InitialPresetSeconds);
    return loaded;
}

bool SavePreset(std::uint32_t presetSeconds, std::int32_t cmdLinePreset, const platform::SettingsStore &store)
{
    if (cmdLinePreset != 0)
        return false;
    return store.writeDword(PresetValueName, presetSeconds);
}

} // namespace F_Brev
