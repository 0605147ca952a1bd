/*
 * Tests InitializeUnit, which reads the locale from the environment, picks the dialog language,
 * sets the page name and captures the locale's time separator. The cleanup slot unsets LC_ALL
 * after each test, so no test inherits the locale of an earlier one.
 */
#include "app/LocaleFormat.h"
#include "app/UnitInitialization.h"
#include "common/PxDialogs.h"
#include "platform/LocaleTimeSeparator.h"

#include <QtTest>

class TestUnitInitialization : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("LC_ALL"); }

    void picksLanguageAndNamesThePage()
    {
        qputenv("LC_ALL", "de_DE.UTF-8");
        // LangIndex is set to English first, so a German result can only come from InitializeUnit.
        PxDialogs::LangIndex = PxDialogs::English;
        F_Brev::InitializeUnit();
        QCOMPARE(PxDialogs::LangIndex, std::uint8_t(PxDialogs::German));
        QCOMPARE(PxDialogs::PageName, QStringLiteral("brevolo"));
    }

    void capturesTheTimeSeparatorOfTheLocale()
    {
        qputenv("LC_ALL", "fi_FI.UTF-8");
        // The check is skipped rather than failed on systems that do not have this locale
        // installed.
        if (platform::TimeSeparatorOfLocale("fi_FI.UTF-8") != u'.')
            QSKIP("the fi_FI.UTF-8 locale is not installed");
        F_Brev::InitializeUnit();
        QCOMPARE(F_Brev::LocaleFormat.TimeSeparator, QChar(u'.'));
        // A second call replaces the captured separator, and the C locale gives a colon.
        qputenv("LC_ALL", "C");
        F_Brev::InitializeUnit();
        QCOMPARE(F_Brev::LocaleFormat.TimeSeparator, QChar(u':'));
    }
};

QTEST_GUILESS_MAIN(TestUnitInitialization)
#include "tst_unit_initialization.moc"
