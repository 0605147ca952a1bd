// Writes the alert sound: a soft rising chime of four notes, each a few decaying sine partials.
//
//   make_alert_sound OUTPUT.wav
//
// The result is a canonical 44-byte-header RIFF WAVE file, PCM, mono, 44100 Hz, 16 bits, with exactly
// 165498 samples (330996 bytes of sample data, about 3.75 s). Only the standard library is used and
// nothing random, so the same build writes the same bytes every time.

#include "AlertChime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using AlertChime::sampleRate;
constexpr std::size_t sampleCount = 165498; // 330996 bytes of 16-bit samples
constexpr double peakLevel = 0.5; // of full scale: -6.02 dBFS

using AlertChime::Note;
using AlertChime::notes;

struct Partial
{
    double ratio; // of the note's frequency; 4.2 rather than 4 gives a faint bell colour
    double amplitude;
};

constexpr std::array<Partial, 4> partials{{{1.0, 1.0}, {2.0, 0.30}, {3.0, 0.10}, {4.2, 0.05}}};

// A second, slightly sharp copy of the fundamental beats slowly against it and keeps the tone alive.
constexpr double shimmerDetuneHz = 0.8;
constexpr double shimmerAmplitude = 0.25;

constexpr double attackSeconds = 0.008; // raised-cosine rise of every note: no click at the onset
constexpr double fadeOutSeconds = 0.60; // raised-cosine fall of the whole sound to exact silence

double raisedCosine(double x) // 0 at x <= 0, 1 at x >= 1, smooth in between
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double noteValue(const Note &note, double t)
{
    const double local = t - note.onsetSeconds;
    if (local <= 0.0)
        return 0.0;
    const double twoPi = 2.0 * std::numbers::pi;
    double sum = 0.0;
    for (const Partial &p : partials) {
        // Higher partials die away faster, so each note mellows as it rings.
        const double decay = std::exp(-local * p.ratio / note.decaySeconds);
        sum += p.amplitude * decay * std::sin(twoPi * note.frequencyHz * p.ratio * local);
    }
    sum += shimmerAmplitude * std::exp(-local / note.decaySeconds)
            * std::sin(twoPi * (note.frequencyHz + shimmerDetuneHz) * local);
    return note.gain * raisedCosine(local / attackSeconds) * sum;
}

std::vector<double> renderChime()
{
    std::vector<double> samples(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double v = 0.0;
        for (const Note &note : notes)
            v += noteValue(note, t);
        // The last sample lands exactly on the end of the fade.
        const double untilEnd = (static_cast<double>(sampleCount - 1) / sampleRate) - t;
        samples[i] = v * raisedCosine(untilEnd / fadeOutSeconds);
    }
    return samples;
}

std::vector<std::int16_t> toPcm16(const std::vector<double> &samples)
{
    double peak = 0.0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? peakLevel * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [scale](double v) { return static_cast<std::int16_t>(std::lround(v * scale)); });
    return pcm;
}

void putLe(std::string &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::string waveFile(const std::vector<std::int16_t> &pcm)
{
    constexpr std::uint32_t channels = 1;
    constexpr std::uint32_t bitsPerSample = 16;
    constexpr std::uint32_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * blockAlign);

    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLe(out, 36 + dataBytes, 4); // everything after this field
    out += "WAVE";
    out += "fmt ";
    putLe(out, 16, 4); // size of the PCM format block
    putLe(out, 1, 2); // PCM
    putLe(out, channels, 2);
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * blockAlign, 4); // bytes per second
    putLe(out, blockAlign, 2);
    putLe(out, bitsPerSample, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (std::int16_t s : pcm)
        putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_alert_sound OUTPUT.wav\n";
        return 2;
    }
    const std::string bytes = waveFile(toPcm16(renderChime()));
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "make_alert_sound: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
