#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the system started, suspended time included, truncated to 32 bits: wraps to 0 every
// 2^32 ms (about 49.7 days), and callers compare ticks only through unsigned differences.
std::uint32_t SystemTickCount();

// The same truncation from a clock reading, for tests of the wrap.
constexpr std::uint32_t TickCountFromClock(std::int64_t seconds, std::int64_t nanoseconds)
{
    const auto ms = static_cast<std::uint64_t>(seconds) * 1000u + static_cast<std::uint64_t>(nanoseconds / 1000000);
    return static_cast<std::uint32_t>(ms);
}

// Blocks the calling thread for the given number of milliseconds.
void PauseMilliseconds(std::uint32_t milliseconds);

} // namespace platform
