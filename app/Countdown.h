#pragma once

#include "app/CountdownHooks.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>

namespace F_Brev {

// The share of a run of `presetSeconds` that has passed when `remainingSeconds` are shown: 0 to just below 1.
double PassedShare(std::uint32_t remainingSeconds, std::uint32_t presetSeconds);

// The preset, its 15-second steps and the countdown: Start, the tick every 200 ms, Stop and the end.
//
// The program keeps exactly one instance, owned by the main window for the whole run; its members are the state
// of the unit F_Brev. All arithmetic on seconds and ticks is unsigned 32-bit: tick differences wrap modulo 2^32,
// so a wrap of the tick count during a run neither ends it early nor prolongs it. Values that did not come from
// stepping (a saved preset of 0, of 5000, or a negative one read as a huge unsigned number) are shown and counted
// down like any other; nothing here clamps them.
//
// The main window wires its buttons around the calls: it changes its buttons before Start(), and hands its button
// changes to Stop(), which runs them after the countdown has stopped and before the preset is shown again; it
// moves the focus once Stop() returns. ShowTime() pumps events, so other handlers may run inside any call here.
class Countdown
{
public:
    static constexpr std::uint32_t InitialPresetSeconds = 180;
    // Step buttons keep the preset on multiples of this, between StepSeconds and LargestSteppedSeconds.
    static constexpr std::uint32_t StepSeconds = 15;
    static constexpr std::uint32_t LargestSteppedSeconds = 3585;
    // The pause after Start before the window is minimised, in milliseconds.
    static constexpr std::uint32_t StartPauseMilliseconds = 200;
    // The period in milliseconds at which the main window's timer calls Tick().
    static constexpr int TickIntervalMilliseconds = 200;

    Countdown(CountdownHooks hooks, QChar timeSeparator);

    // The preset (steeping time) in seconds.
    std::uint32_t PresetSeconds() const { return m_presetSeconds; }
    // Sets the preset as loaded at start-up; it is not shown until ShowTime() is called.
    void SetPresetSeconds(std::uint32_t seconds) { m_presetSeconds = seconds; }

    bool Running() const { return m_running; }
    // Tick count at Start, and Start plus the preset in milliseconds (both modulo 2^32). Meaningful once started.
    std::uint32_t StartTick() const { return m_startTick; }
    std::uint32_t DeadlineTick() const { return m_deadlineTick; }

    // The application title from before any countdown ("Brevolo"); the running title is built on it.
    const QString &SavedTitle() const { return m_savedTitle; }
    void SetSavedTitle(const QString &title) { m_savedTitle = title; }

    QChar TimeSeparator() const { return m_timeSeparator; }

    // The time text goes to the display; the title becomes "<SavedTitle> - [<time text>]" while running, else the
    // saved title; then pending events are handled.
    void ShowTime(std::uint32_t seconds);

    // To the next multiple of 15 (a whole 15 up from a multiple), then shows the preset; above 3584 nothing at
    // all happens.
    void StepUp();
    // To the previous multiple of 15 (a whole 15 down from a multiple), then shows the preset; below 16 nothing
    // at all happens.
    void StepDown();

    // Starts counting the whole preset down from now: records the ticks, pauses, minimises. The display and the
    // title change only at the first Tick().
    void Start();

    // Called every 200 ms for the program's whole life. While running it shows the remaining time rounded up to
    // whole seconds; at the first call at or after the deadline it ends the countdown: shows 00:00 (the running
    // title stays), stops, restores the window, shows the alert modally and then closes the main window.
    void Tick();

    // Stops the countdown, runs the caller's button changes, then shows the whole preset again with the saved
    // title. A stopped countdown cannot be resumed; the next Start() counts the whole preset again.
    void Stop(const std::function<void()> &buttonChanges = {});

private:
    CountdownHooks m_hooks;
    QChar m_timeSeparator;
    std::uint32_t m_presetSeconds = InitialPresetSeconds;
    bool m_running = false;
    std::uint32_t m_startTick = 0;
    std::uint32_t m_deadlineTick = 0;
    QString m_savedTitle;
};

} // namespace F_Brev
