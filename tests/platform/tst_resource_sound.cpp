// The sound plugin and its loader: the program plays its sound only through a plugin it opens on demand, so a
// missing or broken plugin must end in "not started" (the caller beeps), never in a crash.

#include "platform/AsyncSoundPlayer.h"
#include "platform/ResourceSound.h"

#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

using platform::PlayResourceSoundAsync;
using platform::SoundPluginFileName;

// Covers the sound plugin from both sides. The built plugin must load, offer the player interface
// and bring the alert sound resource. Through PlayResourceSoundAsync, a missing or broken plugin
// file must give "not started" with no later failure. The fake plugin must receive the resource
// asked for, and its answer must reach the caller unchanged.
class TestResourceSound : public QObject
{
    Q_OBJECT

    const QString builtPluginFolder = QStringLiteral(BREVOLO_SOUND_PLUGIN_DIR);

private slots:
    void builtPlugin_offersThePlayer()
    {
        QPluginLoader loader(QDir(builtPluginFolder).filePath(SoundPluginFileName()));
        QObject *instance = loader.instance();
        // The loader's error text shows why the library could not be opened.
        QVERIFY2(instance, qPrintable(loader.errorString()));
        QVERIFY(qobject_cast<platform::AsyncSoundPlayer *>(instance));
    }

    // The alert sound comes with the plugin, byte for byte the program's sound file, once the plugin is open.
    void builtPlugin_carriesTheAlertSound()
    {
        QPluginLoader loader(QDir(builtPluginFolder).filePath(SoundPluginFileName()));
        // The resource is looked up only after the library is loaded, since the plugin brings it.
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QFile resource(QStringLiteral(":/sound/alert.wav"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QFile source(QStringLiteral(BREVOLO_SOURCE_DIR "/resources/sound/alert.wav"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(resource.readAll(), source.readAll());
    }

    void notStarted_whenThePluginCannotBeUsed_data()
    {
        // The rows cover no file, a text file, and an ELF magic with class, byte order and version
        // but nothing after.
        QTest::addColumn<QByteArray>("fileContent"); // empty: no file at all
        QTest::newRow("no plugin") << QByteArray();
        QTest::newRow("not a library") << QByteArray("this is not an ELF file\n");
        QTest::newRow("truncated ELF header") << QByteArray("\x7f"
                                                            "ELF\x02\x01\x01",
                                                            7);
    }

    void notStarted_whenThePluginCannotBeUsed()
    {
        QFETCH(QByteArray, fileContent);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!fileContent.isEmpty()) {
            QFile file(folder.filePath(SoundPluginFileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileContent);
        }
        bool failedLater = false;
        QObject owner;
        // The folder list is passed explicitly, so only this folder's file is tried.
        QVERIFY(!PlayResourceSoundAsync(QStringLiteral(":/none.wav"), &owner, [&] { failedLater = true; },
                                        {folder.path()}));
        // The queued work is run, so a failure callback posted to the event loop would have set
        // the flag before the check.
        QCoreApplication::processEvents();
        QVERIFY(!failedLater);
    }

    void loader_passesTheRequestAndTheAnswer_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("failedLater");
        QTest::newRow("started") << QStringLiteral(":/sound/started.wav") << true << false;
        // The fake player starts only for a name ending in "/started.wav" or "/late-error.wav";
        // "refused.wav" gets "not started".
        QTest::newRow("not started") << QStringLiteral(":/sound/refused.wav") << false << false;
        QTest::newRow("started, fails later") << QStringLiteral(":/sound/late-error.wav") << true << true;
    }

    void loader_passesTheRequestAndTheAnswer()
    {
        QFETCH(QString, resource);
        QFETCH(bool, started);
        QFETCH(bool, failedLater);
        // The first folder has no plugin: the search goes on to the fake one.
        QTemporaryDir empty;
        QObject owner;
        bool failed = false;
        QCOMPARE(PlayResourceSoundAsync(resource, &owner, [&] { failed = true; },
                                        {empty.path(), QStringLiteral(BREVOLO_FAKE_SOUND_PLUGIN_DIR)}),
                 started);
        // The fake player stores the resource path on the owner, which proves the request reached
        // it.
        QCOMPARE(owner.property("playedResource").toString(), resource);
        // The late error comes from a zero timer on the owner, so the test waits for the event
        // loop instead of checking once.
        QTRY_COMPARE(failed, failedLater);
    }

    void builtPlugin_withoutAudioOutput_isNotStarted()
    {
        // Only a machine without audio outputs shows the real player refusing.
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        QObject owner;
        bool failed = false;
        QVERIFY(!PlayResourceSoundAsync(QStringLiteral(":/sound/alert.wav"), &owner, [&] { failed = true; },
                                        {builtPluginFolder}));
        QCoreApplication::processEvents();
        QVERIFY(!failed);
        // A refused start must leave nothing parented to the owner.
        QVERIFY(owner.children().isEmpty());
    }

    void defaultSearch_startsInTheProgramsFolder()
    {
        const QStringList folders = platform::SoundPluginFolders(QStringLiteral("/opt/brevolo/bin"));
        // The program's folder comes first, and the second folder must lie under the program's
        // parent folder and end in "/brevolo".
        QCOMPARE(folders.value(0), QStringLiteral("/opt/brevolo/bin"));
        QVERIFY(folders.value(1).startsWith(QStringLiteral("/opt/brevolo/")));
        QVERIFY(folders.value(1).endsWith(QStringLiteral("/brevolo")));
    }
};

QTEST_GUILESS_MAIN(TestResourceSound)
#include "tst_resource_sound.moc"
