#include "app/MainStrings.h"

namespace F_Brev {

// Languages without their own text keep the English one here, in the table.
const char16_t* const MainStrings[PxDialogs::LanguageCount][MainStringCount] = {
    {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
    {u"Start", u"Stop", u"Váš čaj je připraven", u"OK"},
    {u"Start", u"Stopp", u"Ihr Tee ist fertig", u"OK"},
    {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
    {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
    {u"Start", u"Stop", u"Your tea is prepared", u"OK"},
    {u"Start", u"Stop", u"Il suo tè è pronto", u"OK"},
    {u"Старт", u"Стоп", u"Ваш чай готов", u"OK"},
};

} // namespace F_Brev
