#include "platform/LeftoverNames.h"

#include <QString>

#include <algorithm>

namespace platform {

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

bool isSixLettersOrDigits(QStringView text)
{
    return text.size() == 6 && std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

} // namespace

bool IsTemporaryFileOf(QStringView entry, QStringView name)
{
    return entry.size() == name.size() + 7 && entry.startsWith(name) && entry[name.size()] == u'.' &&
           isSixLettersOrDigits(entry.sliced(name.size() + 1));
}

bool IsRemovalLockOf(QStringView entry, QStringView name)
{
    constexpr QStringView lock = u".lock";
    constexpr QStringView removal = u".rmlock";
    if (!entry.startsWith(name) || !entry.sliced(name.size()).startsWith(lock))
        return false;
    QStringView rest = entry.sliced(name.size() + lock.size());
    if (rest.isEmpty())
        return false;
    while (rest.startsWith(removal))
        rest = rest.sliced(removal.size());
    return rest.isEmpty();
}

std::optional<qint64> ScratchFolderProcess(QStringView entry, QStringView prefix)
{
    if (!entry.startsWith(prefix) || entry.size() < prefix.size() + 8)
        return std::nullopt;
    const QStringView digits = entry.sliced(prefix.size(), entry.size() - prefix.size() - 7);
    const QStringView tail = entry.last(7);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ||
        tail[0] != u'-' || !isSixLettersOrDigits(tail.sliced(1)))
        return std::nullopt;
    return digits.toString().toLongLong();
}

} // namespace platform
