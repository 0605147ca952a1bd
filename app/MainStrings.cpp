/*
 * Defines the text tables that MainStrings.h declares, one row per language in PxDialogs' language
 * order. Each row's columns follow the header's numbering: MainStrings[row][2], for example, is
 * the message the alert window shows, and [row][3] is its OK button.
 */
#include "app/MainStrings.h"

namespace F_Brev {

// Languages without their own text keep the English one here, in the table.
const char16_t *const MainStrings[PxDialogs::LanguageCount][MainStringCount] = {
        {u"Start", u"Stop", u"Your tea is prepared", u"OK"}, {u"Start", u"Stop", u"Váš čaj je připraven", u"OK"},
        {u"Start", u"Stopp", u"Ihr Tee ist fertig", u"OK"},  {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
        {u"Start", u"Stop", u"Your tea is prepared", u"OK"}, {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
        {u"Start", u"Stop", u"Il suo tè è pronto", u"OK"},   {u"Старт", u"Стоп", u"Ваш чай готов", u"OK"},
};

// Column 0 is the step up and column 1 the step down; every language has its own text here.
const char16_t *const StepStrings[PxDialogs::LanguageCount][StepStringCount] = {
        {u"15 seconds longer", u"15 seconds shorter"},  {u"O 15 sekund více", u"O 15 sekund méně"},
        {u"15 Sekunden länger", u"15 Sekunden kürzer"}, {u"15 segundos más", u"15 segundos menos"},
        {u"Mais 15 segundos", u"Menos 15 segundos"},    {u"15 secondes de plus", u"15 secondes de moins"},
        {u"15 secondi in più", u"15 secondi in meno"},  {u"На 15 секунд больше", u"На 15 секунд меньше"},
};

// "%1" stays in the text for the caller to replace with the remaining time; depending on the
// language it stands before or after the words.
const char16_t *const TrayStrings[PxDialogs::LanguageCount][TrayStringCount] = {
        {u"%1 left", u"Show Brevolo"},      {u"Zbývá %1", u"Zobrazit Brevolo"},
        {u"Noch %1", u"Brevolo anzeigen"},  {u"Quedan %1", u"Mostrar Brevolo"},
        {u"Faltam %1", u"Mostrar Brevolo"}, {u"Il reste %1", u"Afficher Brevolo"},
        {u"Mancano %1", u"Mostra Brevolo"}, {u"Осталось %1", u"Показать Brevolo"},
};

// One reason per language, so this is a single row of texts rather than a table of columns.
const char16_t *const SessionEndReasons[PxDialogs::LanguageCount] = {
        u"The tea is steeping",   u"Čaj se louhuje", u"Der Tee zieht",        u"El té está en infusión",
        u"O chá está em infusão", u"Le thé infuse",  u"Il tè è in infusione", u"Чай заваривается",
};

} // namespace F_Brev
