/*
 * Tests the countdown formatting. TwoDigits pads a number to at least two digits and never cuts
 * it. TimeText splits seconds into minutes and seconds and joins them with the given separator,
 * with minutes neither capped at 59 nor turned into hours.
 */
#include "app/TimeText.h"

#include <QtTest>

using F_Brev::TimeText;
using F_Brev::TwoDigits;

class TestTimeText : public QObject
{
    Q_OBJECT

private slots:
    void twoDigits_data()
    {
        QTest::addColumn<uint>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "00";
        QTest::newRow("one digit") << 9u << "09";
        QTest::newRow("ten") << 10u << "10";
        QTest::newRow("three digits") << 100u << "100";
        // The full 32-bit range is written out in full, with no truncation.
        QTest::newRow("largest") << 4294967295u << "4294967295";
    }

    void twoDigits()
    {
        QFETCH(uint, n);
        QFETCH(QString, text);
        QCOMPARE(TwoDigits(n), text);
    }

    void timeText_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0u << QChar(u':') << "00:00";
        QTest::newRow("59") << 59u << QChar(u':') << "00:59";
        QTest::newRow("60") << 60u << QChar(u':') << "01:00";
        QTest::newRow("180") << 180u << QChar(u':') << "03:00";
        QTest::newRow("3599") << 3599u << QChar(u':') << "59:59";
        QTest::newRow("minutes past 99") << 6000u << QChar(u':') << "100:00";
        // 4294967295 seconds is 71582788 minutes (× 60 = 4294967280) plus 15 seconds, so even the
        // largest input formats without overflowing.
        QTest::newRow("largest") << 4294967295u << QChar(u':') << "71582788:15";
        // The separator is passed in by the caller, as needed for locales that write a dot.
        QTest::newRow("dot 180") << 180u << QChar(u'.') << "03.00";
        QTest::newRow("dot 3599") << 3599u << QChar(u'.') << "59.59";
    }

    void timeText()
    {
        QFETCH(uint, seconds);
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        QCOMPARE(TimeText(seconds, separator), text);
    }
};

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_time_text.moc"
