#include "platform/IniText.h"

#include "platform/LeftoverNames.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString scratchPrefix = QStringLiteral("brevolo-settings-");
const QString scratchFileName = QStringLiteral("settings.ini");

// A file holding the text, in a folder of its own that goes away with this object. The folder's name is new
// each time, so QSettings' cache, which knows files by their path, never answers from an earlier text.
// The folder is named after the process, so that one a killed process left can be told from one in use.
class ScratchIniFile {
public:
    explicit ScratchIniFile(const QByteArray& text)
        : m_folder(QDir::temp().filePath(scratchPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")))
    {
        if (!m_folder.isValid())
            return;
        QFile file(path());
        m_ready = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    }

    bool isReady() const { return m_ready; }
    QString path() const { return m_folder.filePath(scratchFileName); }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};

// The two shapes of text whose reading and writing by QSettings is certain are handled without the scratch file,
// which costs some 0.3 ms at the program's start (a folder, a file and a lock file made and removed): the empty
// text (no keys), and exactly what a save writes for one key of letters and digits holding an integer,
// "[General]\n<key>=<optional minus and digits>\n", which QSettings reads as that string. Every other text goes
// to QSettings.

bool isPlainKey(const QString& key)
{
    return !key.isEmpty() &&
           std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

bool isIntegerText(QByteArrayView text)
{
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QByteArray savedShapeHead(const QString& key)
{
    return "[General]\n" + key.toLatin1() + '=';
}

// The integer the text holds for `key` when the text has the saved shape.
std::optional<QByteArrayView> savedShapeInteger(const QByteArray& text, const QString& key)
{
    if (!isPlainKey(key))
        return std::nullopt;
    const QByteArray head = savedShapeHead(key);
    if (!text.startsWith(head) || !text.endsWith('\n'))
        return std::nullopt;
    const QByteArrayView value = QByteArrayView(text).sliced(head.size(), text.size() - head.size() - 1);
    if (!isIntegerText(value))
        return std::nullopt;
    return value;
}

bool processIsGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

void RemoveDeadScratchFolders()
{
    const auto isScratchFile = [](const QString& name) {
        return name == scratchFileName || name == scratchFileName + QStringLiteral(".lock") ||
               IsTemporaryFileOf(name, scratchFileName);
    };
    QDir temp = QDir::temp();
    // No name filter: QDir would match it with a regular expression.
    for (const QString& entry : temp.entryList(QDir::Dirs | QDir::Hidden)) {
        const std::optional<qint64> process = ScratchFolderProcess(entry, scratchPrefix);
        if (!process || !processIsGone(*process))
            continue;
        const QString path = temp.filePath(entry);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::getuid())
            continue;
        // Only what a scratch folder holds is removed: the text, QSettings' lock and its temporary file.
        QDir folder(path);
        const QStringList inside = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        bool onlyScratch = true;
        for (const QString& name : inside)
            onlyScratch = onlyScratch && isScratchFile(name) && QFileInfo(folder.filePath(name)).isFile();
        if (!onlyScratch)
            continue;
        for (const QString& name : inside)
            folder.remove(name);
        temp.rmdir(entry);
    }
}

std::optional<QVariant> IniValue(const QByteArray& text, const QString& key)
{
    if (text.isEmpty())
        return QVariant();
    if (const std::optional<QByteArrayView> integer = savedShapeInteger(text, key))
        return QVariant(QString::fromLatin1(*integer));
    const ScratchIniFile scratch(text);
    if (!scratch.isReady())
        return std::nullopt;
    const QSettings settings(scratch.path(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    return settings.value(key);
}

std::optional<QByteArray> IniWithValue(const QByteArray& text, const QString& key, const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && isPlainKey(key) && (text.isEmpty() || savedShapeInteger(text, key))) {
        const QByteArray integer = value.toString().toLatin1();
        if (isIntegerText(integer))
            return savedShapeHead(key) + integer + '\n';
    }
    const ScratchIniFile scratch(text);
    if (!scratch.isReady())
        return std::nullopt;
    {
        QSettings settings(scratch.path(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        // A format error only means that parts of the text were dropped; the new text is still complete.
        if (settings.status() == QSettings::AccessError)
            return std::nullopt;
    }
    QFile written(scratch.path());
    if (!written.open(QIODevice::ReadOnly))
        return std::nullopt;
    return written.readAll();
}

} // namespace platform
