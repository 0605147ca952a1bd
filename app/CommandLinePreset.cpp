/*
 * Reads a countdown preset from the command line: CmdLinePresetFrom picks the argument,
 * PresetFromArgument splits it at the time separator into minutes and seconds, and SignedDecimal
 * parses each side strictly.
 */
#include "app/CommandLinePreset.h"

#include "common/PxUtils.h"

#include <limits>

namespace F_Brev {

std::optional<std::int32_t> SignedDecimal(QStringView text)
{
    qsizetype i = 0;
    // Only U+0020 is skipped here; a leading tab reaches the digit loop and makes the text fail.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // A text of blanks alone or a lone sign has no digit, so it gives nothing.
    if (i == text.size())
        return std::nullopt;
    // The magnitude stops growing once past 2^31, so that no digit string, however long, overflows it.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // The limit is 2^31, one above the int32 maximum, so "-2147483648" still gives the
        // minimum; "2147483648" passes this check but is rejected below once the sign is applied.
        if (magnitude > limit)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t PresetFromArgument(QStringView argument, QChar timeSeparator)
{
    const qsizetype separator = argument.indexOf(timeSeparator);
    if (separator < 0)
        return 0;
    // first(separator) is the part before the separator. A side that fails counts as 0, so "3:"
    // gives 180 and ":45" gives 45.
    const std::int32_t minutes = SignedDecimal(argument.first(separator)).value_or(0);
    const std::int32_t seconds = SignedDecimal(argument.sliced(separator + 1)).value_or(0);
    // In 64 bits: minutes of up to ±2^31 times 60 would overflow a 32-bit int.
    const std::int64_t total = std::int64_t{minutes} * 60 + seconds;
    // Either side may be negative or large as long as the total fits: "-1:70" gives -60 + 70 = 10
    // and is kept, while "60:0" gives 3600 and is rejected.
    if (total < SmallestCmdLinePreset || total > LargestCmdLinePreset)
        return 0;
    return static_cast<std::int32_t>(total);
}

std::int32_t CmdLinePresetFrom(const QStringList &arguments, QChar timeSeparator)
{
    return PresetFromArgument(PxUtils::NonSwitchParam(arguments, 1), timeSeparator);
}

} // namespace F_Brev
