/*
 * Maps the system's primary language to a row of the About box's string table, and holds that
 * table, one row per Language in enum order.
 */
#include "common/PxDialogs.h"

#include "platform/SystemLanguage.h"

namespace PxDialogs {

namespace pl = platform::primary_language;

// Only seven languages have a case here; any other identifier, English included, returns
// `current`. PickLanguage passes LangIndex as `current`, so LangIndex stays English unless it was
// set earlier.
std::uint8_t LangIndexFor(std::uint8_t primaryLanguage, std::uint8_t current)
{
    switch (primaryLanguage) {
    case pl::Czech:
        return Czech;
    case pl::German:
        return German;
    case pl::Spanish:
        return Spanish;
    case pl::Portuguese:
        return Portuguese;
    case pl::French:
        return French;
    case pl::Italian:
        return Italian;
    case pl::Russian:
        return Russian;
    default:
        return current;
    }
}

void PickLanguage()
{
    LangIndex = LangIndexFor(platform::SystemDefaultPrimaryLanguage(), LangIndex);
}

// One copyright notice for every language; the About box appends a blank and the year.
#define BREVOLO_COPYRIGHT u"Copyright © Vantreo"

const char16_t *const DialogStrings[LanguageCount][DialogStringCount] = {
        {u"About", u"Version", u"This program is freeware.", BREVOLO_COPYRIGHT, u"Web", u"E-mail", u"OK"},
        {u"O programu", u"Verze", u"Tento program je freeware.", BREVOLO_COPYRIGHT, u"Web", u"E-mail", u"OK"},
        {u"Über das Programm", u"Version", u"Dieses Programm ist Freeware.", BREVOLO_COPYRIGHT, u"Web", u"E-mail",
         u"OK"},
        {u"Sobre programa", u"Versión", u"Este programa es gratuito.", BREVOLO_COPYRIGHT, u"Web", u"E-mail", u"OK"},
        {u"Sobre programa", u"Versão", u"Este programa é gratuito.", BREVOLO_COPYRIGHT, u"Web", u"E-mail", u"OK"},
        {u"Sur le programme", u"Version", u"Ce programme est un logiciel gratuit.", BREVOLO_COPYRIGHT, u"Web",
         u"E-mail", u"OK"},
        {u"Sul programma", u"Versione", u"Questo programma è gratuito.", BREVOLO_COPYRIGHT, u"Web", u"E-mail", u"OK"},
        {u"О программе", u"Версия", u"Эта программа бесплатна.", BREVOLO_COPYRIGHT, u"Web", u"E-mail", u"OK"},
};

#undef BREVOLO_COPYRIGHT

} // namespace PxDialogs
