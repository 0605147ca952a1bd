#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;

using Dword = std::optional<std::uint32_t>;

// How a value QSettings read counts as a DWORD: text holding a decimal integer within −2^31 … 2^32 − 1, a negative
// one taken as its unsigned 32-bit value.
static Dword dwordOf(const QVariant &value)
{
    bool ok = false;
    const qlonglong number = value.toString().toLongLong(&ok, 10);
    if (value.typeId() != QMetaType::QString || !ok || number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return std::uint32_t(number);
}

// A value of a kind a Qt program may store: integers of every width and sign, texts of digits with signs, blanks and
// zeros, texts of the characters QSettings quotes or escapes, lists, byte arrays, booleans, reals, rectangles.
static QVariant randomValue(QRandomGenerator &random)
{
    const auto number = [&random] {
        const qint64 within = random.bounded(qint64(-3000000000), qint64(5000000000));
        QString digits = QString::number(within);
        if (random.bounded(4) == 0)
            digits.insert(within < 0 ? 1 : 0, QStringLiteral("00"));
        if (within >= 0 && random.bounded(4) == 0)
            digits.prepend(u'+');
        return digits;
    };
    const QString characters = QStringLiteral(" 0123456789-+;,=\"\\@aZé\u00a0");
    QString text;
    for (int i = random.bounded(6); i > 0; --i)
        text += characters[random.bounded(int(characters.size()))];
    switch (random.bounded(10)) {
    case 0:
        return int(random.generate());
    case 1:
        return random.generate();
    case 2:
        return qint64(random.generate64());
    case 3:
        return number();
    case 4:
        return QStringLiteral("  ") + number() + QStringLiteral(" ");
    case 5:
        return text;
    case 6:
        return random.bounded(2) ? QStringList{number()} : QStringList{number(), text};
    case 7:
        return number().toLatin1();
    case 8:
        return random.bounded(2) ? QVariant(random.bounded(2) == 1) : QVariant(double(random.bounded(400)) / 2);
    default:
        return QRect(1, 2, 3, 4);
    }
}

class TestSettingsStore : public QObject
{
    Q_OBJECT

    // A new folder for every test row: QSettings caches a file by its path and notices a change only by its
    // size and its modification time in milliseconds, so a file rewritten in the same millisecond with the same
    // size would otherwise be read from that cache.
    std::optional<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("Vantreo/Brev.conf")); }

    void writeFile(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path()).path());
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray fileContent() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every key and value QSettings reads from a file holding `text`, or nothing when it reports the text as
    // malformed. Each call reads a new file: QSettings caches files by their path.
    int m_oracleFiles = 0;
    std::optional<QVariantMap> qsettingsRead(const QByteArray &text)
    {
        const QString oracle = m_dir->filePath(QStringLiteral("oracle-%1.ini").arg(++m_oracleFiles));
        QFile file(oracle);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return std::nullopt;
        file.close();
        const QSettings settings(oracle, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
        QVariantMap values;
        for (const QString &key : settings.allKeys())
            values.insert(key, settings.value(key));
        return values;
    }

    // The text QSettings itself writes when it sets "Preset" to `value` in a file holding `text`.
    QByteArray qsettingsWithPreset(const QByteArray &text, std::uint32_t value)
    {
        const QString oracle = m_dir->filePath(QStringLiteral("oracle-%1.ini").arg(++m_oracleFiles));
        QFile file(oracle);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        file.close();
        {
            QSettings settings(oracle, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Preset"), value);
        }
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void currentUserFile_followsXdgConfigHome()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCOMPARE(SettingsStore::currentUserFilePath(), config.filePath(QStringLiteral("Vantreo/Brev.conf")));
        // The same file Qt programs use for the organisation and application.
        QCOMPARE(SettingsStore::currentUserFilePath(),
                 QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantreo"),
                           QStringLiteral("Brev"))
                         .fileName());
        // Finding the file does not open it: with a FIFO there, making a QSettings would wait for a writer.
        QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("Vantreo"))));
        QCOMPARE(::mkfifo(QFile::encodeName(config.filePath(QStringLiteral("Vantreo/Brev.conf"))).constData(), 0600),
                 0);
        QCOMPARE(SettingsStore::forCurrentUser().readDword(QStringLiteral("Preset")), std::nullopt);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void roundTrip_createsFolderAndFile()
    {
        const SettingsStore store(path());
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::nullopt);
        QVERIFY(store.writeDword(QStringLiteral("Preset"), 195));
        QCOMPARE(SettingsStore(path()).readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(195));
        QVERIFY(store.writeDword(QStringLiteral("Preset"), 4294967295u));
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(4294967295u));
    }

    void storedText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("isDword");
        QTest::addColumn<uint>("value");
        QTest::newRow("integer") << QByteArray("[General]\nPreset=150\n") << true << 150u;
        QTest::newRow("zero") << QByteArray("[General]\nPreset=0\n") << true << 0u;
        QTest::newRow("negative reads unsigned") << QByteArray("[General]\nPreset=-1\n") << true << 4294967295u;
        QTest::newRow("most negative") << QByteArray("[General]\nPreset=-2147483648\n") << true << 2147483648u;
        QTest::newRow("too large") << QByteArray("[General]\nPreset=4294967296\n") << false << 0u;
        QTest::newRow("too negative") << QByteArray("[General]\nPreset=-2147483649\n") << false << 0u;
        QTest::newRow("string") << QByteArray("[General]\nPreset=three minutes\n") << false << 0u;
        QTest::newRow("list") << QByteArray("[General]\nPreset=1, 2\n") << false << 0u;
        QTest::newRow("variant") << QByteArray("[General]\nPreset=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\n)\n") << false
                                 << 0u;
        QTest::newRow("missing value") << QByteArray("[General]\nOther=5\n") << false << 0u;
        QTest::newRow("empty file") << QByteArray() << false << 0u;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[\n=\x01Preset=\x02", 16) << false << 0u;
    }

    void storedText()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, isDword);
        QFETCH(uint, value);
        writeFile(content);
        const auto read = SettingsStore(path()).readDword(QStringLiteral("Preset"));
        QCOMPARE(read.has_value(), isDword);
        if (isDword)
            QCOMPARE(*read, value);
    }

    void write_replacesAnyTypeAndRepairsCorruptFile_data() { storedText_data(); }

    void write_replacesAnyTypeAndRepairsCorruptFile()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        const SettingsStore store(path());
        QVERIFY(store.writeDword(QStringLiteral("Preset"), 300));
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(300));
    }

    void write_keepsOtherValues()
    {
        writeFile("[General]\nOther=keep me\nPreset=15\n");
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 45));
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("keep me"));
    }

    // Texts QSettings writes, and the usual hand-made variations of them, read as QSettings reads them.
    void read_sameAsQSettings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("as saved") << QByteArray("[General]\nPreset=180\n");
        QTest::newRow("as saved, largest") << QByteArray("[General]\nPreset=4294967295\n");
        QTest::newRow("negative") << QByteArray("[General]\nPreset=-1\n");
        QTest::newRow("leading zeros") << QByteArray("[General]\nPreset=00180\n");
        QTest::newRow("twenty digits") << QByteArray("[General]\nPreset=18446744073709551616\n");
        QTest::newRow("minus alone") << QByteArray("[General]\nPreset=-\n");
        QTest::newRow("empty value") << QByteArray("[General]\nPreset=\n");
        QTest::newRow("plus sign") << QByteArray("[General]\nPreset=+5\n");
        QTest::newRow("quoted") << QByteArray("[General]\nPreset=\"5\"\n");
        QTest::newRow("quoted with blanks") << QByteArray("[General]\nPreset=\" 5 \"\n");
        QTest::newRow("spaces") << QByteArray("[General]\nPreset = 5 \n");
        QTest::newRow("carriage return") << QByteArray("[General]\r\nPreset=5\r\n");
        QTest::newRow("no final newline") << QByteArray("[General]\nPreset=5");
        QTest::newRow("lower-case section") << QByteArray("[general]\nPreset=5\n");
        QTest::newRow("section of that name") << QByteArray("[%General]\nPreset=5\n");
        QTest::newRow("other section") << QByteArray("[Other]\nPreset=5\n");
        QTest::newRow("General again") << QByteArray("[Other]\nPreset=5\n[General]\nPreset=6\n");
        QTest::newRow("no section") << QByteArray("Preset=5\n");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfPreset=5\n");
        QTest::newRow("longer key") << QByteArray("[General]\nPresets=5\n");
        QTest::newRow("key case") << QByteArray("[General]\npreset=5\n");
        QTest::newRow("second key") << QByteArray("[General]\nPreset=5\nOther=6\n");
        QTest::newRow("two lines of one key") << QByteArray("[General]\nPreset=5\nPreset=6\n");
        QTest::newRow("list") << QByteArray("[General]\nPreset=1, 2\n");
        QTest::newRow("variant") << QByteArray("[General]\nPreset=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\n)\n");
        QTest::newRow("byte array") << QByteArray("[General]\nPreset=@ByteArray(5)\n");
        QTest::newRow("comment") << QByteArray("[General]\n;Preset=5\n");
        QTest::newRow("binary") << QByteArray("\x00\xff[General]\nPreset=5\n", 20);
        // A ';' after the value begins a comment; old Mac files end their lines with a carriage return alone; a
        // backslash at the end of a line continues it, so the next line is no key of its own.
        QTest::newRow("comment after the value") << QByteArray("[General]\nPreset=300;note\n");
        QTest::newRow("carriage returns alone") << QByteArray("[General]\rPreset=300\r");
        QTest::newRow("line continued before") << QByteArray("[General]\nOther=a\\\nPreset=300\n");
    }

    void read_sameAsQSettings()
    {
        QFETCH(QByteArray, text);
        const std::optional<QVariantMap> expected = qsettingsRead(text);
        QVERIFY(expected);
        writeFile(text);
        QCOMPARE(SettingsStore(path()).readDword(QStringLiteral("Preset")),
                 dwordOf(expected->value(QStringLiteral("Preset"))));
    }

    // Texts a person may put together by hand from what QSettings reads specially (sections, comments, quotes,
    // escapes, line ends of every kind, continued lines, lists, escaped keys, its own "@" forms) read as QSettings
    // reads them, whether or not it finds the whole text well formed.
    void read_handMadeTextsSameAsQSettings()
    {
        const QList<QByteArray> pieces{
                "[General]",    "[general]", "[Other]",  "[",     "]",     "\nPreset=", "\nPreset=", "Preset=300",
                "\nPreset=300", "Preset",    "Pre%73et", "Other", "=",     "300",       "-5",        " ",
                "\t",           "\n",        "\r",       "\r\n",  ";",     "\\",        "\"",        ",",
                "@String(",     ")",         "@@",       "x",     "\\x33", "\\063",     "\\t",       "\v"};
        QRandomGenerator random(20261218);
        int presetsRead = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray text;
            for (int i = random.bounded(1, 16); i > 0; --i)
                text += pieces[random.bounded(int(pieces.size()))];
            const QString oracle = m_dir->filePath(QStringLiteral("oracle-%1.ini").arg(++m_oracleFiles));
            QFile file(oracle);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
            file.close();
            const Dword expected = dwordOf(QSettings(oracle, QSettings::IniFormat).value(QStringLiteral("Preset")));
            writeFile(text);
            const QByteArray shown = text.toPercentEncoding(" =;[]\"@,()");
            QVERIFY2(SettingsStore(path()).readDword(QStringLiteral("Preset")) == expected, shown.constData());
            presetsRead += expected.has_value();
        }
        // Often enough an integer to say something about reading one.
        QVERIFY2(presetsRead > 100, qPrintable(QString::number(presetsRead)));
    }

    // A save changes the value's line alone (adding it, with a [General] line where there is none) and leaves a file
    // that QSettings reads as it reads the file QSettings itself writes for the same change; where QSettings writes
    // nothing but the value, the bytes are the same.
    void write_readByQSettingsAsItsOwn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("sameBytes");
        const QByteArray saved("[General]\nPreset=150\n");
        QTest::newRow("empty") << QByteArray() << 180u << QByteArray("[General]\nPreset=180\n") << true;
        QTest::newRow("as saved") << saved << 195u << QByteArray("[General]\nPreset=195\n") << true;
        QTest::newRow("largest") << saved << 4294967295u << QByteArray("[General]\nPreset=4294967295\n") << true;
        QTest::newRow("same value") << saved << 150u << saved << true;
        QTest::newRow("old text value") << QByteArray("[General]\nPreset=abc\n") << 180u
                                        << QByteArray("[General]\nPreset=180\n") << true;
        QTest::newRow("second key") << QByteArray("[General]\nPreset=150\nOther=1\n") << 180u
                                    << QByteArray("[General]\nPreset=180\nOther=1\n") << false;
        QTest::newRow("other key only") << QByteArray("[General]\nOther=1\n") << 180u
                                        << QByteArray("[General]\nPreset=180\nOther=1\n") << false;
        QTest::newRow("other section") << QByteArray("[Other]\nPreset=150\n") << 180u
                                       << QByteArray("[General]\nPreset=180\n[Other]\nPreset=150\n") << false;
        QTest::newRow("General after another section")
                << QByteArray("[Other]\na=1\n[General]\nb=2\n") << 180u
                << QByteArray("[Other]\na=1\n[General]\nPreset=180\nb=2\n") << false;
        QTest::newRow("carriage returns alone")
                << QByteArray("[General]\rPreset=150\r") << 180u << QByteArray("[General]\rPreset=180\r") << false;
        QTest::newRow("comment after the value") << QByteArray("[General]\nPreset=150;note\n") << 180u
                                                 << QByteArray("[General]\nPreset=180;note\n") << false;
        QTest::newRow("comment after [General]") << QByteArray("[General];note\nOther=1\n") << 180u
                                                 << QByteArray("[General];note\nPreset=180\nOther=1\n") << false;
        QTest::newRow("carriage return") << QByteArray("[General]\r\nPreset=150\r\n") << 180u
                                         << QByteArray("[General]\r\nPreset=180\r\n") << false;
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[Other]\nPreset=150\n") << 180u
                                         << QByteArray("\xef\xbb\xbf[General]\nPreset=180\n[Other]\nPreset=150\n")
                                         << false;
    }

    void write_readByQSettingsAsItsOwn()
    {
        QFETCH(QByteArray, text);
        QFETCH(uint, value);
        QFETCH(QByteArray, written);
        QFETCH(bool, sameBytes);
        const QByteArray theirs = qsettingsWithPreset(text, value);
        QVERIFY(!theirs.isEmpty());
        writeFile(text);
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), value));
        const QByteArray ours = fileContent();
        QCOMPARE(ours, written);
        QCOMPARE(qsettingsRead(ours), qsettingsRead(theirs));
        if (sameBytes)
            QCOMPARE(ours, theirs);
        // A second save finds the line the first one wrote.
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), value));
        QCOMPARE(fileContent(), ours);
    }

    // Files that QSettings wrote, with values of every kind in the preset's place and beside it, read as QSettings
    // reads them, and a save changes nothing else QSettings reads in them.
    void filesWrittenByQSettings()
    {
        QRandomGenerator random(20261217);
        const QStringList keys{QStringLiteral("Preset"),  QStringLiteral("Other"), QStringLiteral("preset"),
                               QStringLiteral("Presets"), QStringLiteral("a b"),   QStringLiteral("Größe"),
                               QStringLiteral("x;y=z")};
        const QStringList groups{QString(), QString(), QStringLiteral("General"), QStringLiteral("Other")};
        const QString preset = QStringLiteral("Preset");
        int presetsRead = 0;
        for (int round = 0; round < 100; ++round) {
            const QString written = m_dir->filePath(QStringLiteral("written-%1.conf").arg(round));
            {
                QSettings settings(written, QSettings::IniFormat);
                for (int i = random.bounded(1, 6); i > 0; --i) {
                    const QString &group = groups[random.bounded(int(groups.size()))];
                    const QString &key = i == 1 && random.bounded(2) ? preset : keys[random.bounded(int(keys.size()))];
                    settings.setValue(group.isEmpty() ? key : group + u'/' + key, randomValue(random));
                }
            }
            QFile file(written);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            const std::optional<QVariantMap> before = qsettingsRead(text);
            QVERIFY(before);
            writeFile(text);
            const SettingsStore store(path());
            const Dword expected = dwordOf(before->value(preset));
            QVERIFY2(store.readDword(preset) == expected, text.constData());
            presetsRead += expected.has_value();

            const std::uint32_t value = random.generate();
            QVERIFY(store.writeDword(preset, value));
            std::optional<QVariantMap> after = qsettingsRead(fileContent());
            QVERIFY(after);
            QCOMPARE(after->take(preset), QVariant(QString::number(value)));
            QVariantMap others = *before;
            others.remove(preset);
            QVERIFY2(*after == others, text.constData());
        }
        // The rounds hold integer presets often enough to say something about reading them.
        QVERIFY2(presetsRead > 10, qPrintable(QString::number(presetsRead)));
    }

    // The store owns plain keys only: any other name reads nothing and writes nothing.
    void nonPlainName_readsAndWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");
        const QVariant five(QStringLiteral("5"));
        QTest::newRow("key with a group") << QStringLiteral("a/Preset") << five;
        QTest::newRow("key with a space") << QStringLiteral("a b") << five;
        QTest::newRow("non-ASCII letter") << QStringLiteral("Größe") << five;
        // QSettings keeps no value under an empty key.
        QTest::newRow("empty key") << QString() << QVariant();
    }

    void nonPlainName_readsAndWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        const QByteArray text("[General]\nPreset=5\na%20b=5\nGr%F6%DFe=5\n[a]\nPreset=5\n");
        writeFile(text);
        const SettingsStore store(path());
        QCOMPARE(qsettingsRead(text)->value(name, QVariant()), stored);
        QCOMPARE(store.readDword(name), std::nullopt);
        QVERIFY(!store.writeDword(name, 60));
        QCOMPARE(fileContent(), text);
    }

    void directoryInPlaceOfFile_readsNothingWriteFailsQuietly()
    {
        QVERIFY(QDir().mkpath(path()));
        const SettingsStore store(path());
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::nullopt);
        QVERIFY(!store.writeDword(QStringLiteral("Preset"), 60));
        QVERIFY(QFileInfo(path()).isDir());
    }

    void unwritableFolder_writeFailsAndOldFileStays()
    {
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        writeFile("[General]\nPreset=90\n");
        const QString folder = QFileInfo(path()).path();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        const SettingsStore store(path());
        QVERIFY(!store.writeDword(QStringLiteral("Preset"), 600));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(90));
    }

    // A save that cannot write its whole text, as on a full disk or over a quota, leaves the old file byte for byte
    // and says so. The file size limit stands in for the full disk: a child process saves with RLIMIT_FSIZE lowered
    // and SIGXFSZ ignored, so that its writes fail (EFBIG) instead of ending it.
    void failedWrite_keepsTheOldFileWhole_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("nothing can be written") << 0;
        QTest::newRow("a part can be written") << 10;
    }

    void failedWrite_keepsTheOldFileWhole()
    {
        QFETCH(int, limit);
        const QByteArray old("[General]\nOther=keep me\nPreset=90\n");
        writeFile(old);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{rlim_t(limit), rlim_t(limit)};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
                ::_exit(2);
            ::_exit(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 600) ? 1 : 0);
        }
        QVERIFY(pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        // 1: the save said it succeeded; 2: the limit could not be set.
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(fileContent(), old);
        const QStringList left = QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("Brev.conf")});
    }

    // Where the settings path is a symbolic link (to a file kept with a person's other settings), the save replaces
    // the file it leads to and the link stays.
    void link_saveReplacesItsTarget()
    {
        const QString kept = m_dir->filePath(QStringLiteral("kept/Brev.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
        QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[General]\nPreset=90\n") > 0);
        file.close();
        QVERIFY(QFile::link(kept, path()));
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 600));
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(fileContent(), QByteArray("[General]\nPreset=600\n"));
        QCOMPARE(QDir(QFileInfo(kept).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brev.conf"});
    }

    // The save writes a new file beside the old one and renames it into place: the file's identity changes and
    // no temporary file is left behind, so a kill during the save leaves the old file whole.
    void write_isAtomicReplacement()
    {
        writeFile("[General]\nPreset=90\n");
        struct stat before
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &before), 0);
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 600));
        struct stat after
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &after), 0);
        QVERIFY(before.st_ino != after.st_ino);
        const QStringList left = QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("Brev.conf")});
    }

    // Saves of several processes at once: every save succeeds, a reader meanwhile always finds a whole value, and
    // in the end the file holds one of the saved values, alone in its folder.
    void concurrentSaves_eachPutAWholeFile()
    {
        writeFile("[General]\nPreset=1\n");
        const SettingsStore store(path());
        std::vector<pid_t> children;
        for (std::uint32_t child = 1; child <= 4; ++child) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                bool saved = true;
                for (std::uint32_t i = 0; i < 50; ++i)
                    saved = store.writeDword(QStringLiteral("Preset"), child * 1000 + i) && saved;
                ::_exit(saved ? 0 : 1);
            }
            children.push_back(pid);
        }
        int reads = 0;
        int whole = 0;
        for (const pid_t pid : children) {
            int status = 0;
            for (; ::waitpid(pid, &status, WNOHANG) == 0; ++reads)
                whole += SettingsStore(path()).readDword(QStringLiteral("Preset")).has_value();
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QVERIFY(reads > 0);
        QCOMPARE(whole, reads);
        const Dword last = store.readDword(QStringLiteral("Preset"));
        QVERIFY(last && *last / 1000 >= 1 && *last / 1000 <= 4 && *last % 1000 < 50);
        const QStringList left =
                QDir(QFileInfo(path()).path())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QCOMPARE(left, QStringList{QStringLiteral("Brev.conf")});
    }

    // A lock file that no living process holds is what a Qt program killed during its save leaves: our save goes on
    // at once instead of waiting for it to grow old (QLockFile waits 30 seconds), and leaves it to its owner.
    void staleLock_isNotWaitedFor_data()
    {
        QTest::addColumn<QByteArray>("lockContent");
        QTest::newRow("empty, killed before writing it") << QByteArray();
        QTest::newRow("process gone") << QByteArray("%1\nbrevolo\n%2\n");
        QTest::newRow("garbage") << QByteArray("\xff\x00 not a lock\n", 14);
    }

    void staleLock_isNotWaitedFor()
    {
        QFETCH(QByteArray, lockContent);
        writeFile("[General]\nPreset=90\n");
        if (lockContent.contains("%1")) {
            QProcess gone;
            gone.start(QStringLiteral("true"), {});
            QVERIFY(gone.waitForFinished());
            lockContent =
                    QString::fromLatin1(lockContent).arg(gone.processId()).arg(QSysInfo::machineHostName()).toUtf8();
        }
        QFile lock(path() + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lockContent);
        lock.close();

        QElapsedTimer clock;
        clock.start();
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 240));
        // Far below the 30 seconds a stale-time wait would take, far above a loaded machine's save.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(SettingsStore(path()).readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(240));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readAll(), lockContent);
    }

    // A lock a living process holds (here a QLockFile, as a QSettings save holds it) is respected: the save
    // gives up after its patience and leaves the file and the lock as they were.
    void liveLock_isRespected()
    {
        writeFile("[General]\nPreset=90\n");
        QLockFile held(path() + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(!SettingsStore(path()).writeDword(QStringLiteral("Preset"), 240));
        QCOMPARE(SettingsStore(path()).readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(90));
        QVERIFY(QFile::exists(path() + QStringLiteral(".lock")));
        held.unlock();
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 240));
    }

    // What an interrupted save of ours left beside the file (its new text under a name of our own) goes with the
    // next save, unless a living process holds it. Nothing else is ever removed: not a file a person made beside it
    // (a backup, an old copy), whatever its name, nor what other programs and Qt itself name as they please.
    void leftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("interrupted save") << "Brev.conf.brevolo-save-aB3xYz"
                                          << "file" << true;
        QTest::newRow("interrupted save, digits") << "Brev.conf.brevolo-save-123456"
                                                  << "file" << true;
        QTest::newRow("save under way") << "Brev.conf.brevolo-save-aB3xYz"
                                        << "held" << false;
        QTest::newRow("folder of that name") << "Brev.conf.brevolo-save-QWErty"
                                             << "folder" << false;
        QTest::newRow("link of that name") << "Brev.conf.brevolo-save-LinkEd"
                                           << "link" << false;
        QTest::newRow("seven characters") << "Brev.conf.brevolo-save-ABCDEFG"
                                          << "file" << false;
        QTest::newRow("five characters") << "Brev.conf.brevolo-save-ABC12"
                                         << "file" << false;
        QTest::newRow("not a letter") << "Brev.conf.brevolo-save-ab-def"
                                      << "file" << false;
        QTest::newRow("non-ASCII letter") << "Brev.conf.brevolo-save-abcdé1"
                                          << "file" << false;
        QTest::newRow("newline at the end") << "Brev.conf.brevolo-save-abcdef\n"
                                            << "file" << false;
        QTest::newRow("another file's") << "Other.conf.brevolo-save-ABCDEF"
                                        << "file" << false;
        QTest::newRow("a person's backup") << "Brev.conf.backup"
                                           << "file" << false;
        QTest::newRow("a person's copy from before") << "Brev.conf.before"
                                                     << "file" << false;
        QTest::newRow("a person's old copy") << "Brev.conf.old123"
                                             << "file" << false;
        QTest::newRow("six letters and digits") << "Brev.conf.aB3xYz"
                                                << "file" << false;
        QTest::newRow("QSettings' lock file, no holder") << "Brev.conf.lock"
                                                         << "file" << false;
        QTest::newRow("removal lock") << "Brev.conf.lock.rmlock"
                                      << "file" << false;
    }

    void leftovers()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        writeFile("[General]\nPreset=90\n");
        const QString leftover = QFileInfo(path()).dir().filePath(name);
        const QByteArray nativeName = QFile::encodeName(leftover);
        int heldFd = -1;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(leftover));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(path(), leftover));
        } else {
            QFile file(leftover);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nPreset=15\n");
            file.close();
            if (kind == QLatin1String("held")) {
                heldFd = ::open(nativeName.constData(), O_RDONLY | O_CLOEXEC);
                QVERIFY(heldFd >= 0);
                QCOMPARE(::flock(heldFd, LOCK_EX | LOCK_NB), 0);
            }
        }
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 240));
        struct stat status
        {
        };
        const bool stillThere = ::lstat(nativeName.constData(), &status) == 0;
        if (heldFd >= 0)
            ::close(heldFd);
        QCOMPARE(stillThere, !removed);
        QCOMPARE(SettingsStore(path()).readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(240));
    }

    // Whatever stands at the settings path besides a regular file is neither opened nor replaced: reading it
    // gives no value at once (a FIFO would block the reader until a writer comes, /dev/zero never ends), and a
    // save leaves it as it was.
    void nonRegularFile_readsNothingAndStays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("socket") << "socket";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a device") << "device";
    }

    void nonRegularFile_readsNothingAndStays()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(QFileInfo(path()).path()));
        const QByteArray name = QFile::encodeName(path());
        int socketFd = -1;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("socket")) {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(std::size_t(name.size()) < sizeof(address.sun_path));
            std::copy(name.begin(), name.end(), address.sun_path);
            QCOMPARE(::bind(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path()));
        } else {
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        }
        struct stat before
        {
        };
        QCOMPARE(::lstat(name.constData(), &before), 0);

        const SettingsStore store(path());
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::nullopt);
        QVERIFY(!store.writeDword(QStringLiteral("Preset"), 60));
        struct stat after
        {
        };
        QCOMPARE(::lstat(name.constData(), &after), 0);
        if (socketFd >= 0)
            ::close(socketFd);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        // Nothing of the failed save is left beside it.
        const QStringList left =
                QDir(QFileInfo(path()).path())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QCOMPARE(left, QStringList{QStringLiteral("Brev.conf")});
    }

    // A file too large to be ours reads as no value and is replaced by our value alone; a file whose other values
    // would grow past that size when rewritten keeps the value readable. Either way a second save leaves the
    // same file.
    void junkFile_savedTwiceDoesNotGrow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QByteArray large;
        for (int i = 0; large.size() <= platform::MaximumSettingsFileBytes; ++i)
            large += "junk key " + QByteArray::number(i) + " \x01\xfe=\"value\\" + QByteArray::number(i) + "\"\n";
        QTest::newRow("over the limit, junk keys") << large << false;
        QTest::newRow("over the limit, binary") << QByteArray(platform::MaximumSettingsFileBytes + 1, '\xff') << false;
        // Keys of control characters take four bytes each once escaped.
        QByteArray escaping = "[General]\nPreset=30\n";
        for (int i = 0; escaping.size() < platform::MaximumSettingsFileBytes - 64; ++i)
            escaping += QByteArray(8, char(1 + i % 30)) + QByteArray::number(i) + "=1\n";
        QTest::newRow("grows past the limit when escaped") << escaping << true;
    }

    void junkFile_savedTwiceDoesNotGrow()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        writeFile(content);
        const SettingsStore store(path());
        QCOMPARE(store.readDword(QStringLiteral("Preset")).has_value(), readable);
        QVERIFY(store.writeDword(QStringLiteral("Preset"), 420));
        const qint64 once = QFileInfo(path()).size();
        QVERIFY2(once <= platform::MaximumSettingsFileBytes, qPrintable(QString::number(once)));
        QVERIFY(store.writeDword(QStringLiteral("Preset"), 420));
        QCOMPARE(QFileInfo(path()).size(), once);
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::optional<std::uint32_t>(420));
        if (!readable) {
            QFile file(path());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("[General]\nPreset=420\n"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
