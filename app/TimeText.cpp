/*
 * Formats times as zero-padded minutes and seconds; TimeText pads each half with TwoDigits, so 65
 * gives "01:05".
 */
#include "app/TimeText.h"

namespace F_Brev {

QString TwoDigits(std::uint32_t n)
{
    return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

QString TimeText(std::uint32_t seconds, QChar timeSeparator)
{
    return TwoDigits(seconds / 60u) + timeSeparator + TwoDigits(seconds % 60u);
}

} // namespace F_Brev
