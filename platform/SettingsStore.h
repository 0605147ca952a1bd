#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The per-user store of the program's settings: one INI file (on Linux ~/.config/Vantreo/Brev.conf, honouring
// XDG_CONFIG_HOME) in the format of QSettings. Values are 32-bit integers ("DWORDs") or anything else; the
// program reads and writes only DWORDs. Nothing here is ever fatal or reported, and nothing blocks on what stands
// at the path:
// - only a regular file (or a link to one) of at most MaximumSettingsFileBytes is read as settings; anything
//   else there (a FIFO, a socket, a device, a folder) reads as empty and is never opened nor replaced;
// - a larger regular file is no settings file of ours: it reads as empty and a write replaces it with a file
//   holding the written value alone;
// - an unreadable or corrupt file reads as empty, a failed write leaves the file as it was.
class SettingsStore {
public:
    explicit SettingsStore(QString filePath);

    // The user's store of organisation "Vantreo", application "Brev": the file QSettings uses for them, found
    // without opening it.
    static SettingsStore forCurrentUser();
    static QString currentUserFilePath();

    const QString& filePath() const { return m_filePath; }

    // The value when it is stored as an integer text in 32 bits; a negative one reads as its unsigned 32-bit
    // value. Missing, of another type or unreadable: nothing.
    std::optional<std::uint32_t> readDword(const QString& name) const;

    // Creates the store, empty, when it does not exist yet (with its folder); an existing file is left as it is.
    // True when the file exists afterwards.
    bool create() const;

    // Replaces the value, whatever its type was. The file is replaced atomically (written aside, then renamed),
    // so a crash leaves the old file or the new one; what earlier interrupted saves left beside it is removed.
    // Waits for a save of another living process, up to a second, never for a lock a dead one left. The new
    // file is never larger than MaximumSettingsFileBytes: the value alone is written when the other values
    // would make it so. True when the new file is in place.
    bool writeDword(const QString& name, std::uint32_t value) const;

private:
    QString m_filePath;
};

// The largest file read as settings, in bytes; the program's own file holds a few dozen.
inline constexpr qint64 MaximumSettingsFileBytes = 64 * 1024;

// The integer text of a stored value as a DWORD: decimal, optionally signed, within −2^31 … 2^32 − 1.
std::optional<std::uint32_t> DwordFromText(const QString& text);

} // namespace platform
