#pragma once

#include <QString>

#include <chrono>

namespace platform {

// The lock that keeps two writers of one settings file apart: the file "<settings>.lock" beside it, held with
// flock() for as long as this object lives. It uses the same file and contents as QLockFile, which also holds
// flock() on it, so a Qt program saving the same file through QSettings waits for us and we for it.
//
// A lock file that no living process holds — left by a writer killed before it could remove it, empty or not,
// however young — is taken over at once: the kernel drops a dead process's flock(), so "held" means "held by a
// living process". Only a lock that a living process holds is waited for, and only up to `patience`.
class SettingsFileLock {
public:
    SettingsFileLock(const QString& settingsPath, std::chrono::milliseconds patience);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    bool isLocked() const { return m_fd >= 0; }

private:
    QString m_lockPath;
    int m_fd = -1;
};

// Removes a lock file (ours or QLockFile's) that is a regular file no living process holds; it is held while it
// is removed, so that no one can take it in between. True when it was removed. Never blocks.
bool RemoveUnheldLockFile(const QString& path);

} // namespace platform
