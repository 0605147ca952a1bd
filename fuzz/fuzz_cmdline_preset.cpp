// Fuzz target for the command-line preset: any argument list and separator must give 0 or a preset of 1 to 3599,
// and must agree with a reference reading built on std::from_chars.
//
// Input layout: byte 0 picks the separator, bit 0 of byte 1 picks how the rest is read (UTF-8, or raw UTF-16 code
// units that may hold unpaired surrogates); the rest, split at each line feed, are the arguments after the
// program's path.

#include "app/CommandLinePreset.h"
#include "common/PxUtils.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::array<char16_t, 10> separators{u':', u'.', u'-', u'+', u' ', u'/', u'0', u'h', u'\u066B', u'\uFF1A'};

QString textFrom(const std::uint8_t *data, std::size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.append(QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8)));
    return text;
}

// The integer reading the program promises, written independently: ASCII only, leading blanks, an optional
// '+' (std::from_chars takes '-' itself but not '+'), and every character used.
std::optional<std::int32_t> referenceInteger(const QString &text)
{
    std::string ascii;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    std::string_view rest(ascii);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty())
        return std::nullopt;
    return value;
}

std::int32_t referencePreset(const QString &argument, QChar separator)
{
    const qsizetype at = argument.indexOf(separator);
    if (at < 0)
        return 0;
    const std::int64_t minutes = referenceInteger(argument.left(at)).value_or(0);
    const std::int64_t seconds = referenceInteger(argument.mid(at + 1)).value_or(0);
    const std::int64_t total = minutes * 60 + seconds;
    return total >= 1 && total <= 3599 ? static_cast<std::int32_t>(total) : 0;
}

[[noreturn]] void fail(const char *what, const QString &text, long long got, long long expected)
{
    std::fprintf(stderr, "%s: \"%s\" gave %lld, expected %lld\n", what, text.toUtf8().constData(), got, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QChar separator(separators[data[0] % separators.size()]);
    const bool utf16 = (data[1] & 1) != 0;
    QStringList arguments{QStringLiteral("brevolo")};
    arguments.append(textFrom(data + 2, size - 2, utf16).split(u'\n'));

    for (const QString &argument : arguments) {
        const auto parsed = F_Brev::SignedDecimal(argument);
        const auto expected = referenceInteger(argument);
        if (parsed != expected)
            fail("SignedDecimal", argument, parsed.value_or(-1), expected.value_or(-1));
    }

    const std::int32_t preset = F_Brev::CmdLinePresetFrom(arguments, separator);
    if (preset != 0 && (preset < F_Brev::SmallestCmdLinePreset || preset > F_Brev::LargestCmdLinePreset))
        fail("out of range", arguments.join(u'\n'), preset, 0);
    const QString argument = PxUtils::NonSwitchParam(arguments, 1);
    const std::int32_t expected = referencePreset(argument, separator);
    if (preset != expected)
        fail("CmdLinePresetFrom", argument, preset, expected);
    return 0;
}
