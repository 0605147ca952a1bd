#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The per-user settings, an INI file of QSettings (~/.config/Vantreo/Brev.conf, honouring XDG_CONFIG_HOME), whose
// plain keys of [General] (ASCII letters and digits) holding integers ("DWORDs") the program reads as QSettings reads
// them and rewrites on their own lines, keeping every other byte. Nothing here is ever fatal or reported. Reading
// never blocks: only a regular file (or a link to one) of at most MaximumSettingsFileBytes is read; anything else
// there (a FIFO, a socket, a device, a folder) is never opened nor replaced and, like a larger or unreadable file,
// reads as empty. A save waits, up to a second, only for a Qt program saving the same file at that moment.
class SettingsStore
{
public:
    explicit SettingsStore(QString filePath) : m_filePath(std::move(filePath)) { }

    // The file QSettings uses for organisation "Vantreo", application "Brev", found without opening it.
    static QString currentUserFilePath();
    static SettingsStore forCurrentUser() { return SettingsStore(currentUserFilePath()); }

    // The value when its text is a decimal integer in −2^31 … 2^32 − 1, a negative one read as unsigned 32 bits.
    std::optional<std::uint32_t> readDword(const QString &name) const;
    // Creates the file, empty, with its folder, when nothing stands there. True when the file exists.
    bool create() const;
    // Replaces the file atomically: a crash leaves the old file or the new one, saves at the same time each put a
    // whole file in place, and a save that cannot write the whole text (a full disk, a quota, the file size limit)
    // leaves the old file as it was. Where the path is a symbolic link, the file it leads to is replaced. What
    // interrupted saves of ours left beside the file, and no living process holds, goes first; nothing else there
    // is ever removed. A living holder of QSettings' lock file ("<file>.lock") is waited for up to a second. Other
    // values that would make the file too large are dropped. False when the file stays as it was.
    bool writeDword(const QString &name, std::uint32_t value) const;

private:
    QString m_filePath;
};

// The largest file read as settings, in bytes; the program's own file holds a few dozen.
inline constexpr qint64 MaximumSettingsFileBytes = 64 * 1024;

} // namespace platform
