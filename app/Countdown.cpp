#include "app/Countdown.h"

#include "app/TimeText.h"

#include <utility>

namespace F_Brev {

namespace {

template<typename Hook, typename... Args>
void call(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

RunTicks ResumedRun(RunTicks run, std::uint32_t pausedAt, std::uint32_t resumedAt)
{
    const std::uint32_t paused = resumedAt - pausedAt;
    return {run.start + paused, run.deadline + paused};
}

double PassedShare(std::uint32_t remainingSeconds, std::uint32_t presetSeconds)
{
    if (presetSeconds == 0 || remainingSeconds >= presetSeconds)
        return 0.0;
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
    QString title = m_savedTitle;
    if (m_running) {
        title += QLatin1String(" - [") + text + QLatin1Char(']');
        if (m_paused)
            title += QLatin1String(" (") + m_pausedMark + QLatin1Char(')');
    }
    call(m_hooks.titleSink, title);
    call(m_hooks.messagePump);
}

void Countdown::StepUp()
{
    if (m_presetSeconds >= LargestSteppedSeconds)
        return;
    m_presetSeconds += StepSeconds - m_presetSeconds % StepSeconds;
    ShowTime(m_presetSeconds);
}

void Countdown::StepDown()
{
    if (m_presetSeconds <= StepSeconds)
        return;
    const std::uint32_t remainder = m_presetSeconds % StepSeconds;
    m_presetSeconds -= remainder == 0 ? StepSeconds : remainder;
    ShowTime(m_presetSeconds);
}

void Countdown::ChoosePreset(std::uint32_t seconds)
{
    if (m_running)
        return;
    m_presetSeconds = seconds;
    ShowTime(m_presetSeconds);
}

void Countdown::Start()
{
    startRun(m_presetSeconds);
}

void Countdown::startRun(std::uint32_t seconds)
{
    m_runSeconds = seconds;
    m_startTick = m_hooks.tickSource ? m_hooks.tickSource() : 0;
    // Wraps modulo 2^32 by design: the run length is always recovered as DeadlineTick - StartTick.
    m_deadlineTick = m_runSeconds * 1000u + m_startTick;
    m_running = true;
    m_paused = false;
    call(m_hooks.runBegins);
    call(m_hooks.pause, StartPauseMilliseconds);
    call(m_hooks.minimize);
}

void Countdown::Tick()
{
    if (!m_running)
        return;
    // Paused, the time stands where it was held, and so does the progress.
    const std::uint32_t now = m_paused ? m_pausedTick : m_hooks.tickSource ? m_hooks.tickSource() : 0;
    const std::uint32_t elapsed = now - m_startTick;
    const std::uint32_t runLength = m_deadlineTick - m_startTick;
    if (elapsed < runLength) {
        const std::uint32_t remaining = RemainingSeconds(m_runSeconds, elapsed);
        ShowTime(remaining);
        call(m_hooks.remainingSink, remaining);
        if (!m_paused)
            call(m_hooks.progressSink, PassedShare(remaining, m_runSeconds));
        return;
    }
    // Still running here, so the title keeps the running form with 00:00 while the alert is open.
    ShowTime(0);
    m_running = false;
    call(m_hooks.runOver);
    call(m_hooks.restore);
    call(m_hooks.showAlertModally);
    if (const std::optional<std::uint32_t> another = m_hooks.anotherRun ? m_hooks.anotherRun() : std::nullopt) {
        startRun(*another);
        return;
    }
    call(m_hooks.closeMainWindow);
}

void Countdown::Pause()
{
    if (!m_running || m_paused)
        return;
    const std::uint32_t now = m_hooks.tickSource ? m_hooks.tickSource() : 0;
    if (now - m_startTick >= m_deadlineTick - m_startTick)
        return;
    m_pausedTick = now;
    m_paused = true;
    Tick();
}

void Countdown::Resume()
{
    if (!m_running || !m_paused)
        return;
    const RunTicks run =
            ResumedRun({m_startTick, m_deadlineTick}, m_pausedTick, m_hooks.tickSource ? m_hooks.tickSource() : 0);
    m_startTick = run.start;
    m_deadlineTick = run.deadline;
    m_paused = false;
    Tick();
}

void Countdown::Stop(const std::function<void()> &buttonChanges)
{
    m_running = false;
    m_paused = false;
    call(m_hooks.runOver);
    call(buttonChanges);
    ShowTime(m_presetSeconds);
}

} // namespace F_Brev
