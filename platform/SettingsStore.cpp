#include "platform/SettingsStore.h"

#include "platform/IniText.h"
#include "platform/SaveLeftovers.h"
#include "platform/SettingsFileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a save waits for another living process's save of the same file.
constexpr auto savePatience = std::chrono::milliseconds(1000);

struct SettingsFileText {
    enum Kind {
        Missing,     // nothing at the path (or a link to nothing)
        Ours,        // a regular file small enough to be settings; `text` holds it
        Implausible, // a regular file too large to be settings of ours
        NotAFile,    // a FIFO, socket, device or folder: never opened, never replaced
        Unreadable,  // a regular file we may not read
    };
    Kind kind = Missing;
    QByteArray text;
};

// Reads the file without ever blocking: what it is comes from stat(), which does not open it, and only a regular
// file is opened (and checked once more after opening, in case it was swapped).
SettingsFileText readSettingsFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return {errno == ENOENT ? SettingsFileText::Missing : SettingsFileText::Unreadable, {}};
    if (!S_ISREG(status.st_mode))
        return {SettingsFileText::NotAFile, {}};
    if (status.st_size > MaximumSettingsFileBytes)
        return {SettingsFileText::Implausible, {}};

    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {SettingsFileText::Unreadable, {}};
    SettingsFileText result{SettingsFileText::Ours, {}};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.kind = SettingsFileText::NotAFile;
    } else {
        // One byte more than allowed tells a file that grew since stat() from one that fits.
        QByteArray buffer(MaximumSettingsFileBytes + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + filled, std::size_t(buffer.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.kind = SettingsFileText::Unreadable;
                break;
            }
            if (n == 0)
                break;
            filled += n;
        }
        if (filled > MaximumSettingsFileBytes)
            result.kind = SettingsFileText::Implausible;
        else if (result.kind == SettingsFileText::Ours)
            result.text = buffer.left(filled);
    }
    ::close(fd);
    return result;
}

bool replaceFile(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace

SettingsStore::SettingsStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString SettingsStore::currentUserFilePath()
{
    // Where QSettings puts the user's INI files on Linux; asking a QSettings would read the file already.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vantreo/Brev.conf");
}

SettingsStore SettingsStore::forCurrentUser()
{
    return SettingsStore(currentUserFilePath());
}

std::optional<std::uint32_t> DwordFromText(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::optional<std::uint32_t> SettingsStore::readDword(const QString& name) const
{
    const SettingsFileText file = readSettingsFile(m_filePath);
    if (file.kind != SettingsFileText::Ours)
        return std::nullopt;
    const std::optional<QVariant> value = IniValue(file.text, name);
    // An INI file gives back plain text; lists and "@Variant(…)" values come back as other types.
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return DwordFromText(value->toString());
}

bool SettingsStore::create() const
{
    const QFileInfo file(m_filePath);
    if (file.exists())
        return file.isFile();
    if (!QDir().mkpath(file.path()))
        return false;
    // NewOnly: a file that appeared meanwhile is not emptied.
    QFile created(m_filePath);
    return created.open(QIODevice::WriteOnly | QIODevice::NewOnly) || QFileInfo(m_filePath).isFile();
}

bool SettingsStore::writeDword(const QString& name, std::uint32_t value) const
{
    if (!QDir().mkpath(QFileInfo(m_filePath).path()))
        return false;
    const SettingsFileLock lock(m_filePath, savePatience);
    if (!lock.isLocked())
        return false;
    RemoveSaveLeftovers(m_filePath);
    RemoveDeadScratchFolders();

    const SettingsFileText file = readSettingsFile(m_filePath);
    if (file.kind == SettingsFileText::NotAFile || file.kind == SettingsFileText::Unreadable)
        return false;
    const QString text = QString::number(value);
    std::optional<QByteArray> next = IniWithValue(file.text, name, text);
    // Other values that would make the file too large to be read again are dropped rather than the preset.
    if (next && next->size() > MaximumSettingsFileBytes)
        next = IniWithValue({}, name, text);
    return next && replaceFile(m_filePath, *next);
}

} // namespace platform
