#include "app/PresetSources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using F_Brev::LoadPreset;
using F_Brev::SavePreset;
using platform::SettingsStore;

class TestPresetSources : public QObject
{
    Q_OBJECT

    // A new folder for every test row: QSettings caches a file by its path and notices a change only by its
    // size and its modification time in milliseconds, so a file rewritten in the same millisecond with the same
    // size would otherwise be read from that cache.
    std::optional<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("Vantreo/Brev.conf")); }

    QByteArray fileContent() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void loadThenSave_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("saved"); // the settings file; empty: there is none
        QTest::addColumn<uint>("preset");
        QTest::addColumn<int>("cmdLinePreset");
        QTest::addColumn<bool>("savedAtExit");
        const QString program = QStringLiteral("/usr/bin/brevolo");
        const QByteArray saved240("[General]\nPreset=240\n");
        QTest::newRow("nothing anywhere") << QStringList{program} << QByteArray() << 180u << 0 << true;
        QTest::newRow("saved value") << QStringList{program} << saved240 << 240u << 0 << true;
        QTest::newRow("command line with switch")
                << QStringList{program, "/START", "2:30"} << QByteArray() << 150u << 150 << false;
        QTest::newRow("command line wins over saved")
                << QStringList{program, "2:30"} << saved240 << 150u << 150 << false;
        QTest::newRow("rejected 90:00 falls back") << QStringList{program, "90:00"} << saved240 << 240u << 0 << true;
        QTest::newRow("ignored without separator") << QStringList{program, "180"} << saved240 << 240u << 0 << true;
        QTest::newRow("saved 0 taken") << QStringList{program} << QByteArray("[General]\nPreset=0\n") << 0u << 0
                                       << true;
        QTest::newRow("saved 5000 taken")
                << QStringList{program} << QByteArray("[General]\nPreset=5000\n") << 5000u << 0 << true;
        QTest::newRow("saved negative taken unsigned")
                << QStringList{program} << QByteArray("[General]\nPreset=-1\n") << 4294967295u << 0 << true;
        QTest::newRow("saved string") << QStringList{program} << QByteArray("[General]\nPreset=three minutes\n") << 180u
                                      << 0 << true;
        QTest::newRow("saved list") << QStringList{program} << QByteArray("[General]\nPreset=1, 2\n") << 180u << 0
                                    << true;
        QTest::newRow("corrupt file") << QStringList{program} << QByteArray("\x00\xff[[\n=\x01", 7) << 180u << 0
                                      << true;
    }

    void loadThenSave()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, saved);
        QFETCH(uint, preset);
        QFETCH(int, cmdLinePreset);
        QFETCH(bool, savedAtExit);
        if (!saved.isEmpty()) {
            QDir().mkpath(QFileInfo(path()).path());
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(saved);
        }
        const SettingsStore store(path());

        const auto loaded = LoadPreset(arguments, u':', store);
        QCOMPARE(loaded.PresetSeconds, preset);
        QCOMPARE(loaded.CmdLinePreset, cmdLinePreset);
        // Loading opens the store only without a command-line preset, and then creates a missing one, empty; an
        // existing store is never written by loading.
        QCOMPARE(QFileInfo(path()).isFile(), cmdLinePreset == 0 || !saved.isEmpty());
        QCOMPARE(fileContent(), saved);

        // as after a step up at run time
        const std::uint32_t atExit = loaded.PresetSeconds + 15;
        QCOMPARE(SavePreset(atExit, loaded.CmdLinePreset, store), savedAtExit);
        if (savedAtExit)
            QCOMPARE(SettingsStore(path()).readDword(F_Brev::PresetValueName), std::optional<std::uint32_t>(atExit));
        else
            QCOMPARE(fileContent(), saved);
    }

    void separatorOfTheLocale()
    {
        const SettingsStore store(path());
        QCOMPARE(LoadPreset({"brevolo", "3.00"}, u'.', store).PresetSeconds, 180u);
        QCOMPARE(LoadPreset({"brevolo", "3.00"}, u'.', store).CmdLinePreset, 180);
        QCOMPARE(LoadPreset({"brevolo", "2:00"}, u'.', store).CmdLinePreset, 0);
    }

    void failedSave_isSilent()
    {
        // a folder where the settings file should be: the write cannot succeed
        QVERIFY(QDir().mkpath(path()));
        const SettingsStore store(path());
        QCOMPARE(LoadPreset({"brevolo"}, u':', store).PresetSeconds, 180u);
        QVERIFY(!SavePreset(195, 0, store));
    }
};

QTEST_GUILESS_MAIN(TestPresetSources)
#include "tst_preset_sources.moc"
