#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

// A four-part file version such as 2.1.15.35, each part 16 bits wide.
using FileVersion = std::array<std::uint16_t, 4>;

// The file version that an executable carries in its ELF package note (section ".note.package": owner "FDO",
// type 0xcafe1a7e, a JSON object whose "version" field holds four numbers joined by dots). Nothing when the file
// cannot be read, is not ELF, is damaged, or has no such note. Never reads outside the file's bytes.
std::optional<FileVersion> ReadFileVersion(const QString &path);

// The same from an image of a file already in memory.
std::optional<FileVersion> FileVersionFromElfImage(const QByteArray &image);

// "2.1.15.35" as a version; anything but four decimal numbers of 0 … 65535 joined by dots gives nothing.
std::optional<FileVersion> ParseFileVersion(const QString &text);

} // namespace platform
