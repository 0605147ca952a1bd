#include "platform/TickCount.h"

#include <ctime>
#include <thread>

namespace platform {

std::uint32_t SystemTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return TickCountFromClock(now.tv_sec, now.tv_nsec);
}

void PauseMilliseconds(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform
