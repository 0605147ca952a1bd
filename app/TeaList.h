#pragma once

// Teas by name: the list the context menu offers and the command line looks names up in, with each tea's steeping
// time. The program ships a few common teas, named in its eight languages; a user's list is kept in the settings
// file in a group of its own beside the preset, as QSettings keeps an array ("Teas/1/Name", "Teas/1/Seconds" …,
// "Teas/size"), so that a Qt program reads it with beginReadArray(). A file without the group has the shipped list.

#include "app/MainStrings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>

namespace F_Brev {

// The group of the settings file that holds the list.
inline const QString TeaGroupName = QStringLiteral("Teas");

// The steeping times a tea may have, in seconds: those a command-line preset may have.
inline constexpr std::uint32_t SmallestTeaSeconds = 1;
inline constexpr std::uint32_t LargestTeaSeconds = 3599;

// The teas the program ships, in their order; their names are ShippedTeaNames' columns.
inline constexpr int ShippedTeaCount = 6;
static_assert(ShippedTeaCount == ShippedTeaNameCount);
struct ShippedTea
{
    // Stored in the settings file for a shipped tea, so that its name follows the program's language.
    const char *id;
    std::uint32_t seconds;
};
extern const ShippedTea ShippedTeas[ShippedTeaCount];

struct Tea
{
    // The name as the user typed it; empty for a shipped tea, which is named in the program's language.
    QString name;
    // The index of a shipped tea in ShippedTeas, -1 for one the user added.
    int shipped = -1;
    std::uint32_t seconds = 0;
    bool operator==(const Tea &) const = default;
};

using TeaList = QList<Tea>;

// The list the program ships, with the shipped times.
TeaList ShippedTeaList();

// The tea's name in `language` (a row of the string tables).
QString TeaName(const Tea &tea, std::uint8_t language);

// The list the settings group holds (its texts by key, as SettingsStore::readGroup() gives them), or the shipped
// list without the group. Read as QSettings' beginReadArray() reads it: entries 1 to "size"; an entry is taken when
// it has a name (or the id of a shipped tea) and a time of 1 to 3599 seconds, in decimal digits; the others, and
// entries beyond those the group holds, are left out.
TeaList TeasFromSettings(const std::optional<QMap<QString, QString>> &group);

// The group's keys and texts for `teas`, in order: "1/Name" (or "1/Shipped" for a shipped tea), "1/Seconds" …,
// then "size".
QList<std::pair<QString, QString>> TeaSettings(const TeaList &teas);

// The index of the tea called `name` without regard to case, in `language` or, for a shipped tea, in English too;
// the first such tea; -1 when there is none.
int FindTea(const TeaList &teas, QStringView name, std::uint8_t language);

// The list with `seconds` under `name`: the tea of that name (FindTea) takes the time and keeps its place,
// otherwise a tea of that name as typed is added at the end. A name of blanks alone, or a time outside 1 to 3599
// seconds, leaves the list as it is.
TeaList WithTea(TeaList teas, const QString &name, std::uint32_t seconds, std::uint8_t language);

} // namespace F_Brev
