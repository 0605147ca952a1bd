#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The per-user store of the program's settings: one INI file (on Linux ~/.config/Vantreo/Brev.conf, honouring
// XDG_CONFIG_HOME). Values are 32-bit integers ("DWORDs") or anything else; the program reads and writes only
// DWORDs. Nothing here is ever fatal or reported: an unreadable or corrupt file reads as empty, a failed write
// leaves the file as it was.
class SettingsStore {
public:
    explicit SettingsStore(QString filePath);

    // The user's store of organisation "Vantreo", application "Brev".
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
    // so a crash leaves the old file or the new one. True when the new file is in place.
    bool writeDword(const QString& name, std::uint32_t value) const;

private:
    QString m_filePath;
};

// The integer text of a stored value as a DWORD: decimal, optionally signed, within −2^31 … 2^32 − 1.
std::optional<std::uint32_t> DwordFromText(const QString& text);

} // namespace platform
