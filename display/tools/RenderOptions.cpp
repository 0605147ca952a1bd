/*
 * Parses indicator-render's argument list into RenderOptions in one left-to-right pass, and
 * supplies the usage text. Flags set booleans. Options that take a value consume the next
 * argument, which a small parser checks as a size, a scale or a NAME=VALUE assignment. The first
 * unknown option, missing value or malformed value ends parsing with a message and no options.
 * Assignments are only split here; their names and values are checked later against the display's
 * properties.
 */
#include "display/tools/RenderOptions.h"

#include "display/DevicePixels.h"

#include <algorithm>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// The largest side a control can have (the platform's window limit).
constexpr int maximumSide = 32767;

ParsedOptions failure(const QString &message)
{
    return {std::nullopt, message};
}

std::optional<int> sizeSide(const QString &text)
{
    // Digits only: no sign, no spaces, no hexadecimal.
    if (text.isEmpty() || text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = text.toInt();
    if (value < 1 || value > maximumSide)
        return std::nullopt;
    return value;
}

std::optional<QSize> parseSize(const QString &text)
{
    // Only a lowercase x separates, and the split is at the first one. "800x600" gives 800 and
    // 600, while "8x6x4" leaves "6x4" as the height, which fails the digit check.
    const qsizetype x = text.indexOf(u'x');
    if (x < 0)
        return std::nullopt;
    const auto width = sizeSide(text.left(x));
    const auto height = sizeSide(text.mid(x + 1));
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

// A device pixel ratio: a plain decimal number (no exponent, no sign) above 0 and up to the largest ratio drawn
// at device resolution.
std::optional<double> parseScale(const QString &text)
{
    if (text.isEmpty() || text.size() > 8
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value > 0) || value > MaximumDevicePixelRatio)
        return std::nullopt;
    return value;
}

std::optional<PropertyAssignment> parseAssignment(const QString &text)
{
    const qsizetype equals = text.indexOf(u'=');
    // -1 means there is no '=', and 0 means an empty name. The value may be empty and may itself
    // hold '=': "a=b=c" gives the name a and the value b=c.
    if (equals <= 0)
        return std::nullopt;
    return PropertyAssignment{text.left(equals), text.mid(equals + 1)};
}

} // namespace

ParsedOptions ParseRenderArguments(const QStringList &arguments)
{
    RenderOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        // Consumes the next argument by advancing i, so the loop does not read it again as an
        // option. The value is taken as it stands even if it starts with --, so "--size --hover"
        // fails as a bad size.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        if (option == u"--no-load") {
            options.load = false;
        } else if (option == u"--hover") {
            options.hover = true;
        } else if (option == u"--dump") {
            options.dump = true;
        } else if (option == u"--help" || option == u"-h") {
            // --help only sets a flag. Parsing goes on, so a bad option after it still fails.
            options.help = true;
        } else if (option == u"--size") {
            const auto text = value();
            if (!text)
                return failure(QStringLiteral("--size needs a value WxH"));
            const auto size = parseSize(*text);
            if (!size)
                return failure(QStringLiteral("--size wants WxH with whole numbers from 1 to %1, not \"%2\"")
                                       .arg(maximumSide)
                                       .arg(*text));
            // A later --size replaces an earlier one, and the same holds for --scale.
            options.size = size;
        } else if (option == u"--scale") {
            const auto text = value();
            if (!text)
                return failure(QStringLiteral("--scale needs a value RATIO"));
            const auto scale = parseScale(*text);
            if (!scale)
                return failure(QStringLiteral("--scale wants a number above 0 and at most %1, not \"%2\"")
                                       .arg(MaximumDevicePixelRatio)
                                       .arg(*text));
            options.scale = *scale;
        } else if (option == u"--set" || option == u"--after") {
            const auto text = value();
            if (!text)
                return failure(QStringLiteral("%1 needs a value NAME=VALUE").arg(option));
            const auto assignment = parseAssignment(*text);
            if (!assignment)
                return failure(QStringLiteral("%1 wants NAME=VALUE, not \"%2\"").arg(option, *text));
            (option == u"--set" ? options.set : options.after).push_back(*assignment);
        } else if (option == u"--out") {
            const auto text = value();
            // A missing value and an empty one get the same message.
            if (!text || text->isEmpty())
                return failure(QStringLiteral("--out needs a file name"));
            options.out = *text;
        } else {
            return failure(QStringLiteral("unknown option \"%1\"").arg(option));
        }
    }
    // An empty message marks success; help and the other settings are left for the caller to act
    // on.
    return {options, {}};
}

QString RenderUsage()
{
    // The value forms named here are the ones PropertyValueFromText accepts.
    return QStringLiteral(
            "usage: indicator-render [--size WxH] [--set NAME=VALUE]... [--no-load] [--after NAME=VALUE]... [--hover]\n"
            "                        [--out FILE.png] [--scale RATIO] [--dump]\n"
            "Builds the segment display as a form would (size, stored properties, Loaded), then writes the\n"
            "--after properties, lets the mouse enter with --hover, and writes what the control shows.\n"
            "--scale draws the picture as a screen of that pixel ratio shows it (2 for 200 %); the dump is\n"
            "always in logical pixels.\n"
            "Values: enumerations by name (ik9segment), whole numbers, colours as numbers (0x00BBGGRR) or\n"
            "names (clBtnFace), materials (BackMaterial, ForeMaterial) as image files, strings as given.\n");
}
