/*
 * Finds the language that messages should appear in from the POSIX locale variables and turns it
 * into a Windows primary language identifier. MessageLocaleName takes the first non-empty variable
 * through an EnvironmentReader, so a caller can supply any environment. PrimaryLanguageOfLocale
 * cuts the language part off that name and looks it up in a fixed table, falling back to English.
 * SystemDefaultPrimaryLanguage joins the two with a reader over the process environment.
 */
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// ISO 639-1 codes and their Windows primary language identifiers.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 40> languageIds{{
        {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08},
        {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10},
        {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
        {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E},
        {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26},
}};

bool isLowerAscii(char c)
{
    return c >= 'a' && c <= 'z';
}

} // namespace

std::string MessageLocaleName(const EnvironmentReader &environment)
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(name);
        if (!value.empty())
            return value;
    }
    return {};
}

std::uint8_t PrimaryLanguageOfLocale(std::string_view localeName)
{
    // language[_territory][.codeset][@modifier], the language two or three lowercase letters
    const auto languageEnd = std::min(localeName.find_first_of("_.@"), localeName.size());
    // For "pt_BR.UTF-8" the first separator is at 2, giving "pt" and then 0x16. With no separator
    // find_first_of returns npos, which min turns into the whole length, so "de" stays "de".
    const std::string_view language = localeName.substr(0, languageEnd);
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), isLowerAscii))
        return primary_language::English;
    const auto *match = std::find_if(languageIds.begin(), languageIds.end(),
                                     [&](const auto &entry) { return entry.first == language; });
    // "nb", "nn" and "no" all give 0x14. A well-formed code without an entry, such as "fil", gives
    // English.
    return match != languageIds.end() ? match->second : primary_language::English;
}

std::uint8_t SystemDefaultPrimaryLanguage()
{
    const auto environment = [](const char *name) {
        const char *value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return PrimaryLanguageOfLocale(MessageLocaleName(environment));
}

} // namespace platform
