/*
 * Hooks with only the system tick count and the pause filled in; the rest stay empty.
 */
#include "app/CountdownHooks.h"

#include "platform/TickCount.h"

namespace F_Brev {

CountdownHooks PlatformCountdownHooks()
{
    CountdownHooks hooks;
    hooks.tickSource = platform::SystemTickCount;
    hooks.pause = platform::PauseMilliseconds;
    return hooks;
}

} // namespace F_Brev
