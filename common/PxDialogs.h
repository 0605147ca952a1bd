#pragma once

#include <QString>

#include <cstdint>

// Languages, the About box's texts and the About box itself.
namespace PxDialogs {

// Rows of the string tables, in this order.
enum Language : std::uint8_t { English, Czech, German, Spanish, Portuguese, French, Italian, Russian };
inline constexpr int LanguageCount = 8;

// The language of every text the program shows; set once at start-up by PickLanguage.
inline std::uint8_t LangIndex = English;

// The language row for a Windows primary language identifier; languages without a row keep the current one.
std::uint8_t LangIndexFor(std::uint8_t primaryLanguage, std::uint8_t current);

// Sets LangIndex from the system's default language.
void PickLanguage();

// Texts of the About box: 0 caption, 1 "Version", 2 the freeware line, 3 the copyright notice (a blank and a year
// follow it), 4 "Web", 5 "E-mail", 6 the button.
inline constexpr int DialogStringCount = 7;
extern const char16_t *const DialogStrings[LanguageCount][DialogStringCount];

// The name of this program's page on the maker's web site; the start-up sets it.
inline QString PageName;

// The maker's web site (scheme and host, no trailing "/") and e-mail address (without "mailto:").
inline constexpr char16_t MakerSite[] = u"https://vantreo.example";
inline constexpr char16_t MakerEmail[] = u"brevolo@vantreo.example";

} // namespace PxDialogs
