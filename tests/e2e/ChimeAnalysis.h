#pragma once

// Hears the alert chime in a recording: where the sound begins and ends, and which notes it plays when, found by
// their frequencies. Mono signed 16-bit samples at AlertChime::sampleRate.

#include "resources/tools/AlertChime.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ChimeAnalysis {

// A sample at or above this magnitude (of 32767, about -54 dBFS) is sound; the null sink's silence is 0.
inline constexpr int soundThreshold = 64;

// Index of the first and of the last sample that is sound, if any.
struct SoundSpan
{
    std::size_t first;
    std::size_t last;
};
std::optional<SoundSpan> FindSound(std::span<const std::int16_t> samples);

struct HeardNote
{
    double frequencyHz;
    double onsetSeconds; // from the first sample of the recording
};

// The notes in the order they start: each a pitch that leads the spectrum for a while, with the time at which it
// reached half its strength.
std::vector<HeardNote> FindNotes(std::span<const std::int16_t> samples);

// How far a heard note may be off the chime's: a fifth of a semitone in pitch, and in time a few hops of the
// analysis (5 ms each).
inline constexpr double pitchTolerance = 0.012; // relative
inline constexpr double onsetToleranceSeconds = 0.03;

// What is wrong with `heard` as the chime's notes (empty: nothing): the chime's four notes in order, each at its
// pitch, starting at its offset from the first.
std::vector<std::string> ChimeProblems(const std::vector<HeardNote> &heard);

// "C5 523.3 Hz at +0 ms, E5 659.1 Hz at +221 ms, …" for the log.
std::string Describe(const std::vector<HeardNote> &heard);

} // namespace ChimeAnalysis
