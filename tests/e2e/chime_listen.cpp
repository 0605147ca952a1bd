// Listens to a sound server's output for the end-to-end runs: records it with the wall-clock time of every sample,
// then checks that it holds the alert chime, when it started and that it ended at OK.
//
//   parec --raw ... | chime_listen record FILE
//       Reads mono signed 16-bit little-endian samples at 44100 Hz until the input ends and writes them to FILE;
//       FILE.start gets the wall-clock time of the first sample (milliseconds since the epoch, as `date +%s%3N`),
//       written once the first samples arrive and made exact at the end, and FILE.heard, as soon as it comes, the
//       time of the first sound.
//   chime_listen check FILE SHOWN-MS OK-MS
//       Checks the recording: the sound starts within a second of SHOWN-MS (the alert window on screen), it plays
//       the chime's notes, and it plays until OK-MS (OK pressed) and stops shortly after. Prints what it heard;
//       exit status 0 when all holds, 1 when not, 2 on bad use or unreadable files.

#include "ChimeAnalysis.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

using AlertChime::sampleRate;

// The sound may start this long before or after the alert window appears, in milliseconds.
constexpr double startWithinMs = 1000.0;
// After OK the program ends and its stream with it; until then, and what it had already handed to the server,
// may still play for this long, in milliseconds. A second after its start, the chime would ring on for over two
// seconds more.
constexpr double endsAfterOkWithinMs = 500.0;
// OK must come while the chime still plays, or the end of the sound tells nothing about OK. The sound's end may
// seem to come this much before OK, in milliseconds: the recording's pieces are about 10 ms long.
constexpr double endsBeforeOkWithinMs = 100.0;

double NowMs()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

void WriteNumber(const std::string &path, double value)
{
    std::ofstream out(path, std::ios::trunc);
    out.precision(15);
    out << value << '\n';
}

int Record(const std::string &path)
{
    std::vector<std::int16_t> samples;
    // Each read brings samples that the server has just played, so the time of the recording's first sample is
    // no later than the time of a read less the samples read so far. The earliest such bound over all reads is
    // the closest: its read waited least.
    double firstSampleMs = std::numeric_limits<double>::infinity();
    bool heard = false;
    unsigned char buffer[8192];
    std::size_t carried = 0; // an odd byte left from the previous read
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer + carried, sizeof buffer - carried);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        const double arrivedMs = NowMs();
        const std::size_t bytes = carried + static_cast<std::size_t>(got);
        const std::size_t before = samples.size();
        for (std::size_t i = 0; i + 1 < bytes; i += 2)
            samples.push_back(static_cast<std::int16_t>(buffer[i] | (buffer[i + 1] << 8)));
        carried = bytes % 2;
        if (carried)
            buffer[0] = buffer[bytes - 1];
        firstSampleMs = std::min(firstSampleMs, arrivedMs - 1000.0 * static_cast<double>(samples.size()) / sampleRate);
        if (before == 0)
            WriteNumber(path + ".start", firstSampleMs); // tells that the recording runs; refined at the end
        if (!heard) {
            const std::span<const std::int16_t> fresh(samples.data() + before, samples.size() - before);
            if (const auto sound = ChimeAnalysis::FindSound(fresh)) {
                heard = true;
                WriteNumber(path + ".heard",
                            firstSampleMs + 1000.0 * static_cast<double>(before + sound->first) / sampleRate);
            }
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::int16_t s : samples) {
        const auto value = static_cast<std::uint16_t>(s);
        const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
        out.write(bytes, 2);
    }
    if (!samples.empty())
        WriteNumber(path + ".start", firstSampleMs);
    return out ? 0 : 2;
}

int Check(const std::string &path, double shownMs, double okMs)
{
    std::ifstream in(path, std::ios::binary);
    std::ifstream startFile(path + ".start");
    double firstSampleMs = 0.0;
    if (!in || !(startFile >> firstSampleMs)) {
        std::cerr << "chime_listen: cannot read the recording " << path << '\n';
        return 2;
    }
    std::vector<std::int16_t> samples;
    char bytes[2];
    while (in.read(bytes, 2))
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0])
                                                    | (static_cast<unsigned char>(bytes[1]) << 8)));
    const auto atMs = [&](std::size_t index) {
        return firstSampleMs + 1000.0 * static_cast<double>(index) / sampleRate;
    };
    std::printf("recorded %.2f s\n", static_cast<double>(samples.size()) / sampleRate);

    const auto sound = ChimeAnalysis::FindSound(samples);
    if (!sound) {
        std::printf("FAIL: no sound at all\n");
        return 1;
    }
    std::vector<std::string> problems;
    const double startMs = atMs(sound->first) - shownMs;
    const double endMs = atMs(sound->last) - okMs;
    std::printf("sound from %+.0f ms after the alert was shown to %+.0f ms after OK\n", startMs, endMs);
    if (std::abs(startMs) > startWithinMs)
        problems.push_back("the sound does not start within " + std::to_string(int(startWithinMs))
                           + " ms of the alert");
    if (endMs > endsAfterOkWithinMs)
        problems.push_back("the sound goes on after OK");
    if (endMs < -endsBeforeOkWithinMs)
        problems.push_back("the sound ended before OK: whether OK ends it is not heard");

    const std::vector<ChimeAnalysis::HeardNote> notes = ChimeAnalysis::FindNotes(samples);
    std::printf("notes: %s\n", ChimeAnalysis::Describe(notes).c_str());
    for (std::string &problem : ChimeAnalysis::ChimeProblems(notes))
        problems.push_back(std::move(problem));

    for (const std::string &problem : problems)
        std::printf("FAIL: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "record")
        return Record(args[1]);
    if (args.size() == 4 && args[0] == "check") {
        try {
            return Check(args[1], std::stod(args[2]), std::stod(args[3]));
        } catch (const std::exception &) {
            // Not a number: told below.
        }
    }
    std::cerr << "usage: chime_listen record FILE  |  chime_listen check FILE SHOWN-MS OK-MS\n";
    return 2;
}
