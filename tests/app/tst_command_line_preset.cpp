/*
 * Tests how the command-line preset is read: SignedDecimal parses one signed whole number,
 * PresetFromArgument splits minutes and seconds at a given separator and turns them into a total
 * of seconds, and CmdLinePresetFrom picks which argument to parse. Every slot is data-driven, one
 * row per case. An expected preset of 0 means the argument is rejected. Accepted totals in these
 * rows run from 1 to 3599 seconds.
 */
#include "app/CommandLinePreset.h"

#include <QtTest>

using F_Brev::CmdLinePresetFrom;
using F_Brev::SignedDecimal;

class TestCommandLinePreset : public QObject
{
    Q_OBJECT

private slots:
    // Valid rows use ASCII digits only, with any number of leading spaces and at most one sign
    // right before the digits. Trailing blanks, tabs, hex prefixes and digits from other scripts
    // all fail.
    void signedDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "120" << true << 120;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("minus") << "-30" << true << -30;
        QTest::newRow("leading blanks") << "  45" << true << 45;
        QTest::newRow("blanks before sign") << " -1" << true << -1;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int before it
        // is negated.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        // The range is that of a 32-bit int: one past either end fails rather than wrapping.
        QTest::newRow("one above largest") << "2147483648" << false << 0;
        QTest::newRow("one below smallest") << "-2147483649" << false << 0;
        QTest::newRow("very long") << QString(400, u'9') << false << 0;
        // Leading zeros do not count toward overflow: 400 zeros and then 1 still parse to 1, while
        // 400 nines fail.
        QTest::newRow("long zeros") << QString(400, u'0') + u'1' << true << 1;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "   " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("two signs") << "+-5" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        QTest::newRow("trailing blank") << "5 " << false << 0;
        QTest::newRow("tab") << "\t5" << false << 0;
        QTest::newRow("letters") << "xx" << false << 0;
        QTest::newRow("hex dollar") << "$1F" << false << 0;
        QTest::newRow("hex 0x") << "0x1F" << false << 0;
        QTest::newRow("arabic-indic digits") << QString::fromUtf16(u"\u0663\u0660") << false << 0;
        QTest::newRow("full-width digits") << QString::fromUtf16(u"\uFF13") << false << 0;
        QTest::newRow("superscript two") << QString::fromUtf16(u"\u00B2") << false << 0;
    }

    void signedDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = SignedDecimal(text);
        QCOMPARE(parsed.has_value(), valid);
        // Invalid rows carry 0 in the value column, but it is never compared.
        if (valid)
            QCOMPARE(*parsed, value);
    }

    // The preset is minutes × 60 + seconds, and a part that does not parse counts as 0. The
    // argument is rejected (0) when it has no separator or when the total falls outside 1 to 3599.
    void presetFromArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("preset");
        const QChar colon(u':');
        const QChar dot(u'.');
        QTest::newRow("3:00") << "3:00" << colon << 180;
        QTest::newRow("0:45") << "0:45" << colon << 45;
        QTest::newRow(":30") << ":30" << colon << 30;
        QTest::newRow("3:") << "3:" << colon << 180;
        // Seconds are not limited to 59: 60 + 120 = 180.
        QTest::newRow("1:120") << "1:120" << colon << 180;
        QTest::newRow("59:59") << "59:59" << colon << 3599;
        QTest::newRow("60:00 rejected") << "60:00" << colon << 0;
        QTest::newRow("90:00 rejected") << "90:00" << colon << 0;
        QTest::newRow("0:00 rejected") << "0:00" << colon << 0;
        // -60 + 30 = -30, which is below 1, so it is rejected; "1:-30" gives 60 - 30 = 30 and is
        // accepted.
        QTest::newRow("-1:30 rejected") << "-1:30" << colon << 0;
        QTest::newRow("1:-30") << "1:-30" << colon << 30;
        // The seconds "xx" do not parse and count as 0; in the same way ":30" gives 0 + 30.
        QTest::newRow("3:xx") << "3:xx" << colon << 180;
        // A plain number without the separator is rejected, even though it would parse.
        QTest::newRow("no separator") << "180" << colon << 0;
        // Only the minute counts here, giving 60.
        QTest::newRow("1:2:3") << "1:2:3" << colon << 60;
        QTest::newRow("0:3599 seconds only") << "0:3599" << colon << 3599;
        QTest::newRow("0:3600 rejected") << "0:3600" << colon << 0;
        QTest::newRow("blanks in parts") << " 2: 05" << colon << 125;
        QTest::newRow("signs") << "+2:+5" << colon << 125;

        QTest::newRow("empty") << "" << colon << 0;
        QTest::newRow("blanks") << "   " << colon << 0;
        QTest::newRow("separator only") << ":" << colon << 0;
        QTest::newRow("several separators") << ":::" << colon << 0;
        QTest::newRow("letters") << "ab:cd" << colon << 0;
        QTest::newRow("hexadecimal") << "0x3:0x10" << colon << 0;
        QTest::newRow("arabic-indic digits") << QString::fromUtf16(u"\u0663:\u0660\u0660") << colon << 0;
        QTest::newRow("arabic-indic seconds") << QString::fromUtf16(u"3:\u0663\u0660") << colon << 180;

        QTest::newRow("dot 3.00") << "3.00" << dot << 180;
        QTest::newRow("dot ignores 3:00") << "3:00" << dot << 0;
        QTest::newRow("colon ignores 3.00") << "3.00" << colon << 0;
        // Only the separator passed in counts, so the full-width colon does not split the
        // argument.
        QTest::newRow("other locale separator") << QString::fromUtf16(u"3\uFF1A00") << colon << 0;

        // minutes × 60 does not fit 32 bits: the total must be rejected, neither undefined nor wrapped into range
        QTest::newRow("99999999:00") << "99999999:00" << colon << 0;
        // 35791395 × 60 = 2147483700, just above the int maximum.
        QTest::newRow("35791395:0") << "35791395:0" << colon << 0;
        // 71582789 × 60 = 4294967340. Taken mod 2^32 this would be 44, a valid preset, so wrapping
        // would accept it.
        QTest::newRow("71582789:0 would wrap to 44") << "71582789:0" << colon << 0;
        QTest::newRow("largest minutes") << "2147483647:59" << colon << 0;
        QTest::newRow("smallest minutes") << "-2147483648:0" << colon << 0;
        // -35791394 × 60 = -2147483640; adding 2147483647 gives 7, which lies in range.
        QTest::newRow("exact total of big parts") << "-35791394:2147483647" << colon << 7;
        // -2147483640 + 2147483600 = -40, which is below range.
        QTest::newRow("big parts below range") << "-35791394:2147483600" << colon << 0;
        // 99999999999 does not fit an int, so the minutes count as 0 and only the 30 seconds
        // remain.
        QTest::newRow("huge minutes count as 0") << "99999999999:30" << colon << 30;
        QTest::newRow("huge seconds count as 0") << "2:99999999999" << colon << 120;
    }

    void presetFromArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QChar, separator);
        QFETCH(int, preset);
        QCOMPARE(F_Brev::PresetFromArgument(argument, separator), preset);
    }

    // The first element (the program) is skipped, and so is any argument beginning with '/' or
    // '-'. Only the first remaining argument is parsed: if it gives 0, the result is 0 even when a
    // later argument is valid.
    void cmdLinePreset_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("preset");
        const QString program = QStringLiteral("/usr/bin/brevolo");
        QTest::newRow("one argument") << QStringList{program, "2:30"} << 150;
        QTest::newRow("switch skipped") << QStringList{program, "/START", "2:30"} << 150;
        QTest::newRow("dash switch skipped") << QStringList{program, "-start", "2:30"} << 150;
        // "-1:30" begins with '-', so it is skipped as a switch rather than parsed as a negative
        // preset.
        QTest::newRow("a negative preset is a switch") << QStringList{program, "-1:30", "2:30"} << 150;
        QTest::newRow("only the first non-switch") << QStringList{program, "abc", "2:30"} << 0;
        // An empty argument is not a switch, so it is the one parsed, and it gives 0.
        QTest::newRow("empty first argument") << QStringList{program, "", "2:30"} << 0;
        QTest::newRow("switches only") << QStringList{program, "/START", "-x"} << 0;
        QTest::newRow("no arguments") << QStringList{program} << 0;
        // With no program element to skip, an empty list still gives 0.
        QTest::newRow("empty list") << QStringList{} << 0;
    }

    void cmdLinePreset()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, preset);
        QCOMPARE(CmdLinePresetFrom(arguments, u':'), preset);
    }
};

QTEST_GUILESS_MAIN(TestCommandLinePreset)
#include "tst_command_line_preset.moc"
