/*
 * Uses QSettings itself as the reference for platform::IniValue and IniWithValue. Each row's text
 * is written to a fresh temporary folder, QSettings reads it or sets a key in it, and the platform
 * functions given the same bytes must return the same value or the same file bytes. Reads cover
 * saved values, numbers at and past their limits, and rows QSettings parses its own way: quotes,
 * lists, variants, comments, section and key case, escaped keys. Writes cover replacing, adding
 * and keeping keys and sections.
 */
#include "platform/IniText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// The path of a file holding the text, in the folder; empty when it cannot be written. A new folder each time, so
// that QSettings' cache of files by path never answers.
static QString fileHolding(const QTemporaryDir& folder, const QByteArray& text)
{
    // The file must be written in full, not just opened; a short write gives the empty path, which
    // both helpers turn into nullopt.
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? path : QString();
}

// What QSettings itself reads for `key` from a file holding the text: the answer IniValue must give.
static std::optional<QVariant> qsettingsValue(const QByteArray& text, const QString& key)
{
    const QTemporaryDir folder;
    const QString path = fileHolding(folder, text);
    if (path.isEmpty())
        return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    // For a key not present this is an invalid QVariant, which is still an answer, so IniValue
    // must return one, not nullopt.
    return settings.value(key);
}

// What QSettings itself writes when it sets `key` to `value` in a file holding the text.
static std::optional<QByteArray> qsettingsWithValue(const QByteArray& text, const QString& key, const QVariant& value)
{
    const QTemporaryDir folder;
    const QString path = fileHolding(folder, text);
    if (path.isEmpty())
        return std::nullopt;
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        // Only an access error counts as a failure; the bytes written are what IniWithValue must
        // match.
        if (settings.status() == QSettings::AccessError)
            return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

class TestIniText : public QObject {
    Q_OBJECT

private slots:
    // Texts a save writes are read without QSettings; the rows around them must still read as QSettings reads
    // them.
    void value_sameAsQSettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        const QString preset = QStringLiteral("Preset");
        QTest::newRow("empty") << QByteArray() << preset;
        QTest::newRow("as saved") << QByteArray("[General]\nPreset=180\n") << preset;
        // 4294967295 is the largest 32-bit unsigned value, and "twenty digits" is 2^64, one past
        // the largest 64-bit unsigned value.
        QTest::newRow("as saved, largest") << QByteArray("[General]\nPreset=4294967295\n") << preset;
        QTest::newRow("negative") << QByteArray("[General]\nPreset=-1\n") << preset;
        QTest::newRow("leading zeros") << QByteArray("[General]\nPreset=00180\n") << preset;
        QTest::newRow("twenty digits") << QByteArray("[General]\nPreset=18446744073709551616\n") << preset;
        QTest::newRow("minus alone") << QByteArray("[General]\nPreset=-\n") << preset;
        QTest::newRow("empty value") << QByteArray("[General]\nPreset=\n") << preset;
        QTest::newRow("plus sign") << QByteArray("[General]\nPreset=+5\n") << preset;
        QTest::newRow("quoted") << QByteArray("[General]\nPreset=\"5\"\n") << preset;
        QTest::newRow("spaces") << QByteArray("[General]\nPreset = 5 \n") << preset;
        QTest::newRow("carriage return") << QByteArray("[General]\r\nPreset=5\r\n") << preset;
        QTest::newRow("no final newline") << QByteArray("[General]\nPreset=5") << preset;
        QTest::newRow("lower-case section") << QByteArray("[general]\nPreset=5\n") << preset;
        QTest::newRow("other section") << QByteArray("[Other]\nPreset=5\n") << preset;
        QTest::newRow("no section") << QByteArray("Preset=5\n") << preset;
        QTest::newRow("longer key") << QByteArray("[General]\nPresets=5\n") << preset;
        QTest::newRow("key case") << QByteArray("[General]\npreset=5\n") << preset;
        QTest::newRow("second key") << QByteArray("[General]\nPreset=5\nOther=6\n") << preset;
        QTest::newRow("two lines of one key") << QByteArray("[General]\nPreset=5\nPreset=6\n") << preset;
        QTest::newRow("list") << QByteArray("[General]\nPreset=1, 2\n") << preset;
        // A value in QSettings' own variant encoding, which must come back as QSettings decodes
        // it.
        QTest::newRow("variant") << QByteArray("[General]\nPreset=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\n)\n") << preset;
        QTest::newRow("comment") << QByteArray("[General]\n;Preset=5\n") << preset;
        // The explicit length keeps the leading zero byte, which a text constructor would stop at,
        // and drops the final newline.
        QTest::newRow("binary") << QByteArray("\x00\xff[General]\nPreset=5\n", 20) << preset;
        // A key with a slash names a group, so a Preset under [General] must not answer it.
        QTest::newRow("key with a group") << QByteArray("[General]\nPreset=5\n") << QStringLiteral("a/Preset");
        // QSettings writes a space in a key as %20, so this row's text must answer the plain key
        // "a b".
        QTest::newRow("key with a space") << QByteArray("[General]\na%20b=5\n") << QStringLiteral("a b");
        QTest::newRow("empty key") << QByteArray("[General]\n=5\n") << QString();
    }

    void value_sameAsQSettings()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        const std::optional<QVariant> expected = qsettingsValue(text, key);
        const std::optional<QVariant> read = platform::IniValue(text, key);
        QCOMPARE(read.has_value(), expected.has_value());
        if (expected) {
            // Types are compared first, so a value of another type that compares equal does not
            // pass.
            QCOMPARE(read->typeId(), expected->typeId());
            QCOMPARE(*read, *expected);
        }
    }

    // A save of an integer into an empty text or one as saved is written without QSettings; every row must give
    // the bytes QSettings writes.
    void withValue_sameAsQSettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        const QString preset = QStringLiteral("Preset");
        const QByteArray saved("[General]\nPreset=150\n");
        QTest::newRow("empty") << QByteArray() << preset << QVariant(QStringLiteral("180"));
        QTest::newRow("as saved") << saved << preset << QVariant(QStringLiteral("195"));
        // Besides the saved integer forms, rows add text values, a number given as an int, keys in
        // other sections or groups, and CRLF text. In each, IniWithValue must produce QSettings'
        // bytes exactly.
        QTest::newRow("largest") << saved << preset << QVariant(QStringLiteral("4294967295"));
        QTest::newRow("negative") << saved << preset << QVariant(QStringLiteral("-15"));
        QTest::newRow("same value") << saved << preset << QVariant(QStringLiteral("150"));
        QTest::newRow("text value") << saved << preset << QVariant(QStringLiteral("three minutes"));
        QTest::newRow("value with a space") << QByteArray() << preset << QVariant(QStringLiteral("1 2"));
        QTest::newRow("number value") << saved << preset << QVariant(180);
        QTest::newRow("old text value") << QByteArray("[General]\nPreset=abc\n") << preset
                                        << QVariant(QStringLiteral("180"));
        QTest::newRow("second key") << QByteArray("[General]\nPreset=150\nOther=1\n") << preset
                                    << QVariant(QStringLiteral("180"));
        QTest::newRow("other key only") << QByteArray("[General]\nOther=1\n") << preset
                                        << QVariant(QStringLiteral("180"));
        QTest::newRow("other section") << QByteArray("[Other]\nPreset=150\n") << preset
                                       << QVariant(QStringLiteral("180"));
        QTest::newRow("carriage return") << QByteArray("[General]\r\nPreset=150\r\n") << preset
                                         << QVariant(QStringLiteral("180"));
        QTest::newRow("key with a group") << saved << QStringLiteral("a/Preset") << QVariant(QStringLiteral("180"));
        QTest::newRow("key with a space") << saved << QStringLiteral("a b") << QVariant(QStringLiteral("180"));
    }

    void withValue_sameAsQSettings()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const std::optional<QByteArray> expected = qsettingsWithValue(text, key, value);
        // Without a reference the row proves nothing, so a failing QSettings write fails the test.
        QVERIFY(expected);
        QCOMPARE(platform::IniWithValue(text, key, value), expected);
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_ini_text.moc"
