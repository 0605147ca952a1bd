#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

namespace F_Brev {

// The number with at least two digits: 7 gives "07", 59 gives "59", 100 gives "100" (no upper limit).
QString TwoDigits(std::uint32_t n);

// Minutes, the time separator, seconds, each with at least two digits: with ':' 180 gives "03:00" and 6000
// gives "100:00"; the minutes grow without limit instead of turning into hours.
QString TimeText(std::uint32_t seconds, QChar timeSeparator);

} // namespace F_Brev
