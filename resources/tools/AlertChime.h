#pragma once

// The notes of the alert sound: make_alert_sound writes them, and the end-to-end runs listen for them.

#include <array>

namespace AlertChime {

inline constexpr int sampleRate = 44100; // samples per second

struct Note
{
    double onsetSeconds;
    double frequencyHz;
    double gain;
    double decaySeconds; // time constant of the fundamental's exponential decay
};

// C5, E5, G5, C6: a major arpeggio, the last note left to ring the longest.
inline constexpr std::array<Note, 4> notes{{
        {0.00, 523.25, 0.80, 0.70},
        {0.22, 659.26, 0.75, 0.70},
        {0.44, 783.99, 0.75, 0.80},
        {0.66, 1046.50, 0.85, 1.10},
}};

} // namespace AlertChime
