/*
 * Converts the tea list between its in-memory form and the flat key-to-text map of the settings
 * group, and finds and updates teas by name. Shipped teas are stored by their id and named through
 * ShippedTeaNames. TeaName and TeaSettings treat a shipped index outside 0 to ShippedTeaCount - 1
 * as a user's tea. TeasFromSettings reads the same "n/Key" and "size" keys that TeaSettings
 * writes.
 */
#include "app/TeaList.h"

#include "app/MainStrings.h"
#include "common/PxDialogs.h"

#include <algorithm>

namespace F_Brev {

namespace {

// Keys within each numbered entry; "size" is lower-case, as in QSettings' own arrays.
const QString NameKey = QStringLiteral("Name");
const QString ShippedKey = QStringLiteral("Shipped");
const QString SecondsKey = QStringLiteral("Seconds");
const QString SizeKey = QStringLiteral("size");

// Decimal digits alone, as a time is written; leading zeros and a '+' are taken as QString::toLongLong takes them.
std::optional<std::uint32_t> teaSeconds(const QString &text)
{
    bool ok = false;
    // Base 10 rejects text such as "3:00" or "0x10"; "0" and "3600" parse but fall outside the
    // range.
    const qlonglong seconds = text.toLongLong(&ok, 10);
    if (!ok || seconds < SmallestTeaSeconds || seconds > LargestTeaSeconds)
        return std::nullopt;
    return std::uint32_t(seconds);
}

int shippedIndex(const QString &id)
{
    // A linear search over the ids; an unknown or empty id gives -1.
    for (int i = 0; i < ShippedTeaCount; ++i)
        if (id == QLatin1String(ShippedTeas[i].id))
            return i;
    return -1;
}

} // namespace

// Times in 15-second steps, in the middle of what tea sellers usually print on the packet.
const ShippedTea ShippedTeas[ShippedTeaCount] = {
        {"green", 120}, {"white", 270}, {"oolong", 180}, {"black", 240}, {"rooibos", 300}, {"herbal", 360},
};

TeaList ShippedTeaList()
{
    TeaList teas;
    for (int i = 0; i < ShippedTeaCount; ++i)
        teas.append({QString(), i, ShippedTeas[i].seconds});
    return teas;
}

QString TeaName(const Tea &tea, std::uint8_t language)
{
    if (tea.shipped < 0 || tea.shipped >= ShippedTeaCount)
        return tea.name;
    // The language is clamped to the last row, so an index past the table still names the tea
    // instead of reading beyond it.
    return QString::fromUtf16(ShippedTeaNames[std::min<int>(language, PxDialogs::LanguageCount - 1)][tea.shipped]);
}

TeaList TeasFromSettings(const std::optional<QMap<QString, QString>> &group)
{
    if (!group)
        return ShippedTeaList();
    bool ok = false;
    // When "size" is missing or not a number, last is 0 and the result is an empty list, not the
    // shipped one.
    const qlonglong size = group->value(SizeKey).toLongLong(&ok, 10);
    // No entry can lie beyond the keys the group holds, however large "size" says the array is.
    const qlonglong last = ok ? std::min<qlonglong>(size, group->size()) : 0;
    TeaList teas;
    for (qlonglong i = 1; i <= last; ++i) {
        const QString entry = QString::number(i) + u'/';
        const std::optional<std::uint32_t> seconds = teaSeconds(group->value(entry + SecondsKey));
        // An entry without a valid time is skipped; so is one that has neither a name nor a known
        // id, because neither branch below takes it.
        if (!seconds)
            continue;
        const QString name = group->value(entry + NameKey);
        const int shipped = shippedIndex(group->value(entry + ShippedKey));
        // A name written by hand beside a shipped tea's id is the name the user wants.
        if (!name.trimmed().isEmpty())
            teas.append({name, -1, *seconds});
        else if (shipped >= 0)
            teas.append({QString(), shipped, *seconds});
    }
    return teas;
}

QList<std::pair<QString, QString>> TeaSettings(const TeaList &teas)
{
    QList<std::pair<QString, QString>> values;
    for (qsizetype i = 0; i < teas.size(); ++i) {
        const Tea &tea = teas[i];
        const QString entry = QString::number(i + 1) + u'/';
        // A shipped tea writes only its id, so its name follows the program's language when read
        // back; a user's tea writes its name.
        if (tea.shipped >= 0 && tea.shipped < ShippedTeaCount)
            values.append({entry + ShippedKey, QLatin1String(ShippedTeas[tea.shipped].id)});
        else
            values.append({entry + NameKey, tea.name});
        values.append({entry + SecondsKey, QString::number(tea.seconds)});
    }
    // "size" comes after the entries and counts every tea, matching the numbering from 1 to size.
    values.append({SizeKey, QString::number(teas.size())});
    return values;
}

int FindTea(const TeaList &teas, QStringView name, std::uint8_t language)
{
    for (qsizetype i = 0; i < teas.size(); ++i) {
        const Tea &tea = teas[i];
        // The English match applies only to shipped teas: with German chosen, a shipped tea is
        // found by its German or its English name.
        if (name.compare(TeaName(tea, language), Qt::CaseInsensitive) == 0
            || (tea.shipped >= 0 && name.compare(TeaName(tea, PxDialogs::English), Qt::CaseInsensitive) == 0))
            return int(i);
    }
    return -1;
}

TeaList WithTea(TeaList teas, const QString &name, std::uint32_t seconds, std::uint8_t language)
{
    // A blank name or an out-of-range time returns the list unchanged.
    if (name.trimmed().isEmpty() || seconds < SmallestTeaSeconds || seconds > LargestTeaSeconds)
        return teas;
    const int found = FindTea(teas, name, language);
    // The found tea keeps its place and its name or shipped index; only its time changes.
    if (found >= 0)
        teas[found].seconds = seconds;
    else
        teas.append({name, -1, seconds});
    return teas;
}

} // namespace F_Brev
