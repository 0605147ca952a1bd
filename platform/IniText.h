#pragma once

// The text of a QSettings INI file as QSettings reads it, for one plain key of [General] holding an integer: where
// its line stands and what it holds, and the text with that line rewritten. Every other byte is kept.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace platform {

// The value QSettings reads under `key` (ASCII letters and digits) of [General] or of the lines before any section,
// when it is a text holding a decimal integer in −2^31 … 2^32 − 1; a negative one is taken as unsigned 32 bits.
std::optional<std::uint32_t> ReadIniDword(QByteArrayView text, QByteArrayView key);

// The text with the key's line (the last, which QSettings reads) replaced by "<key>=<value>"; without one, the line
// goes after the first [General] line, or with a [General] line of its own at the start.
QByteArray WithIniDword(QByteArray text, QByteArrayView key, std::uint32_t value);

} // namespace platform
