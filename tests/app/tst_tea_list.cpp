/*
 * Tests the tea list: the shipped list and its names in every language, reading a list from a
 * settings group, writing it into an ini text and reading it back, looking a tea up by name, and
 * adding or retiming a tea by name. Each data-driven check pairs a `_data` table with a slot that
 * fetches one row and compares the result of a single call, so a new case is just a new row. Two
 * helpers build the teas: a user's tea has a name and shipped index -1, and a shipped tea has an
 * empty name and its place in the shipped list.
 */
#include "app/TeaList.h"

#include "platform/IniText.h"

#include <QtTest>

using namespace F_Brev;

using Group = std::optional<QMap<QString, QString>>;

// Both types are registered so that QTest::addColumn and QFETCH can carry them through the data
// tables. An empty optional stands for a settings file with no Teas group at all, which the rows
// below treat differently from a group that is present but empty.
Q_DECLARE_METATYPE(Group)
Q_DECLARE_METATYPE(F_Brev::TeaList)

namespace {

// The index -1 marks that no shipped tea lies behind this entry, which is the form every named tea
// takes in the expected lists below.
Tea user(const QString &name, std::uint32_t seconds)
{
    return {name, -1, seconds};
}

// A shipped tea has no name of its own. Its shown name comes from TeaName and the current
// language, as the shipped-list check shows.
Tea shipped(int index, std::uint32_t seconds)
{
    return {QString(), index, seconds};
}

// Turns a brace list into a settings map. A repeated key keeps its last value, because
// QMap::insert overwrites.
QMap<QString, QString> group(std::initializer_list<std::pair<QString, QString>> values)
{
    QMap<QString, QString> map;
    for (const auto &[key, value] : values)
        map.insert(key, value);
    return map;
}

} // namespace

class TestTeaList : public QObject
{
    Q_OBJECT

private slots:
    // Checks four things for the shipped list: every language gives each tea a non-blank name, no
    // two names in one language are equal after case folding, and every time is a whole
    // quarter-minute between one and ten minutes.
    void shippedList_namedInEveryLanguageIn15SecondSteps()
    {
        const TeaList teas = ShippedTeaList();
        QCOMPARE(teas.size(), ShippedTeaCount);
        for (std::uint8_t language = 0; language < PxDialogs::LanguageCount; ++language) {
            QSet<QString> names;
            for (const Tea &tea : teas) {
                const QString name = TeaName(tea, language);
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QString::number(language)));
                // Case folding matches the case-blind lookup that FindTea shows below. Two names
                // differing only in case would collapse into one entry here and fail the count.
                names.insert(name.toCaseFolded());
            }
            // Each name finds its own tea again.
            QCOMPARE(names.size(), teas.size());
        }
        for (const Tea &tea : teas) {
            // For example, 255 seconds passes this check (17 × 15), but 250 would not.
            QCOMPARE(tea.seconds % 15, 0u);
            QVERIFY(tea.seconds >= 60 && tea.seconds <= 600);
        }
        QCOMPARE(TeaName(teas[0], PxDialogs::English), QStringLiteral("Green tea"));
        QCOMPARE(TeaName(teas[0], PxDialogs::Russian), QStringLiteral("Зелёный чай"));
    }

    // Each row pairs a settings group, as read from the Teas section, with the list expected from
    // it. Entries are numbered from 1 under the keys N/Name, N/Shipped and N/Seconds, and size
    // gives the count, which is the shape QSettings uses for an array.
    void fromSettings_data()
    {
        QTest::addColumn<Group>("settings");
        QTest::addColumn<TeaList>("teas");
        // Only a missing group falls back to the shipped list. An empty group, or size 0, means
        // the user cleared the list, so it yields no teas.
        QTest::newRow("no group: the shipped list") << Group() << ShippedTeaList();
        QTest::newRow("empty group: no teas") << Group(group({})) << TeaList();
        QTest::newRow("size 0: no teas") << Group(group({{"size", "0"}})) << TeaList();
        // A shipped entry is stored by its id and reads back as its index in the shipped list:
        // black gives index 3. 3599 seconds is the longest time that is kept.
        QTest::newRow("a user's list in order") << Group(group({{"1/Name", "Sencha"},
                                                                {"1/Seconds", "75"},
                                                                {"2/Shipped", "black"},
                                                                {"2/Seconds", "255"},
                                                                {"3/Name", "Lapsang"},
                                                                {"3/Seconds", "3599"},
                                                                {"size", "3"}}))
                                                << TeaList{user("Sencha", 75), shipped(3, 255), user("Lapsang", 3599)};
        // Names are neither trimmed nor unescaped: blanks, separators, quotes, Cyrillic letters
        // and a leading @ all come back as typed. One second is already a valid time.
        QTest::newRow("names kept as typed") << Group(group({{"1/Name", " a=b;c, \"d\" "},
                                                             {"1/Seconds", "60"},
                                                             {"2/Name", "Пуэр"},
                                                             {"2/Seconds", "120"},
                                                             {"3/Name", "@x"},
                                                             {"3/Seconds", "1"},
                                                             {"size", "3"}}))
                                             << TeaList{user(" a=b;c, \"d\" ", 60), user("Пуэр", 120), user("@x", 1)};
        // Without a size key no entry is read at all, even when numbered entries are present.
        QTest::newRow("no size, as QSettings reads an array: none")
                << Group(group({{"1/Name", "Sencha"}, {"1/Seconds", "75"}})) << TeaList();
        QTest::newRow("size not a number")
                << Group(group({{"1/Name", "A"}, {"1/Seconds", "75"}, {"size", "x"}})) << TeaList();
        // A huge size yields only the entries that actually exist, not that many teas.
        QTest::newRow("size beyond the entries")
                << Group(group({{"1/Name", "A"}, {"1/Seconds", "75"}, {"size", "2147483647"}}))
                << TeaList{user("A", 75)};
        // Entries numbered past size are ignored even though they are present.
        QTest::newRow("size below the entries") << Group(
                group({{"1/Name", "A"}, {"1/Seconds", "75"}, {"2/Name", "B"}, {"2/Seconds", "90"}, {"size", "1"}}))
                                                << TeaList{user("A", 75)};
        QTest::newRow("negative size") << Group(group({{"1/Name", "A"}, {"1/Seconds", "75"}, {"size", "-1"}}))
                                       << TeaList();
        // A missing number inside the range is skipped and does not end the list, so A at 1 and C
        // at 3 both load.
        QTest::newRow("a gap in the numbers is skipped") << Group(
                group({{"1/Name", "A"}, {"1/Seconds", "75"}, {"3/Name", "C"}, {"3/Seconds", "90"}, {"size", "3"}}))
                                                         << TeaList{user("A", 75), user("C", 90)};
        // Seconds must parse as a whole number from 1 to 3599. This row rejects 0, 3600, -60, the
        // clock form 2:00 and a missing key. It also rejects 4294967416, which is beyond 32 bits
        // (2^32 is 4294967296), so it must not wrap round to 120. Leading zeros are accepted: 0090
        // reads as 90.
        QTest::newRow("times out of range or no number are skipped") << Group(group({{"1/Name", "zero"},
                                                                                     {"1/Seconds", "0"},
                                                                                     {"2/Name", "hour"},
                                                                                     {"2/Seconds", "3600"},
                                                                                     {"3/Name", "minus"},
                                                                                     {"3/Seconds", "-60"},
                                                                                     {"4/Name", "text"},
                                                                                     {"4/Seconds", "2:00"},
                                                                                     {"5/Name", "none"},
                                                                                     {"6/Name", "huge"},
                                                                                     {"6/Seconds", "4294967416"},
                                                                                     {"7/Name", "kept"},
                                                                                     {"7/Seconds", "0090"},
                                                                                     {"size", "7"}}))
                                                                     << TeaList{user("kept", 90)};
        // A tea needs a non-blank name or a shipped id that is known. The unknown id mate is
        // dropped, and so is Green with a capital letter.
        QTest::newRow("no name, blank name, unknown shipped id are skipped") << Group(group({{"1/Seconds", "60"},
                                                                                             {"2/Name", "   "},
                                                                                             {"2/Seconds", "60"},
                                                                                             {"3/Shipped", "mate"},
                                                                                             {"3/Seconds", "60"},
                                                                                             {"4/Shipped", "Green"},
                                                                                             {"4/Seconds", "60"},
                                                                                             {"size", "4"}}))
                                                                             << TeaList();
        // When an entry has both keys, the name wins and the tea becomes the user's own, with no
        // shipped index.
        QTest::newRow("a name beside a shipped id wins")
                << Group(group({{"1/Name", "My green"}, {"1/Shipped", "green"}, {"1/Seconds", "150"}, {"size", "1"}}))
                << TeaList{user("My green", 150)};
        // Reading does not merge names that differ only in case. Merging by name happens in
        // WithTea, as its rows show.
        QTest::newRow("the same name twice stays twice") << Group(
                group({{"1/Name", "A"}, {"1/Seconds", "60"}, {"2/Name", "a"}, {"2/Seconds", "90"}, {"size", "2"}}))
                                                         << TeaList{user("A", 60), user("a", 90)};
    }

    // Compares the whole list, so both the order and the kind of each entry count.
    void fromSettings()
    {
        QFETCH(Group, settings);
        QFETCH(TeaList, teas);
        QCOMPARE(TeasFromSettings(settings), teas);
    }

    // What is written reads back as the same list, through the text of the settings file.
    void writtenReadsBack_data()
    {
        // These lists test the ini text itself. An empty list must read back as empty, not as the
        // shipped list. The awkward names carry characters that ini syntax treats specially, such
        // as =, ;, commas, quotes and backslashes, as well as a leading @, leading or trailing
        // blanks, tabs and newlines, non-Latin scripts and a name that looks like a section
        // header.
        QTest::addColumn<TeaList>("teas");
        QTest::newRow("shipped") << ShippedTeaList();
        QTest::newRow("none") << TeaList();
        // The shipped teas are out of order and mixed with a user's tea, to check that order and
        // kind both survive the round trip.
        QTest::newRow("mixed") << TeaList{shipped(5, 420), user("Sencha", 75), shipped(0, 120)};
        QTest::newRow("awkward names") << TeaList{user("a=b", 60),
                                                  user("x;y", 75),
                                                  user("Earl Grey, strong", 90),
                                                  user(" lead", 105),
                                                  user("trail ", 120),
                                                  user("quote\"d", 135),
                                                  user("back\\slash", 150),
                                                  user("@at", 165),
                                                  user("@@two", 180),
                                                  user("tab\tline\nend", 195),
                                                  user("Пуэр Шу", 210),
                                                  user("玉露", 225),
                                                  user("Thé à la menthe", 240),
                                                  user("🍵 cup", 255),
                                                  user("[Teas]", 270),
                                                  user("size=9", 285),
                                                  user("\\x41", 300),
                                                  user("\x01"
                                                       "2",
                                                       315)};
    }

    void writtenReadsBack()
    {
        QFETCH(TeaList, teas);
        // The group is written into a text that already holds another section. The second check
        // proves that writing Teas left the Preset value of the General section intact.
        const QByteArray text =
                platform::WithIniGroup(QByteArray("[General]\nPreset=150\n"), "Teas", TeaSettings(teas));
        QCOMPARE(TeasFromSettings(platform::ReadIniGroup(text, "Teas")), teas);
        QCOMPARE(platform::ReadIniDword(text, "Preset"), std::optional<std::uint32_t>(150));
    }

    void findTea_data()
    {
        // Each row gives a list, a name to look up, the current language and the expected index,
        // with -1 for no match.
        QTest::addColumn<TeaList>("teas");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("found");
        const TeaList shippedList = ShippedTeaList();
        const TeaList users{user("Sencha", 75), user("Ceai verde", 90), user("sencha", 60), user("ПУЭР", 120)};
        QTest::newRow("as shown") << shippedList << "Green tea" << int(PxDialogs::English) << 0;
        QTest::newRow("other case") << shippedList << "gREEN TEA" << int(PxDialogs::English) << 0;
        // Matching ignores case in full Unicode: WEIßER TEE finds the German name at index 1, and
        // ЗЕЛЁНЫЙ ЧАЙ finds the Russian one.
        QTest::newRow("German") << shippedList << "schwarzer tee" << int(PxDialogs::German) << 3;
        QTest::newRow("sharp s") << shippedList << "WEIßER TEE" << int(PxDialogs::German) << 1;
        QTest::newRow("Russian, other case") << shippedList << "ЗЕЛЁНЫЙ ЧАЙ" << int(PxDialogs::Russian) << 0;
        // In any language a shipped tea is also found by its English name, but not by the name of
        // another language, so Grüner Tee finds nothing in English.
        QTest::newRow("English in Russian") << shippedList << "green tea" << int(PxDialogs::Russian) << 0;
        QTest::newRow("German in English") << shippedList << "Grüner Tee" << int(PxDialogs::English) << -1;
        // The whole name must match with no trimming, so a trailing blank, a prefix or an empty
        // string finds nothing.
        QTest::newRow("trailing blank") << shippedList << "Green tea " << int(PxDialogs::English) << -1;
        QTest::newRow("part of a name") << shippedList << "Green" << int(PxDialogs::English) << -1;
        QTest::newRow("empty") << shippedList << "" << int(PxDialogs::English) << -1;
        // Among a user's teas the first match wins: SENCHA finds index 0, although sencha is also
        // at 2. A user's tea is matched only by its own name.
        QTest::newRow("user's, first of two") << users << "SENCHA" << int(PxDialogs::English) << 0;
        QTest::newRow("user's Cyrillic") << users << "пуэр" << int(PxDialogs::English) << 3;
        QTest::newRow("user's not in English") << users << "Green tea" << int(PxDialogs::English) << -1;
    }

    void findTea()
    {
        QFETCH(TeaList, teas);
        QFETCH(QString, name);
        QFETCH(int, language);
        QFETCH(int, found);
        QCOMPARE(FindTea(teas, name, std::uint8_t(language)), found);
    }

    void withTea_data()
    {
        // Every row starts from the same two teas: shipped index 0 at 120 s, then the user's
        // Sencha.
        QTest::addColumn<TeaList>("teas");
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<TeaList>("result");
        const TeaList two{shipped(0, 120), user("Sencha", 75)};
        // A new name is appended at the end, kept exactly as typed.
        QTest::newRow("new name at the end") << two << "Matcha" << 60u << TeaList{two[0], two[1], user("Matcha", 60)};
        QTest::newRow("kept as typed") << two << " a=b; " << 60u << TeaList{two[0], two[1], user(" a=b; ", 60)};
        // An existing name, matched regardless of case, gets the new time in its old place, and
        // the stored spelling stays Sencha.
        QTest::newRow("same name, other case: new time, same place")
                << two << "SENCHA" << 90u << TeaList{two[0], user("Sencha", 90)};
        // Typing a shipped tea's shown name retimes that shipped entry instead of adding a user's
        // tea called green TEA.
        QTest::newRow("a shipped tea's name keeps it shipped")
                << two << "green TEA" << 150u << TeaList{shipped(0, 150), two[1]};
        // Bad input returns the list unchanged: a blank or empty name, or a time outside 1 to 3599
        // seconds, the same bounds the reader applies.
        QTest::newRow("blank name") << two << "  " << 60u << two;
        QTest::newRow("empty name") << two << "" << 60u << two;
        QTest::newRow("no time") << two << "Zero" << 0u << two;
        QTest::newRow("an hour") << two << "Hour" << 3600u << two;
        QTest::newRow("longest") << two << "Long" << 3599u << TeaList{two[0], two[1], user("Long", 3599)};
    }

    void withTea()
    {
        QFETCH(TeaList, teas);
        QFETCH(QString, name);
        QFETCH(uint, seconds);
        QFETCH(TeaList, result);
        QCOMPARE(WithTea(teas, name, seconds, PxDialogs::English), result);
    }
};

// The tests build no widgets, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestTeaList)
#include "tst_tea_list.moc"
