/*
 * Sets program-wide state once: the chosen language, the help page name and the user's time
 * separator.
 */
#include "app/UnitInitialization.h"

#include "app/LocaleFormat.h"
#include "common/PxDialogs.h"
#include "platform/LocaleTimeSeparator.h"

namespace F_Brev {

void InitializeUnit()
{
    PxDialogs::PickLanguage();
    PxDialogs::PageName = QStringLiteral("brevolo");
    LocaleFormat.TimeSeparator = platform::UserTimeSeparator();
}

} // namespace F_Brev
