#pragma once

// The text of a QSettings INI file as QSettings reads it, for one plain key of [General] holding an integer: where
// its line stands and what it holds, and the text with that line rewritten. Every other byte is kept.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The value QSettings reads under `key` (ASCII letters and digits) of [General] or of the lines before any section,
// when it is a text holding a decimal integer in −2^31 … 2^32 − 1; a negative one is taken as unsigned 32 bits.
std::optional<std::uint32_t> ReadIniDword(QByteArrayView text, QByteArrayView key);

// The text with the key's line (the last, which QSettings reads) replaced by "<key>=<value>"; without one, the line
// goes after the first [General] line, or with a [General] line of its own at the start.
QByteArray WithIniDword(QByteArray text, QByteArrayView key, std::uint32_t value);

// The texts QSettings reads under `group` (ASCII letters and digits), each under its key below the group ("1/Name"),
// wherever they stand: in the group's sections ([group], [group\1]) or as "group\1\Name" in [General] or another
// section that leads to it. The last line of a key counts; values that are no texts (lists, byte arrays) are left
// out. Nothing when no line of the text has a key in the group.
std::optional<QMap<QString, QString>> ReadIniGroup(QByteArrayView text, QByteArrayView group);

// The text without any line of the group (its sections whole, comments in them included, and its keys elsewhere)
// and with a section [group] holding `values` (keys of ASCII letters, digits and "/") in their order, written as
// QSettings writes texts; every other byte is kept. The section goes at the end, or at the start where the end of
// the text would take it into an unfinished line (an open quote, a backslash at the end).
QByteArray WithIniGroup(QByteArray text, QByteArrayView group, const QList<std::pair<QString, QString>> &values);

} // namespace platform
