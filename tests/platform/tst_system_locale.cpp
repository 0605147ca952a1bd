/*
 * Tests how the platform layer reads the user's locale and the system clock: which environment
 * variable names the message locale, which language a locale name maps to, which character
 * separates hours from minutes in a time format or an installed locale, and how clock readings
 * become a 32-bit millisecond tick count. Most checks are data-driven, so each row runs the same
 * comparison on its own input. The last test runs a probe program in a Linux time namespace whose
 * boot-time clock is shifted ahead, and checks that the tick count seen inside has moved on by the
 * shift.
 */
#include "platform/LocaleTimeSeparator.h"
#include "platform/SystemLanguage.h"
#include "platform/TickCount.h"

#include <QtTest>

#include <ctime>
#include <map>

namespace pl = platform::primary_language;

class TestSystemLocale : public QObject
{
    Q_OBJECT

private slots:
    void messageLocale_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // The rows step down the order LC_ALL, then LC_MESSAGES, then LANG, and an empty value
        // counts as unset, so with all three empty the result is empty.
        QTest::newRow("LC_ALL wins") << "de_DE.UTF-8"
                                     << "fr_FR"
                                     << "ru_RU"
                                     << "de_DE.UTF-8";
        QTest::newRow("LC_MESSAGES next") << ""
                                          << "fr_FR"
                                          << "ru_RU"
                                          << "fr_FR";
        QTest::newRow("LANG last") << ""
                                   << ""
                                   << "ru_RU"
                                   << "ru_RU";
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "";
    }

    void messageLocale()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        const std::map<std::string, std::string> environment{{"LC_ALL", lcAll.toStdString()},
                                                             {"LC_MESSAGES", lcMessages.toStdString()},
                                                             {"LANG", lang.toStdString()}};
        // The map holds only the three variables and std::map::at throws for any other key, so a
        // read of some other name ends this row with an exception.
        const auto reader = [&](const char *name) { return environment.at(name); };
        QCOMPARE(QString::fromStdString(platform::MessageLocaleName(reader)), expected);
    }

    void primaryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("expected");
        QTest::newRow("unset") << "" << int(pl::English);
        QTest::newRow("C") << "C" << int(pl::English);
        QTest::newRow("C.UTF-8") << "C.UTF-8" << int(pl::English);
        QTest::newRow("POSIX") << "POSIX" << int(pl::English);
        // Anything that is not a known language code falls back to English, so a malformed name is
        // not an error.
        QTest::newRow("malformed") << "xx_YY.garbage@foo" << int(pl::English);
        // The upper-case row expects English, not German, so the language code is matched
        // case-sensitively.
        QTest::newRow("upper case") << "DE_de" << int(pl::English);
        QTest::newRow("en_GB") << "en_GB.UTF-8" << int(pl::English);
        QTest::newRow("cs") << "cs_CZ.UTF-8" << int(pl::Czech);
        // The @euro modifier and the codeset suffixes in the rows below are ignored; only the
        // leading language code counts.
        QTest::newRow("de_AT euro") << "de_AT@euro" << int(pl::German);
        QTest::newRow("es_MX") << "es_MX" << int(pl::Spanish);
        QTest::newRow("pt_BR") << "pt_BR.UTF-8" << int(pl::Portuguese);
        QTest::newRow("fr_CA") << "fr_CA.ISO-8859-1" << int(pl::French);
        QTest::newRow("it") << "it" << int(pl::Italian);
        QTest::newRow("ru_UA") << "ru_UA.KOI8-U" << int(pl::Russian);
        QTest::newRow("pl") << "pl_PL.UTF-8" << 0x15;
        QTest::newRow("ja") << "ja_JP.eucJP" << 0x11;
    }

    void primaryLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(int, expected);
        QCOMPARE(int(platform::PrimaryLanguageOfLocale(locale.toStdString())), expected);
    }

    void separatorFromFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QChar>("expected");
        // Each row expects the first punctuation found between an hour and a minute field, or ':'
        // wherever the format offers none, as in the letters-only, blank, empty, lone percent and
        // hour-last rows.
        QTest::newRow("colon") << "%H:%M:%S" << QChar(u':');
        QTest::newRow("dot") << "%H.%M.%S" << QChar(u'.');
        QTest::newRow("composite T") << "%T" << QChar(u':');
        QTest::newRow("12-hour r") << "%r" << QChar(u':');
        // The O modifier and the - padding flag are part of the conversion and must be skipped, or
        // they would be taken for the separator.
        QTest::newRow("modifier") << "%OH.%OM" << QChar(u'.');
        QTest::newRow("padding flag") << "%-I:%M %p" << QChar(u':');
        QTest::newRow("letters only") << QString::fromUtf8("%H時%M分%S秒") << QChar(u':');
        QTest::newRow("no separator") << "%H%M" << QChar(u':');
        QTest::newRow("blank") << "%H %M" << QChar(u':');
        QTest::newRow("empty") << "" << QChar(u':');
        QTest::newRow("lone percent") << "%" << QChar(u':');
        QTest::newRow("hour last") << "%p %I" << QChar(u':');
    }

    void separatorFromFormat()
    {
        QFETCH(QString, format);
        QFETCH(QChar, expected);
        QCOMPARE(platform::TimeSeparatorFromTimeFormat(format), expected);
    }

    void separatorOfLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QChar>("expected");
        QTest::newRow("fi_FI") << QByteArray("fi_FI.UTF-8") << QChar(u'.');
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << QChar(u':');
        // An unknown locale gets the same ':' as C, so a missing locale never stops the time being
        // shown.
        QTest::newRow("C") << QByteArray("C") << QChar(u':');
        QTest::newRow("missing locale") << QByteArray("xx_YY.garbage@foo") << QChar(u':');
    }

    void separatorOfLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QChar, expected);
        QCOMPARE(platform::TimeSeparatorOfLocale(locale.constData()), expected);
    }

    void userSeparator_followsEnvironment()
    {
        // LC_ALL outranks the other variables, so setting it alone picks the locale. It is unset
        // at the end so that later tests see the environment they started with.
        qputenv("LC_ALL", "fi_FI.UTF-8");
        QCOMPARE(platform::UserTimeSeparator(), QChar(u'.'));
        qputenv("LC_ALL", "C");
        QCOMPARE(platform::UserTimeSeparator(), QChar(u':'));
        qunsetenv("LC_ALL");
    }

    void tickCount_wrapsAt32Bits()
    {
        // Milliseconds are whole: 999999 ns is under 1 ms and gives 0. 4294967 s plus 295000000 ns
        // is 4294967295 ms, the largest 32-bit value, and one millisecond more wraps to 0.
        QCOMPARE(platform::TickCountFromClock(0, 999999), 0u);
        QCOMPARE(platform::TickCountFromClock(4294967, 295000000), 4294967295u);
        QCOMPARE(platform::TickCountFromClock(4294967, 296000000), 0u);
        const std::uint32_t first = platform::SystemTickCount();
        platform::PauseMilliseconds(20);
        // The subtraction is done in 32 bits so that it stays right even if the count wraps during
        // the pause.
        QVERIFY(std::uint32_t(platform::SystemTickCount() - first) >= 20u);
    }

    // The tick count goes on while the machine sleeps. A time namespace whose boot-time clock is set ahead of ours
    // and whose monotonic clock is not stands for a machine that has slept that long: the tick count read inside
    // it must have moved on by that much.
    void tickCount_followsTheBootTimeClock()
    {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("unshare (util-linux) is not installed");
        constexpr std::int64_t sleptSeconds = 1000000;
        const QStringList inNamespace{QStringLiteral("--time"), QStringLiteral("--boottime"),
                                      QString::number(sleptSeconds)};
        QProcess trial;
        // A trial run of true shows whether a time namespace can be made at all; failing that, the
        // test is skipped rather than failed.
        trial.start(unshare, inNamespace + QStringList{QStringLiteral("true")});
        QVERIFY(trial.waitForFinished(30000));
        if (trial.exitStatus() != QProcess::NormalExit || trial.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("no time namespace can be made here (it needs root and a kernel with "
                                            "time namespaces): %1")
                                     .arg(QString::fromLocal8Bit(trial.readAllStandardError()).trimmed())));

        // The readings before and after bracket the probe, so its value must fall within that
        // window once the shift is added.
        const std::uint32_t before = BootTimeTicks();
        QProcess probe;
        probe.start(unshare, inNamespace + QStringList{QStringLiteral(BREVOLO_TICK_COUNT_PROBE)});
        QVERIFY(probe.waitForFinished(30000));
        const std::uint32_t after = BootTimeTicks();
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        bool read = false;
        const std::uint32_t inside = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toUInt(&read);
        QVERIFY(read);
        // Between our boot-time readings before and after the probe, moved on by the time slept (modulo 2^32).
        const std::uint32_t earliest = before + std::uint32_t(sleptSeconds * 1000);
        // Unsigned subtraction measures the distance past earliest modulo 2^32, so a value below
        // earliest wraps to a huge number and fails, even if the count wrapped in between.
        QVERIFY2(std::uint32_t(inside - earliest) <= std::uint32_t(after - before),
                 qPrintable(QStringLiteral("tick count %1 inside, expected %2 to %3")
                                    .arg(inside)
                                    .arg(earliest)
                                    .arg(earliest + std::uint32_t(after - before))));
    }

private:
    static std::uint32_t BootTimeTicks()
    {
        // Reads the boot-time clock outside the namespace and converts it as the platform code
        // does, giving the reference the probe's value is compared with.
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return platform::TickCountFromClock(now.tv_sec, now.tv_nsec);
    }
};

QTEST_GUILESS_MAIN(TestSystemLocale)
#include "tst_system_locale.moc"
