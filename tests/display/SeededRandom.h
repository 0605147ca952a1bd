#pragma once

// A small deterministic generator (SplitMix64): the same sequence on every platform and library, so that a seeded
// random case that fails can be run again anywhere.

#include <cstdint>

// How many of a test's seeded random cases a build runs: all of them in the ordinary build, which proves them in
// full; a tenth under AddressSanitizer (each allocation goes through its allocator, some twenty times slower, and
// the integer arithmetic is several times slower) and in a cross build run by an emulator (qemu-user, slower still).
#if defined(__SANITIZE_ADDRESS__) || defined(BREVOLO_EMULATED)
inline constexpr int randomCaseDivisor = 10;
#else
inline constexpr int randomCaseDivisor = 1;
#endif

class SeededRandom
{
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) { }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from `low` to `high`, both included.
    int between(int low, int high) { return low + int(next() % std::uint64_t(std::int64_t(high) - low + 1)); }

private:
    std::uint64_t m_state;
};
