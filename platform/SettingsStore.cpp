#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isPlain(QStringView name)
{
    return !name.isEmpty() &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

// The last line "<key>=…" of [General] or of the lines before any section (-1: none) and its value without blanks;
// the end of the first [General] line; where the text begins after a UTF-8 byte order mark (QSettings skips one).
struct KeyLine { qsizetype start = -1, end = -1, firstGeneralEnd = -1, body = 0; QByteArrayView value; };

KeyLine findKeyLine(QByteArrayView text, const QByteArray& key)
{
    KeyLine found{-1, -1, -1, text.startsWith("\xef\xbb\xbf") ? 3 : 0, {}};
    bool general = true;
    for (qsizetype start = found.body, end = 0; start < text.size(); start = end + 1) {
        end = text.indexOf('\n', start) < 0 ? text.size() : text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, end - start).trimmed();
        if (line.startsWith('[')) {
            general = line.endsWith(']') &&
                      line.sliced(1, line.size() - 2).trimmed().compare("general", Qt::CaseInsensitive) == 0;
            if (general && found.firstGeneralEnd < 0)
                found.firstGeneralEnd = end;
        } else if (general && line.startsWith(key) && line.sliced(key.size()).trimmed().startsWith('=')) {
            found = {start, end, found.firstGeneralEnd, found.body, line.sliced(line.indexOf('=') + 1).trimmed()};
        }
    }
    return found;
}

// A new line goes after the first [General] line, or with a [General] line of its own at the start.
QByteArray withDword(QByteArray text, const QByteArray& key, std::uint32_t value)
{
    const QByteArray line = key + '=' + QByteArray::number(value);
    const KeyLine found = findKeyLine(text, key);
    if (found.start >= 0)
        return text.replace(found.start, found.end - found.start, line);
    if (found.firstGeneralEnd >= 0)
        return text.insert(found.firstGeneralEnd, '\n' + line);
    return text.insert(found.body, "[General]\n" + line + '\n');
}

// Empty without a file or for one too large; nothing for anything else at the path (stat() opens none) or no access.
std::optional<QByteArray> readSettingsFile(const QByteArray& path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return errno == ENOENT ? std::optional(QByteArray()) : std::nullopt;
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    if (status.st_size > MaximumSettingsFileBytes)
        return QByteArray();
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    // Checked again once open, in case it was swapped or grew meanwhile; read no further than its size then.
    ssize_t n = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? 1 : -1;
    QByteArray text(n > 0 && status.st_size <= MaximumSettingsFileBytes ? status.st_size : 0, Qt::Uninitialized);
    qsizetype filled = 0;
    while (n > 0 && filled < text.size() && (n = ::read(fd, text.data() + filled, size_t(text.size() - filled))) > 0)
        filled += n;
    ::close(fd);
    text.resize(filled);
    return n < 0 ? std::nullopt : std::optional(text);
}

// Removes the regular file at `path` unless a living process holds it with flock() (the kernel drops a dead one's);
// it is held meanwhile, so that no one takes it in between. True when a living process holds it.
bool removeUnlessHeld(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat held {}, named {};
    const bool regular = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode);
    const bool busy = regular && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Only while the name is still this file's: another save may have removed it and a third made it anew.
    if (regular && !busy && ::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        ::unlink(path.constData());
    ::close(fd);
    return busy;
}

// What interrupted saves leave beside "<name>": the temporary file of an atomic save ("<name>." and six ASCII
// letters or digits) and QLockFile's removal locks ("<name>.lock.rmlock", "<name>.lock.rmlock.rmlock", …).
bool isLeftoverOf(QStringView entry, QStringView name)
{
    const QStringView rest = entry.startsWith(name) ? entry.sliced(name.size()) : QStringView();
    QStringView lock = rest;
    while (lock.endsWith(u".rmlock"))
        lock.chop(7);
    return (rest.size() == 7 && rest.startsWith(u'.') && isPlain(rest.sliced(1))) ||
           (lock == u".lock" && lock.size() < rest.size());
}

} // namespace

QString SettingsStore::currentUserFilePath()
{
    // Where QSettings puts the user's INI files on Linux; asking a QSettings would read the file already.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vantreo/Brev.conf");
}

std::optional<std::uint32_t> SettingsStore::readDword(const QString& name) const
{
    const QByteArray text = readSettingsFile(QFile::encodeName(m_filePath)).value_or(QByteArray());
    const KeyLine found = findKeyLine(text, name.toLatin1());
    if (!isPlain(name) || found.start < 0)
        return std::nullopt;
    // Without the quotes QSettings puts around blanks at its ends; quotes or escapes inside make no integer anyway.
    QByteArrayView value = found.value;
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.sliced(1, value.size() - 2);
    bool ok = false;
    const qlonglong number = QString::fromUtf8(value).toLongLong(&ok, 10);
    return ok && number >= INT32_MIN && number <= UINT32_MAX ? std::optional(std::uint32_t(number)) : std::nullopt;
}

bool SettingsStore::create() const
{
    const QFileInfo info(m_filePath);
    QFile file(m_filePath);
    // NewOnly (O_EXCL): whatever stands at the path, a file made meanwhile included, is left as it is.
    return info.isFile() || (QDir().mkpath(info.path()) && (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
                                                            QFileInfo(m_filePath).isFile()));
}

bool SettingsStore::writeDword(const QString& name, std::uint32_t value) const
{
    const QFileInfo info(m_filePath);
    const QByteArray path = QFile::encodeName(m_filePath);
    if (!isPlain(name) || !QDir().mkpath(info.path()))
        return false;
    for (int waitedMs = 0; removeUnlessHeld(path + ".lock"); waitedMs += 10) {
        if (waitedMs >= 1000)
            return false;
        ::usleep(10'000);
    }
    // No name filter: QDir would match it with a regular expression.
    for (const QString& entry : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isLeftoverOf(entry, info.fileName()))
            removeUnlessHeld(QFile::encodeName(info.dir().filePath(entry)));
    const std::optional<QByteArray> old = readSettingsFile(path);
    if (!old)
        return false;
    QByteArray text = withDword(*old, name.toLatin1(), value);
    if (text.size() > MaximumSettingsFileBytes)
        text = withDword({}, name.toLatin1(), value);
    // A new file (unnamed until its rename where the file system allows), flushed to disk, renamed over the old
    // one and keeping its permissions. Held with flock() through a descriptor of ours (QSaveFile closes its own
    // before the rename), it is no left-over to a save running at the same time.
    QSaveFile file(m_filePath);
    const int held = file.open(QIODevice::WriteOnly) ? ::dup(int(file.handle())) : -1;
    const bool saved = held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0 && file.write(text) == text.size() &&
                       file.commit();
    if (held >= 0)
        ::close(held);
    return saved;
}

} // namespace platform
