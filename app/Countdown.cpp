/*
 * Runs the countdown. StepUp and StepDown move the preset. Start records the start and deadline
 * ticks. Tick, called periodically, compares the elapsed ticks with the run length and either
 * shows the remaining time or ends the run. Stop ends a run early. Every effect outside goes
 * through a hook via call(), and ShowTime is the one path to the display and title.
 */
#include "app/Countdown.h"

#include "app/TimeText.h"

#include <utility>

namespace F_Brev {

namespace {

template<typename Hook, typename... Args>
void call(const Hook &hook, Args &&...args)
{
    // An empty std::function would throw on call, so an unset hook is skipped instead.
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

double PassedShare(std::uint32_t remainingSeconds, std::uint32_t presetSeconds)
{
    if (presetSeconds == 0 || remainingSeconds >= presetSeconds)
        return 0.0;
    // Example: preset 180 with 45 remaining gives 135 / 180 = 0.75.
    return double(presetSeconds - remainingSeconds) / double(presetSeconds);
}

Countdown::Countdown(CountdownHooks hooks, QChar timeSeparator)
    : m_hooks(std::move(hooks)), m_timeSeparator(timeSeparator)
{
}

void Countdown::ShowTime(std::uint32_t seconds)
{
    const QString text = TimeText(seconds, m_timeSeparator);
    call(m_hooks.displaySink, text);
    call(m_hooks.titleSink, m_running ? m_savedTitle + QLatin1String(" - [") + text + QLatin1Char(']') : m_savedTitle);
    call(m_hooks.messagePump);
}

void Countdown::StepUp()
{
    if (m_presetSeconds >= LargestSteppedSeconds)
        return;
    // Example: 180 becomes 195, and 187 becomes 187 + (15 - 7) = 195. 3584 becomes 3585, and from
    // 3585 on nothing happens.
    m_presetSeconds += StepSeconds - m_presetSeconds % StepSeconds;
    ShowTime(m_presetSeconds);
}

void Countdown::StepDown()
{
    if (m_presetSeconds <= StepSeconds)
        return;
    const std::uint32_t remainder = m_presetSeconds % StepSeconds;
    // Example: 187 becomes 180, 180 becomes 165, and 16 becomes 15. At 15 or below the early
    // return leaves the preset alone.
    m_presetSeconds -= remainder == 0 ? StepSeconds : remainder;
    ShowTime(m_presetSeconds);
}

void Countdown::Start()
{
    m_startTick = m_hooks.tickSource ? m_hooks.tickSource() : 0;
    // Wraps modulo 2^32 by design: the run length is always recovered as DeadlineTick - StartTick.
    m_deadlineTick = m_presetSeconds * 1000u + m_startTick;
    m_running = true;
    call(m_hooks.runBegins);
    call(m_hooks.pause, StartPauseMilliseconds);
    call(m_hooks.minimize);
}

void Countdown::Tick()
{
    if (!m_running)
        return;
    const std::uint32_t now = m_hooks.tickSource ? m_hooks.tickSource() : 0;
    const std::uint32_t elapsed = now - m_startTick;
    // Both differences are unsigned, so a wrap is harmless: a start of 0xFFFFFF00 and a now of
    // 0x100 give an elapsed time of 0x200 = 512 ms.
    const std::uint32_t runLength = m_deadlineTick - m_startTick;
    if (elapsed < runLength) {
        // Dividing rounds the elapsed seconds down, so the shown time rounds up: preset 180 with
        // 1999 ms elapsed shows 179.
        const std::uint32_t remaining = m_presetSeconds - elapsed / 1000u;
        ShowTime(remaining);
        call(m_hooks.remainingSink, remaining);
        call(m_hooks.progressSink, PassedShare(remaining, m_presetSeconds));
        return;
    }
    // Still running here, so the title keeps the running form with 00:00 while the alert is open.
    ShowTime(0);
    // Cleared before runOver and the close, so the hooks see a stopped countdown and the main
    // window agrees to close.
    m_running = false;
    call(m_hooks.runOver);
    call(m_hooks.restore);
    call(m_hooks.showAlertModally);
    call(m_hooks.closeMainWindow);
}

void Countdown::Stop(const std::function<void()> &buttonChanges)
{
    // Cleared first, so runOver and the final ShowTime see a stopped countdown and the saved title
    // is shown.
    m_running = false;
    call(m_hooks.runOver);
    call(buttonChanges);
    ShowTime(m_presetSeconds);
}

} // namespace F_Brev
