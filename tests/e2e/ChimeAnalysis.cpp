#include "ChimeAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace ChimeAnalysis {

namespace {

using AlertChime::sampleRate;

// The analysis window: 4096 samples (93 ms) resolve the chime's notes, which lie 20 % and more apart, and its
// hop of 220 samples (5 ms) places their onsets.
constexpr std::size_t windowSize = 4096;
constexpr std::size_t hopSize = 220;
// The band searched for the leading pitch, in hertz: the chime's notes with room on both sides.
constexpr double lowestHz = 150.0;
constexpr double highestHz = 2500.0;
// A frame counts when its leading pitch has at least this share of the loudest frame's; quieter frames are the
// chime's tail.
constexpr double countedShare = 0.1;
// Frames whose leading pitches differ by no more than this (relative) belong to one note.
constexpr double sameNote = 0.03;
// A note leads for at least this many frames (40 ms); shorter runs are the moments where two notes cross.
constexpr std::size_t shortestNoteFrames = 8;

void Transform(std::vector<std::complex<double>> &values) // in place; the size is a power of two
{
    const std::size_t n = values.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> turn = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * turn;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                turn *= step;
            }
        }
    }
}

double BinHz(double bin)
{
    return bin * sampleRate / static_cast<double>(windowSize);
}

std::size_t HzBin(double hz)
{
    return static_cast<std::size_t>(std::lround(hz * windowSize / sampleRate));
}

// The magnitude spectrum of one window, bins lowestHz to highestHz, and its leading pitch.
struct Frame
{
    double centreSeconds;
    std::vector<double> magnitudes; // from bin HzBin(lowestHz) on
    double peakHz;
    double peakMagnitude;
};

std::vector<Frame> Frames(std::span<const std::int16_t> samples, const SoundSpan &sound)
{
    const std::size_t firstBin = HzBin(lowestHz);
    const std::size_t lastBin = HzBin(highestHz);
    std::vector<double> hann(windowSize);
    for (std::size_t i = 0; i < windowSize; ++i)
        hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / windowSize);

    std::vector<Frame> frames;
    std::vector<std::complex<double>> values(windowSize);
    // From the window that ends where the sound starts to the one that starts where it ends.
    const auto begin = static_cast<std::ptrdiff_t>(sound.first) - static_cast<std::ptrdiff_t>(windowSize);
    const auto end = static_cast<std::ptrdiff_t>(sound.last);
    for (std::ptrdiff_t start = begin; start <= end; start += hopSize) {
        for (std::size_t i = 0; i < windowSize; ++i) {
            const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
            const bool inside = at >= 0 && at < static_cast<std::ptrdiff_t>(samples.size());
            values[i] = inside ? hann[i] * samples[static_cast<std::size_t>(at)] : 0.0;
        }
        Transform(values);
        Frame frame;
        frame.centreSeconds = static_cast<double>(start + static_cast<std::ptrdiff_t>(windowSize / 2)) / sampleRate;
        for (std::size_t bin = firstBin; bin <= lastBin; ++bin)
            frame.magnitudes.push_back(std::abs(values[bin]));
        const auto peak = std::max_element(frame.magnitudes.begin() + 1, frame.magnitudes.end() - 1);
        frame.peakMagnitude = *peak;
        // The peak's true place between bins, from a parabola through the logarithms of it and its neighbours.
        const double left = std::log(std::max(*(peak - 1), 1e-9));
        const double centre = std::log(std::max(*peak, 1e-9));
        const double right = std::log(std::max(*(peak + 1), 1e-9));
        const double curvature = left - 2.0 * centre + right;
        const double shift = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
        frame.peakHz = BinHz(static_cast<double>(firstBin + (peak - frame.magnitudes.begin())) + shift);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Runs of counted frames led by one pitch: [first, last] frame indices and the pitch.
struct Run
{
    std::size_t first;
    std::size_t last;
    double hz;
};

std::vector<Run> LeadingRuns(const std::vector<Frame> &frames)
{
    double loudest = 0.0;
    for (const Frame &frame : frames)
        loudest = std::max(loudest, frame.peakMagnitude);

    std::vector<Run> runs;
    std::vector<double> pitches;
    const auto close = [&] {
        if (pitches.size() >= shortestNoteFrames) {
            std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
            runs.back().hz = pitches[pitches.size() / 2];
        } else if (!pitches.empty()) {
            runs.pop_back();
        }
        pitches.clear();
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame &frame = frames[i];
        if (frame.peakMagnitude < countedShare * loudest) {
            close();
            continue;
        }
        const bool continues = !pitches.empty() && runs.back().last + 1 == i
                && std::abs(frame.peakHz / pitches.back() - 1.0) <= sameNote;
        if (!continues) {
            close();
            runs.push_back({i, i, 0.0});
        }
        runs.back().last = i;
        pitches.push_back(frame.peakHz);
    }
    close();

    // A note interrupted by a short crossing leads again afterwards: one note.
    std::vector<Run> merged;
    for (const Run &run : runs) {
        if (!merged.empty() && std::abs(run.hz / merged.back().hz - 1.0) <= sameNote)
            merged.back().last = run.last;
        else
            merged.push_back(run);
    }
    return merged;
}

} // namespace

std::optional<SoundSpan> FindSound(std::span<const std::int16_t> samples)
{
    const auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) >= soundThreshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return std::nullopt;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    return SoundSpan{static_cast<std::size_t>(first - samples.begin()),
                     static_cast<std::size_t>(samples.rend() - last) - 1};
}

std::vector<HeardNote> FindNotes(std::span<const std::int16_t> samples)
{
    const std::optional<SoundSpan> sound = FindSound(samples);
    if (!sound)
        return {};
    const std::vector<Frame> frames = Frames(samples, *sound);
    const std::size_t firstBin = HzBin(lowestHz);

    std::vector<HeardNote> notes;
    std::size_t searchFrom = 0;
    for (const Run &run : LeadingRuns(frames)) {
        // The note's own strength, at its bin and the two beside it, since its pitch falls between bins.
        const std::size_t bin = std::clamp<std::size_t>(HzBin(run.hz) - firstBin, 1, frames[0].magnitudes.size() - 2);
        const auto strength = [&](const Frame &frame) {
            return std::max({frame.magnitudes[bin - 1], frame.magnitudes[bin], frame.magnitudes[bin + 1]});
        };
        double strongest = 0.0;
        for (std::size_t i = run.first; i <= run.last; ++i)
            strongest = std::max(strongest, strength(frames[i]));
        // Its onset: where it first reached half of that, after the previous note began. A window centred on
        // the onset of a steady tone holds half of it.
        std::size_t onset = run.first;
        for (std::size_t i = searchFrom; i <= run.last; ++i) {
            if (strength(frames[i]) >= 0.5 * strongest) {
                onset = i;
                break;
            }
        }
        notes.push_back({run.hz, frames[onset].centreSeconds});
        searchFrom = onset + 1;
    }
    return notes;
}

std::vector<std::string> ChimeProblems(const std::vector<HeardNote> &heard)
{
    const auto &chime = AlertChime::notes;
    if (heard.size() != chime.size())
        return {"heard " + std::to_string(heard.size()) + " notes (" + Describe(heard) + "), not the chime's "
                + std::to_string(chime.size())};
    std::vector<std::string> problems;
    char line[160];
    for (std::size_t i = 0; i < chime.size(); ++i) {
        const double pitchOff = heard[i].frequencyHz / chime[i].frequencyHz - 1.0;
        if (std::abs(pitchOff) > pitchTolerance) {
            std::snprintf(line, sizeof line, "note %zu is %.1f Hz, not %.2f Hz", i + 1, heard[i].frequencyHz,
                          chime[i].frequencyHz);
            problems.emplace_back(line);
        }
        const double offset = heard[i].onsetSeconds - heard[0].onsetSeconds;
        const double expected = chime[i].onsetSeconds - chime[0].onsetSeconds;
        if (std::abs(offset - expected) > onsetToleranceSeconds) {
            std::snprintf(line, sizeof line, "note %zu starts %.0f ms after the first, not %.0f ms", i + 1,
                          offset * 1000.0, expected * 1000.0);
            problems.emplace_back(line);
        }
    }
    return problems;
}

std::string Describe(const std::vector<HeardNote> &heard)
{
    static constexpr const char *names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string text;
    char part[80];
    for (const HeardNote &note : heard) {
        // MIDI numbering: 69 is A4 at 440 Hz, 12 to the octave.
        const long key = std::lround(69.0 + 12.0 * std::log2(note.frequencyHz / 440.0));
        std::snprintf(part, sizeof part, "%s%s%ld %.1f Hz at +%.0f ms", text.empty() ? "" : ", ",
                      names[((key % 12) + 12) % 12], key / 12 - 1, note.frequencyHz,
                      (note.onsetSeconds - heard.front().onsetSeconds) * 1000.0);
        text += part;
    }
    return text.empty() ? "none" : text;
}

} // namespace ChimeAnalysis
