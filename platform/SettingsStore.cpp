#include "platform/SettingsStore.h"

#include "platform/IniText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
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
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x80 && c.isLetterOrNumber();
    });
}

// Empty without a file or for one too large; nothing for anything else at the path (stat() opens none) or no access.
std::optional<QByteArray> readSettingsFile(const QByteArray &path)
{
    struct stat status
    {
    };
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

// True when a living process holds the regular file at `path` with flock(), as QLockFile holds its lock file.
bool isHeld(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status
    {
    };
    // A shared lock of our own for a moment: two saves looking at the same time do not see each other.
    const bool held = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Removes the regular file at `path` unless a living process holds it with flock() (the kernel drops a dead one's);
// it is held meanwhile, so that no one takes it in between.
void removeUnlessHeld(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat held
    {
    }, named{};
    // Only while the name is still this file's: another save may have removed it and a third made it anew.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

// Our saves write the new text beside the file under a name of this form, "<name>.brevolo-save-" and six ASCII
// letters or digits, which no person and no other program picks: the only names a save interrupted by a crash or a
// kill can leave, and the only ones removed as left-overs.
constexpr QLatin1StringView SaveInfix(".brevolo-save-");
constexpr int SaveSuffixLength = 6;

bool isLeftoverOf(QStringView entry, QStringView name)
{
    if (!entry.startsWith(name) || !entry.sliced(name.size()).startsWith(SaveInfix))
        return false;
    const QStringView suffix = entry.sliced(name.size() + SaveInfix.size());
    return suffix.size() == SaveSuffixLength && isPlain(suffix);
}

// The file a save replaces: where the path is a symbolic link, the file it leads to (the link stays a link).
QString replacedFile(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

bool writeAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        // A full disk, a quota or the file size limit end here (SIGXFSZ ignored: EFBIG), before anything is renamed.
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

// Puts `text` in place of the file at `target` (which need not exist): written whole and flushed to disk in a new
// file beside it, which takes the old file's permissions (a new one those the umask leaves of 0666), then renamed
// over it. It is held with flock() from before it is written until it has its final name, so that no other save
// takes it for a left-over; any failure removes it and leaves the old file as it was.
bool replaceFile(const QString &target, QByteArrayView text)
{
    const QByteArray path = QFile::encodeName(target);
    struct stat old
    {
    };
    const bool hasOld = ::stat(path.constData(), &old) == 0;
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray temporary = path + SaveInfix.data();
        for (int i = 0; i < SaveSuffixLength; ++i)
            temporary += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Another save's sweep may take it between open() and flock(), and remove it: then try a new name.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool taken = errno == EWOULDBLOCK;
            if (!taken)
                ::unlink(temporary.constData());
            ::close(fd);
            if (taken)
                continue;
            return false;
        }
        struct stat made
        {
        }, named{};
        if (::fstat(fd, &made) != 0 || ::lstat(temporary.constData(), &named) != 0 || named.st_dev != made.st_dev
            || named.st_ino != made.st_ino) {
            ::close(fd);
            continue;
        }
        const bool saved = writeAll(fd, text) && (!hasOld || ::fchmod(fd, old.st_mode & 07777) == 0) && ::fsync(fd) == 0
                && ::rename(temporary.constData(), path.constData()) == 0;
        if (!saved)
            ::unlink(temporary.constData());
        ::close(fd);
        return saved;
    }
    return false;
}

} // namespace

QString SettingsStore::currentUserFilePath()
{
    // Where QSettings puts the user's INI files on Linux; asking a QSettings would read the file already.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Vantreo/Brev.conf");
}

std::optional<std::uint32_t> SettingsStore::readDword(const QString &name) const
{
    if (!isPlain(name))
        return std::nullopt;
    return ReadIniDword(readSettingsFile(QFile::encodeName(m_filePath)).value_or(QByteArray()), name.toLatin1());
}

bool SettingsStore::create() const
{
    const QFileInfo info(m_filePath);
    QFile file(m_filePath);
    // NewOnly (O_EXCL): whatever stands at the path, a file made meanwhile included, is left as it is.
    return info.isFile()
            || (QDir().mkpath(info.path())
                && (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || QFileInfo(m_filePath).isFile()));
}

bool SettingsStore::writeDword(const QString &name, std::uint32_t value) const
{
    const QString target = replacedFile(m_filePath);
    const QFileInfo info(target);
    if (!isPlain(name) || !QDir().mkpath(info.path()))
        return false;
    // A Qt program saving the same file with QSettings holds "<file>.lock" meanwhile: its change is waited for.
    for (int waitedMs = 0; isHeld(QFile::encodeName(m_filePath) + ".lock"); waitedMs += 10) {
        if (waitedMs >= 1000)
            return false;
        ::usleep(10'000);
    }
    // No name filter: QDir would match it with a regular expression.
    for (const QString &entry : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isLeftoverOf(entry, info.fileName()))
            removeUnlessHeld(QFile::encodeName(info.dir().filePath(entry)));
    const std::optional<QByteArray> old = readSettingsFile(QFile::encodeName(m_filePath));
    if (!old)
        return false;
    QByteArray text = WithIniDword(*old, name.toLatin1(), value);
    if (text.size() > MaximumSettingsFileBytes)
        text = WithIniDword({}, name.toLatin1(), value);
    return replaceFile(target, text);
}

} // namespace platform
