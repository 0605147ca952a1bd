#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace F_Brev {

// The bounds, in seconds, of a preset given on the command line.
inline constexpr std::int32_t SmallestCmdLinePreset = 1;
inline constexpr std::int32_t LargestCmdLinePreset = 3599;

// A signed decimal integer that fits in 32 bits: blanks (U+0020) may lead, then one optional '+' or '-', then at
// least one digit 0-9 and nothing else. Only ASCII digits count (no Arabic-Indic or full-width ones); there are
// no hexadecimal prefixes and no trailing blanks. Anything else, a value outside -2^31 .. 2^31-1 included, gives
// nothing.
std::optional<std::int32_t> SignedDecimal(QStringView text);

// The preset in seconds that one argument "minutes<separator>seconds" gives, or 0 when it gives none. The
// argument is split at the first separator; each side that is not a signed decimal integer (an empty one
// included) counts as 0; the seconds are not limited to 0-59, only the total must be 1 to 3599. Without a
// separator the argument is no preset.
std::int32_t PresetFromArgument(QStringView argument, QChar timeSeparator);

// The preset that the program's arguments give (argument 0 being the program): the first argument that is not
// a switch, read with PresetFromArgument(); 0 when there is none or it is rejected.
std::int32_t CmdLinePresetFrom(const QStringList &arguments, QChar timeSeparator);

} // namespace F_Brev
