#include "app/PresetSources.h"

#include "app/CommandLinePreset.h"
#include "app/Countdown.h"

namespace F_Brev {

LoadedPreset LoadPreset(const QStringList& arguments, QChar timeSeparator, const platform::SettingsStore& store)
{
    LoadedPreset loaded;
    loaded.CmdLinePreset = CmdLinePresetFrom(arguments, timeSeparator);
    if (loaded.CmdLinePreset != 0) {
        loaded.PresetSeconds = static_cast<std::uint32_t>(loaded.CmdLinePreset);
        return loaded;
    }
    loaded.PresetSeconds = store.readDword(PresetValueName).value_or(Countdown::InitialPresetSeconds);
    return loaded;
}

bool SavePreset(std::uint32_t presetSeconds, std::int32_t cmdLinePreset, const platform::SettingsStore& store)
{
    if (cmdLinePreset != 0)
        return false;
    return store.writeDword(PresetValueName, presetSeconds);
}

} // namespace F_Brev
