#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using platform::SettingsStore;

class TestSettingsStore : public QObject {
    Q_OBJECT

    // A new folder for every test row: QSettings caches a file by its path and notices a change only by its
    // size and its modification time in milliseconds, so a file rewritten in the same millisecond with the same
    // size would otherwise be read from that cache.
    std::optional<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("Vantreo/Brev.conf")); }

    void writeFile(const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path()).path());
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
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
        QTest::newRow("variant") << QByteArray("[General]\nPreset=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\n)\n") << false << 0u;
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

    // The save writes a new file beside the old one and renames it into place: the file's identity changes and
    // no temporary file is left behind, so a kill during the save leaves the old file whole.
    void write_isAtomicReplacement()
    {
        writeFile("[General]\nPreset=90\n");
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &before), 0);
        QVERIFY(SettingsStore(path()).writeDword(QStringLiteral("Preset"), 600));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &after), 0);
        QVERIFY(before.st_ino != after.st_ino);
        const QStringList left = QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("Brev.conf")});
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
