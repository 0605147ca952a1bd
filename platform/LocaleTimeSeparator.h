#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The separator between hours and minutes in a strftime-style time format ("%H.%M.%S" gives '.'), ':' when the
// format has none that is a single punctuation or symbol character (Japanese "%H時%M分" has only letters).
QChar TimeSeparatorFromTimeFormat(const QString &timeFormat);

// The time separator of the named locale ("fi_FI.UTF-8"); an empty name means the user's locale from the
// environment. ':' when the locale does not exist or has no separator.
QChar TimeSeparatorOfLocale(const char *localeName);

// The time separator of the user's locale, as the environment gives it when this is called.
QChar UserTimeSeparator();

} // namespace platform
