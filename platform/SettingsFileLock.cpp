#include "platform/SettingsFileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(10);

// What QLockFile writes into a lock file: process id, program name, host name, machine id and boot id, one a
// line. A Qt program that finds our lock reads it as held by a living process on this machine.
QByteArray lockContents()
{
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return QByteArray::number(qint64(::getpid())) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// One try: the lock file's descriptor with flock() held, or -1. The file is opened or created and locked; if in
// between its holder removed it (and a third writer may have made a new one), our lock is on a file nobody else
// will look at, so the try counts as failed.
int tryLockOnce(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

SettingsFileLock::SettingsFileLock(const QString& settingsPath, std::chrono::milliseconds patience)
    : m_lockPath(settingsPath + QStringLiteral(".lock"))
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    for (auto waited = std::chrono::milliseconds(0);; waited += pollInterval) {
        m_fd = tryLockOnce(path);
        if (m_fd >= 0 || waited >= patience)
            break;
        QThread::msleep(static_cast<unsigned long>(pollInterval.count()));
    }
    if (m_fd < 0)
        return;
    // Whatever a dead holder left in the file is replaced by our own description.
    if (::ftruncate(m_fd, 0) != 0 || !writeAll(m_fd, lockContents())) {
        ::unlink(path.constData());
        ::close(m_fd);
        m_fd = -1;
    }
}

SettingsFileLock::~SettingsFileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a writer that opened the file before can tell from its name that it is gone.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}

bool RemoveUnheldLockFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool removed = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         sameFile(fd, name) && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace platform
