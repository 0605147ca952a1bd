#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Windows primary language identifiers (the low 8 bits of a language identifier) of the languages the program
// tells apart, and the one it falls back to.
namespace primary_language {
inline constexpr std::uint8_t Czech = 0x05;
inline constexpr std::uint8_t German = 0x07;
inline constexpr std::uint8_t English = 0x09;
inline constexpr std::uint8_t Spanish = 0x0A;
inline constexpr std::uint8_t French = 0x0C;
inline constexpr std::uint8_t Italian = 0x10;
inline constexpr std::uint8_t Portuguese = 0x16;
inline constexpr std::uint8_t Russian = 0x19;
} // namespace primary_language

// Reads an environment variable; an empty result counts as unset.
using EnvironmentReader = std::function<std::string(const char *name)>;

// The locale name that decides the language of messages: LC_ALL, then LC_MESSAGES, then LANG; empty when all
// three are unset or empty.
std::string MessageLocaleName(const EnvironmentReader &environment);

// The Windows primary language identifier of a POSIX locale name such as "pt_BR.UTF-8" or "de_AT@euro".
// "C", "POSIX", an empty name, anything malformed and a language without a Windows identifier in our table
// count as English, the language every system can show.
std::uint8_t PrimaryLanguageOfLocale(std::string_view localeName);

// The system's default language as a primary language identifier, from the process environment.
std::uint8_t SystemDefaultPrimaryLanguage();

} // namespace platform
