#include "app/MainStrings.h"

namespace F_Brev {

// Languages without their own text keep the English one here, in the table.
const char16_t *const MainStrings[PxDialogs::LanguageCount][MainStringCount] = {
        {u"Start", u"Stop", u"Your tea is prepared", u"OK"}, {u"Start", u"Stop", u"Váš čaj je připraven", u"OK"},
        {u"Start", u"Stopp", u"Ihr Tee ist fertig", u"OK"},  {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
        {u"Start", u"Stop", u"Your tea is prepared", u"OK"}, {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
        {u"Start", u"Stop", u"Il suo tè è pronto", u"OK"},   {u"Старт", u"Стоп", u"Ваш чай готов", u"OK"},
};

const char16_t *const StepStrings[PxDialogs::LanguageCount][StepStringCount] = {
        {u"15 seconds longer", u"15 seconds shorter"},  {u"O 15 sekund více", u"O 15 sekund méně"},
        {u"15 Sekunden länger", u"15 Sekunden kürzer"}, {u"15 segundos más", u"15 segundos menos"},
        {u"Mais 15 segundos", u"Menos 15 segundos"},    {u"15 secondes de plus", u"15 secondes de moins"},
        {u"15 secondi in più", u"15 secondi in meno"},  {u"На 15 секунд больше", u"На 15 секунд меньше"},
};

const char16_t *const TrayStrings[PxDialogs::LanguageCount][TrayStringCount] = {
        {u"%1 left", u"Show Brevolo"},      {u"Zbývá %1", u"Zobrazit Brevolo"},
        {u"Noch %1", u"Brevolo anzeigen"},  {u"Quedan %1", u"Mostrar Brevolo"},
        {u"Faltam %1", u"Mostrar Brevolo"}, {u"Il reste %1", u"Afficher Brevolo"},
        {u"Mancano %1", u"Mostra Brevolo"}, {u"Осталось %1", u"Показать Brevolo"},
};

const char16_t *const ShippedTeaNames[PxDialogs::LanguageCount][ShippedTeaNameCount] = {
        {u"Green tea", u"White tea", u"Oolong", u"Black tea", u"Rooibos", u"Herbal tea"},
        {u"Zelený čaj", u"Bílý čaj", u"Oolong", u"Černý čaj", u"Rooibos", u"Bylinný čaj"},
        {u"Grüner Tee", u"Weißer Tee", u"Oolong", u"Schwarzer Tee", u"Rooibos", u"Kräutertee"},
        {u"Té verde", u"Té blanco", u"Oolong", u"Té negro", u"Rooibos", u"Infusión de hierbas"},
        {u"Chá verde", u"Chá branco", u"Oolong", u"Chá preto", u"Rooibos", u"Chá de ervas"},
        {u"Thé vert", u"Thé blanc", u"Oolong", u"Thé noir", u"Rooibos", u"Tisane"},
        {u"Tè verde", u"Tè bianco", u"Oolong", u"Tè nero", u"Rooibos", u"Tisana"},
        {u"Зелёный чай", u"Белый чай", u"Улун", u"Чёрный чай", u"Ройбуш", u"Травяной чай"},
};

const char16_t *const PauseStrings[PxDialogs::LanguageCount][PauseStringCount] = {
        {u"paused", u"Pause", u"Resume"},
        {u"pozastaveno", u"Pozastavit", u"Pokračovat"},
        {u"angehalten", u"Anhalten", u"Fortsetzen"},
        {u"en pausa", u"Pausar", u"Reanudar"},
        {u"em pausa", u"Pausar", u"Retomar"},
        {u"en pause", u"Pause", u"Reprendre"},
        {u"in pausa", u"Pausa", u"Riprendi"},
        {u"пауза", u"Пауза", u"Продолжить"},
};

const char16_t *const AnotherRunStrings[PxDialogs::LanguageCount][AnotherRunStringCount] = {
        {u"Steep again", u"+1 minute"},        {u"Louhovat znovu", u"+1 minuta"},
        {u"Noch ein Aufguss", u"+1 Minute"},   {u"Otra infusión", u"+1 minuto"},
        {u"Outra infusão", u"+1 minuto"},      {u"Infuser à nouveau", u"+1 minute"},
        {u"Un'altra infusione", u"+1 minuto"}, {u"Заварить ещё раз", u"+1 минута"},
};

const char16_t *const TeaMenuStrings[PxDialogs::LanguageCount][TeaMenuStringCount] = {
        {u"Teas", u"Save this time as a tea…", u"Remove a tea", u"Name of the tea:", u"Chime every minute until OK"},
        {u"Čaje", u"Uložit tento čas jako čaj…", u"Odebrat čaj", u"Název čaje:", u"Zvonit každou minutu až do OK"},
        {u"Tees", u"Diese Zeit als Tee speichern…", u"Tee entfernen", u"Name des Tees:",
         u"Jede Minute erinnern bis OK"},
        {u"Tés", u"Guardar este tiempo como té…", u"Quitar un té", u"Nombre del té:", u"Repetir cada minuto hasta OK"},
        {u"Chás", u"Guardar este tempo como chá…", u"Remover um chá", u"Nome do chá:", u"Repetir a cada minuto até OK"},
        {u"Thés", u"Enregistrer ce temps comme thé…", u"Supprimer un thé", u"Nom du thé :",
         u"Rappeler chaque minute jusqu'à OK"},
        {u"Tè", u"Salva questo tempo come tè…", u"Rimuovi un tè", u"Nome del tè:", u"Ripeti ogni minuto fino a OK"},
        {u"Чаи", u"Сохранить это время как чай…", u"Удалить чай", u"Название чая:", u"Напоминать каждую минуту до OK"},
};

const char16_t *const SessionEndReasons[PxDialogs::LanguageCount] = {
        u"The tea is steeping",   u"Čaj se louhuje", u"Der Tee zieht",        u"El té está en infusión",
        u"O chá está em infusão", u"Le thé infuse",  u"Il tè è in infusione", u"Чай заваривается",
};

} // namespace F_Brev
