/*
 * Tests the choice of language and the string tables it indexes. PickLanguage sets LangIndex from
 * the environment, and MainStrings and DialogStrings hold one row per language read through that
 * index, so each choice is checked by the captions it yields. LangIndexFor maps a primary language
 * id and the current row to a row.
 */
#include "app/MainStrings.h"
#include "common/PxDialogs.h"
#include "platform/SystemLanguage.h"

#include <QtTest>

using namespace PxDialogs;
using F_Brev::MainStrings;

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void pickLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("startCaption");
        QTest::addColumn<QString>("alertMessage");
        QTest::addColumn<QString>("aboutCaption");
        // A regional variant selects its base language: pt_BR gives Portuguese and de_AT gives
        // German. Polish and Japanese have no row and fall back to English, as do C and an unset
        // LANG.
        QTest::newRow("Brazilian Portuguese") << QByteArray("pt_BR.UTF-8") << int(Portuguese) << "Start"
                                              << "Your tea is prepared"
                                              << "Sobre programa";
        QTest::newRow("English") << QByteArray("en_US.UTF-8") << int(English) << "Start"
                                 << "Your tea is prepared"
                                 << "About";
        QTest::newRow("Polish") << QByteArray("pl_PL.UTF-8") << int(English) << "Start"
                                << "Your tea is prepared"
                                << "About";
        QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8") << int(English) << "Start"
                                  << "Your tea is prepared"
                                  << "About";
        QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << int(Russian) << "Старт"
                                 << "Ваш чай готов"
                                 << "О программе";
        QTest::newRow("Czech") << QByteArray("cs_CZ.UTF-8") << int(Czech) << "Start"
                               << "Váš čaj je připraven"
                               << "O programu";
        QTest::newRow("Austrian German") << QByteArray("de_AT.UTF-8") << int(German) << "Start"
                                         << "Ihr Tee ist fertig"
                                         << "Über das Programm";
        // A value without an encoding suffix is still recognised.
        QTest::newRow("Italian") << QByteArray("it_IT") << int(Italian) << "Start"
                                 << "Il suo tè è pronto"
                                 << "Sul programma";
        QTest::newRow("C") << QByteArray("C") << int(English) << "Start"
                           << "Your tea is prepared"
                           << "About";
        QTest::newRow("unset") << QByteArray() << int(English) << "Start"
                               << "Your tea is prepared"
                               << "About";
    }

    void pickLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(int, index);
        QFETCH(QString, startCaption);
        QFETCH(QString, alertMessage);
        QFETCH(QString, aboutCaption);
        // LC_ALL and LC_MESSAGES are cleared so that the row's LANG alone decides. A null value in
        // the row unsets LANG altogether.
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        lang.isNull() ? qunsetenv("LANG") : qputenv("LANG", lang);
        // The check starts from English and calls PickLanguage twice, showing that the result
        // depends only on the environment and not on the previous LangIndex.
        LangIndex = English;
        PickLanguage();
        QCOMPARE(int(LangIndex), index);
        PickLanguage();
        QCOMPARE(int(LangIndex), index);
        // In these rows, entries 0 and 2 of MainStrings are the start caption and the ready
        // message, and entry 0 of DialogStrings is the about caption.
        QCOMPARE(QString::fromUtf16(MainStrings[LangIndex][0]), startCaption);
        QCOMPARE(QString::fromUtf16(MainStrings[LangIndex][2]), alertMessage);
        QCOMPARE(QString::fromUtf16(DialogStrings[LangIndex][0]), aboutCaption);
    }

    void otherLanguagesKeepTheCurrentRow()
    {
        // An id without a row keeps the current row, and so does English. French has a row of its
        // own and replaces Russian.
        QCOMPARE(int(LangIndexFor(0x15, Czech)), int(Czech));
        QCOMPARE(int(LangIndexFor(platform::primary_language::English, Russian)), int(Russian));
        QCOMPARE(int(LangIndexFor(platform::primary_language::French, Russian)), int(French));
    }

    // Every text is present, and the freeware line is really translated: no row but English shows it in English.
    void tablesAreComplete()
    {
        // For every language, no entry in either table is empty. Every language other than English
        // has a DialogStrings entry 2 that differs from the English one, while entry 3 is
        // identical in all languages.
        for (int language = 0; language < LanguageCount; ++language) {
            for (int entry = 0; entry < DialogStringCount; ++entry)
                QVERIFY(!QString::fromUtf16(DialogStrings[language][entry]).isEmpty());
            for (int entry = 0; entry < F_Brev::MainStringCount; ++entry)
                QVERIFY(!QString::fromUtf16(MainStrings[language][entry]).isEmpty());
            if (language != English)
                QVERIFY(QString::fromUtf16(DialogStrings[language][2])
                        != QString::fromUtf16(DialogStrings[English][2]));
            QCOMPARE(QString::fromUtf16(DialogStrings[language][3]), QString::fromUtf16(DialogStrings[English][3]));
        }
        // A spot check that the German stop caption is Stopp and not the English word.
        QCOMPARE(QString::fromUtf16(MainStrings[German][1]), QStringLiteral("Stopp"));
    }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
