/*
 * Checks how names in a settings folder and the temporary folder are recognized.
 * IsTemporaryFileOf, IsRemovalLockOf and ScratchFolderProcess are compared row by row with regular
 * expressions that state the wanted shapes, including the process id a scratch folder name
 * carries. RemoveDeadScratchFolders is then run on a temporary folder put in place through TMPDIR.
 * Only the scratch folder of an ended process that holds nothing but settings files must go.
 */
#include "platform/IniText.h"
#include "platform/LeftoverNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The names are told apart by plain comparison; the regular expressions below say what they must match (with
// \z: a name never matches because of a newline at its end).
class TestLeftoverNames : public QObject {
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("temporary") << "Brev.conf.aB3xYz";
        QTest::newRow("temporary, digits") << "Brev.conf.123456";
        // Five and seven characters, a dash and an accented letter miss the
        // six-ASCII-alphanumerics tail that a temporary name needs.
        QTest::newRow("five characters") << "Brev.conf.ABC12";
        QTest::newRow("seven characters") << "Brev.conf.ABCDEFG";
        QTest::newRow("not a letter") << "Brev.conf.ab-def";
        QTest::newRow("non-ASCII letter") << "Brev.conf.abcdé1";
        QTest::newRow("newline at the end") << "Brev.conf.abcdef\n";
        QTest::newRow("no dot") << "Brev.confXabcdef";
        QTest::newRow("the file itself") << "Brev.conf";
        QTest::newRow("another file's temporary") << "Other.conf.ABCDEF";
        QTest::newRow("removal lock") << "Brev.conf.lock.rmlock";
        // Any number of ".rmlock" steps after the lock name counts, but a longer or cut step does
        // not.
        QTest::newRow("chain of removal locks") << "Brev.conf.lock.rmlock.rmlock.rmlock";
        QTest::newRow("lock file") << "Brev.conf.lock";
        QTest::newRow("longer lock name") << "Brev.conf.lock.rmlockx";
        QTest::newRow("half a removal lock") << "Brev.conf.lock.rmlock.rml";
        QTest::newRow("scratch folder") << "brevolo-settings-1234-aB3xYz";
        // 4194304123 does not fit a signed 32-bit integer, so the process id has to be read as a
        // 64-bit value.
        QTest::newRow("scratch folder, long id") << "brevolo-settings-4194304123-ZZZZZZ";
        QTest::newRow("scratch folder without id") << "brevolo-settings--aB3xYz";
        QTest::newRow("scratch folder, letter in id") << "brevolo-settings-12a4-aB3xYz";
        QTest::newRow("scratch folder, short tail") << "brevolo-settings-1234-aB3xY";
        QTest::newRow("scratch folder, no dash") << "brevolo-settings-1234aB3xYz";
        QTest::newRow("scratch prefix only") << "brevolo-settings-";
        QTest::newRow("empty") << "";
    }

    void names()
    {
        QFETCH(QString, entry);
        const QString name = QStringLiteral("Brev.conf");
        // A temporary file is the name, a dot, and exactly six ASCII letters or digits.
        const QRegularExpression temporary(QStringLiteral("^Brev\\.conf\\.[A-Za-z0-9]{6}\\z"));
        const QRegularExpression removalLock(QStringLiteral("^Brev\\.conf\\.lock(\\.rmlock)+\\z"));
        // The first capture is the decimal process id that ScratchFolderProcess must return.
        const QRegularExpression scratch(QStringLiteral("^brevolo-settings-([0-9]+)-[A-Za-z0-9]{6}\\z"));
        QCOMPARE(platform::IsTemporaryFileOf(entry, name), temporary.match(entry).hasMatch());
        QCOMPARE(platform::IsRemovalLockOf(entry, name), removalLock.match(entry).hasMatch());
        const QRegularExpressionMatch folder = scratch.match(entry);
        // The prefix is passed in, so the names checked here do not depend on the program's own
        // prefix.
        const std::optional<qint64> process = platform::ScratchFolderProcess(entry, u"brevolo-settings-");
        QCOMPARE(process.has_value(), folder.hasMatch());
        if (process)
            QCOMPARE(*process, folder.captured(1).toLongLong());
    }

    // Folders of processes that are gone go, with the files a parse leaves in them; anything else stays.
    void deadScratchFolders_removed()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QByteArray previousTemp = qgetenv("TMPDIR");
        // QDir::tempPath follows TMPDIR on Unix, so the removal looks only inside this test's
        // folder.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // A process that has ended: its id names no living process (ids are not reused this soon).
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const QString gone = QString::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        // This test's own id stands for a process that is still running.
        const QString living = QString::number(::getpid());
        const auto folder = [&temp](const QString& name, const QStringList& files) {
            QDir().mkpath(temp.filePath(name));
            for (const QString& file : files) {
                // Opening for writing creates each listed file empty.
                QFile made(temp.filePath(name + u'/' + file));
                made.open(QIODevice::WriteOnly);
            }
        };
        const QString removed = QStringLiteral("brevolo-settings-%1-aB3xYz").arg(gone);
        const QString ofLiving = QStringLiteral("brevolo-settings-%1-aB3xYz").arg(living);
        // The tail "Other1" still matches the name shape, so this folder is kept only because it
        // holds notes.txt.
        const QString withOther = QStringLiteral("brevolo-settings-%1-Other1").arg(gone);
        // A five-character tail does not name a scratch folder at all, even with a dead id.
        const QString otherName = QStringLiteral("brevolo-settings-%1-aB3xY").arg(gone);
        // The settings file, its lock and a temporary copy are what a parse leaves, so this folder
        // must be removed whole.
        folder(removed, {QStringLiteral("settings.ini"), QStringLiteral("settings.ini.lock"),
                         QStringLiteral("settings.ini.Ab12Cd")});
        folder(ofLiving, {QStringLiteral("settings.ini")});
        folder(withOther, {QStringLiteral("settings.ini"), QStringLiteral("notes.txt")});
        folder(otherName, {QStringLiteral("settings.ini")});

        platform::RemoveDeadScratchFolders();

        // TMPDIR is put back before the checks, since a failing QVERIFY returns at once and would
        // leave it changed.
        if (previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
        QVERIFY(!QFileInfo::exists(temp.filePath(removed)));
        QVERIFY(QFileInfo::exists(temp.filePath(ofLiving + QStringLiteral("/settings.ini"))));
        QVERIFY(QFileInfo::exists(temp.filePath(withOther + QStringLiteral("/notes.txt"))));
        QVERIFY(QFileInfo::exists(temp.filePath(withOther + QStringLiteral("/settings.ini"))));
        QVERIFY(QFileInfo::exists(temp.filePath(otherName + QStringLiteral("/settings.ini"))));
    }
};

QTEST_GUILESS_MAIN(TestLeftoverNames)
#include "tst_leftover_names.moc"
