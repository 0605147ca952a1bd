#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
        // The same file Qt programs use for the organisation and application.
        QCOMPARE(SettingsStore::currentUserFilePath(),
                 QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantreo"), QStringLiteral("Brev"))
                     .fileName());
        // Finding the file does not open it: with a FIFO there, making a QSettings would wait for a writer.
        QVERIFY(QDir().mkpath(config.filePath(QStringLiteral("Vantreo"))));
        QCOMPARE(::mkfifo(QFile::encodeName(config.filePath(QStringLiteral("Vantreo/Brev.conf"))).constData(), 0600), 0);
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

    // A lock file that no living process holds is what a writer killed during its save leaves: the next save
    // takes it over at once instead of waiting for it to grow old (QLockFile waits 30 seconds).
    void staleLock_isTakenOverAtOnce_data()
    {
        QTest::addColumn<QByteArray>("lockContent");
        QTest::newRow("empty, killed before writing it") << QByteArray();
        QTest::newRow("process gone") << QByteArray("%1\nbrevolo\n%2\n");
        QTest::newRow("garbage") << QByteArray("\xff\x00 not a lock\n", 14);
    }

    void staleLock_isTakenOverAtOnce()
    {
        QFETCH(QByteArray, lockContent);
        writeFile("[General]\nPreset=90\n");
        if (lockContent.contains("%1")) {
            QProcess gone;
            gone.start(QStringLiteral("true"), {});
            QVERIFY(gone.waitForFinished());
            lockContent = QString::fromLatin1(lockContent).arg(gone.processId()).arg(QSysInfo::machineHostName()).toUtf8();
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
        QVERIFY(!lock.exists());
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

    // What interrupted saves left beside the file goes with the next save; anything of another shape or kind
    // stays, and so does a removal lock a living process holds.
    void leftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("removal lock") << "Brev.conf.lock.rmlock" << "file" << true;
        QTest::newRow("chain of removal locks") << "Brev.conf.lock.rmlock.rmlock.rmlock" << "file" << true;
        QTest::newRow("temporary file") << "Brev.conf.aB3xYz" << "file" << true;
        QTest::newRow("held removal lock") << "Brev.conf.lock.rmlock" << "held" << false;
        QTest::newRow("temporary-named folder") << "Brev.conf.QWErty" << "folder" << false;
        QTest::newRow("temporary-named link") << "Brev.conf.LinkEd" << "link" << false;
        QTest::newRow("seven characters") << "Brev.conf.ABCDEFG" << "file" << false;
        QTest::newRow("five characters") << "Brev.conf.ABC12" << "file" << false;
        QTest::newRow("not a letter") << "Brev.conf.ab-def" << "file" << false;
        QTest::newRow("longer lock name") << "Brev.conf.lock.rmlockx" << "file" << false;
        QTest::newRow("another file's temporary") << "Other.conf.ABCDEF" << "file" << false;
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
        struct stat status {};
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
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            QVERIFY(std::size_t(name.size()) < sizeof(address.sun_path));
            std::copy(name.begin(), name.end(), address.sun_path);
            QCOMPARE(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path()));
        } else {
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        }
        struct stat before {};
        QCOMPARE(::lstat(name.constData(), &before), 0);

        const SettingsStore store(path());
        QCOMPARE(store.readDword(QStringLiteral("Preset")), std::nullopt);
        QVERIFY(!store.writeDword(QStringLiteral("Preset"), 60));
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        if (socketFd >= 0)
            ::close(socketFd);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        // Nothing of the failed save is left beside it.
        const QStringList left = QDir(QFileInfo(path()).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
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
