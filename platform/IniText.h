#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// QSettings' INI format applied to text in memory: the text is parsed and written by QSettings itself, in a
// private temporary folder (named brevolo-settings-<process id>-XXXXXX, in the system's temporary folder), so that the settings file keeps exactly the format Qt programs read and write.

// The value of `key` in the text (an invalid QVariant when the key is missing); nothing when QSettings reports
// the text as malformed or it cannot be parsed at all.
std::optional<QVariant> IniValue(const QByteArray& text, const QString& key);

// The text with `key` set to `value`, everything else as QSettings keeps it (parts it cannot parse are dropped).
// Nothing when the text could not be produced.
std::optional<QByteArray> IniWithValue(const QByteArray& text, const QString& key, const QVariant& value);

// Removes the private folders of processes that were killed while they parsed or wrote a text; folders of
// living processes, and any folder holding anything else, are left alone.
void RemoveDeadScratchFolders();

} // namespace platform
