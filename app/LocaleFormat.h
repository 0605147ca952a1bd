#pragma once

#include <QChar>

namespace F_Brev {

// The user's regional settings as far as the program uses them.
struct FormatSettings
{
    // Between minutes and seconds, in the time text and in a preset given on the command line.
    QChar TimeSeparator = u':';
};

// Captured once at start-up by InitializeUnit(); later changes of the regional settings are not picked up.
inline FormatSettings LocaleFormat;

} // namespace F_Brev
