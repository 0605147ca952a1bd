#include "platform/IniText.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// What QSettings skips before a line: vertical tabs and form feeds belong to the line.
bool isSkippedBeforeLine(char c)
{
    return c == ' ' || c == '\t' || isLineEnd(c);
}

// One line of the text as QSettings cuts it: [start, end), with its first '=' outside double quotes at `equals`.
struct IniLine
{
    qsizetype start = 0, end = 0, equals = -1;
};

// The line from `position` on; `position` moves to its end. False once no line is left. A line ends at a line feed
// or a carriage return outside double quotes, or at a ';' outside them, whose comment the next call skips: a ';'
// where a line starts makes the rest of it a comment. A backslash takes the byte after it into the line, so that
// a backslash at the end of a line continues it on the next ("\r\n" and "\n\r" count as one line end there).
bool nextLine(QByteArrayView text, qsizetype &position, IniLine &line)
{
    const qsizetype size = text.size();
    qsizetype start = position;
    while (start < size && isSkippedBeforeLine(text[start]))
        ++start;
    qsizetype equals = -1;
    bool quoted = false;
    qsizetype i = start;
    while (i < size) {
        const char c = text[i];
        if (c == ';' && i == start) {
            while (i < size && !isLineEnd(text[i]))
                ++i;
            while (i < size && isSkippedBeforeLine(text[i]))
                ++i;
            start = i;
            continue;
        }
        if (!quoted && (isLineEnd(c) || c == ';'))
            break;
        ++i;
        if (c == '=' && !quoted && equals < 0) {
            equals = i - 1;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i < size) {
            const char next = text[i++];
            if (i < size && isLineEnd(next) && isLineEnd(text[i]) && text[i] != next)
                ++i;
        }
    }
    position = i;
    line = {start, i, equals};
    return i > start;
}

// A key as QSettings reads it: "%" and two hexadecimal digits, or "%U" and four, stand for that character, and a
// backslash for "/".
QString unescapedKey(QByteArrayView key)
{
    const QString text = QString::fromUtf8(key);
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            const qsizetype first = wide ? i + 2 : i + 1;
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                    first + digits <= text.size() ? QStringView(text).sliced(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                result += QChar(code);
                i = first + digits;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The text QSettings makes of a value, or nothing where it makes a list (a comma outside double quotes) or
// something other than a text ("@ByteArray(…)", "@Variant(…)"…). Spaces and tabs are skipped before the value
// and after a closing quote; those at the end go unless the value holds a quote, but never those an escape made.
// The escapes are C's (\n, \x41, \101, with as many digits as follow, counted in 16 bits); a backslash before a
// line end continues the value, and a backslash before any other character drops both.
std::optional<QString> valueText(QByteArrayView value)
{
    QString text;
    bool quoted = false;
    bool hasQuote = false;
    qsizetype keep = 0;
    qsizetype i = 0;
    const qsizetype size = value.size();
    const auto skipBlanks = [&] {
        while (i < size && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        keep = text.size();
    };
    // False where the value ends inside an escape (a backslash, "\x" or the digits of one): QSettings then keeps
    // the blanks at its end.
    bool cutEnd = true;
    skipBlanks();
    while (i < size) {
        const char c = value[i];
        if (c == '\\') {
            if (++i == size) {
                cutEnd = false;
                break;
            }
            const char escaped = value[i++];
            static constexpr char simple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                 {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                 {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto *found = std::find_if(std::begin(simple), std::end(simple),
                                             [escaped](const char(&pair)[2]) { return pair[0] == escaped; });
            if (found != std::end(simple)) {
                text += QLatin1Char(found[0][1]);
            } else if ((escaped == 'x' && i < size && hexDigit(value[i]) >= 0) || octalDigit(escaped) >= 0) {
                const bool hex = escaped == 'x';
                char16_t code = hex ? 0 : char16_t(octalDigit(escaped));
                for (int digit; i < size && (digit = hex ? hexDigit(value[i]) : octalDigit(value[i])) >= 0; ++i)
                    code = char16_t((code << (hex ? 4 : 3)) | digit);
                text += QChar(code);
                if (i == size) {
                    cutEnd = false;
                    break;
                }
            } else if (escaped == 'x' && i == size) {
                cutEnd = false;
                break;
            } else if (isLineEnd(escaped) && i < size && isLineEnd(value[i]) && value[i] != escaped) {
                ++i;
            }
            keep = text.size();
        } else if (c == '"') {
            ++i;
            hasQuote = true;
            quoted = !quoted;
            if (!quoted)
                skipBlanks();
        } else if (c == ',' && !quoted) {
            return std::nullopt;
        } else {
            qsizetype run = i + 1;
            while (run < size && value[run] != '\\' && value[run] != '"' && value[run] != ',')
                ++run;
            text += QString::fromUtf8(value.sliced(i, run - i));
            i = run;
        }
    }
    if (cutEnd && !hasQuote) {
        qsizetype end = text.size();
        while (end > keep && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
            --end;
        text.truncate(end);
    }
    if (text.startsWith(u'@')) {
        // QSettings' own form of a text; "@@…" and the other forms make no integer.
        if (text.startsWith(QLatin1String("@String(")) && text.endsWith(u')'))
            return text.sliced(8, text.size() - 9);
        return std::nullopt;
    }
    return text;
}

// The key's last line in [General] or before any section (start -1: none), and the end of the first [General]
// line's own bytes (-1: none) and where the text begins after a UTF-8 byte order mark (QSettings skips one).
struct KeyLine
{
    IniLine line{-1, -1, -1};
    qsizetype firstGeneralEnd = -1;
    qsizetype body = 0;
};

KeyLine findKeyLine(QByteArrayView text, QByteArrayView key)
{
    KeyLine found;
    found.body = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const QString wanted = QString::fromLatin1(key);
    bool general = true;
    IniLine line;
    for (qsizetype position = found.body; nextLine(text, position, line);) {
        const QByteArrayView bytes = text.sliced(line.start, line.end - line.start);
        if (bytes.startsWith('[')) {
            const qsizetype close = bytes.indexOf(']') < 0 ? bytes.size() : bytes.indexOf(']');
            general = bytes.sliced(1, close - 1).trimmed().compare("general", Qt::CaseInsensitive) == 0;
            if (general && found.firstGeneralEnd < 0)
                found.firstGeneralEnd = line.end;
        } else if (general && line.equals >= 0) {
            const QByteArrayView lineKey = bytes.first(line.equals - line.start).trimmed();
            if (lineKey == key || unescapedKey(lineKey) == wanted)
                found.line = line;
        }
    }
    return found;
}

} // namespace

std::optional<std::uint32_t> ReadIniDword(QByteArrayView text, QByteArrayView key)
{
    const IniLine line = findKeyLine(text, key).line;
    if (line.start < 0)
        return std::nullopt;
    const std::optional<QString> value = valueText(text.sliced(line.equals + 1, line.end - line.equals - 1));
    bool ok = false;
    const qlonglong number = value ? value->toLongLong(&ok, 10) : 0;
    return ok && number >= INT32_MIN && number <= UINT32_MAX ? std::optional(std::uint32_t(number)) : std::nullopt;
}

QByteArray WithIniDword(QByteArray text, QByteArrayView key, std::uint32_t value)
{
    const QByteArray line = key.toByteArray() + '=' + QByteArray::number(value);
    const KeyLine found = findKeyLine(text, key);
    if (found.line.start >= 0)
        return text.replace(found.line.start, found.line.end - found.line.start, line);
    if (found.firstGeneralEnd >= 0) {
        // After a comment on the [General] line, not into it.
        qsizetype end = found.firstGeneralEnd;
        if (end < text.size() && text[end] == ';')
            while (end < text.size() && !isLineEnd(text[end]))
                ++end;
        return text.insert(end, '\n' + line);
    }
    return text.insert(found.body, "[General]\n" + line + '\n');
}

} // namespace platform
