#include "platform/TickCount.h"

#include <ctime>
#include <thread>

namespace platform {

std::uint32_t SystemTickCount()
{
    // The boot-time clock goes on while the machine is suspended, as the countdown's deadline does; the
    // monotonic clock would stand still and end a countdown late by the time slept.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return TickCountFromClock(now.tv_sec, now.tv_nsec);
}

void PauseMilliseconds(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform
