#pragma once

// The console report of a benchmark program, keeping each benchmark's CPU time per iteration (the median when there
// are repetitions) so that the ratios that matter can be printed at the end. CPU time, because the machine may be
// shared. A benchmark is named as in the report: its function, then "/" and its arguments where it has any.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        const char *numerator;
        const char *denominator;
        const char *note;
    };

    // Coloured only on a terminal, so that a saved report reads as plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) { }

    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (median || single)
                m_seconds[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    // Prints each ratio whose two benchmarks ran (a filter may have left one out), in columns.
    void printRatios(std::initializer_list<Ratio> ratios) const
    {
        int top = 0;
        int bottom = 0;
        for (const Ratio &ratio : ratios) {
            top = std::max(top, int(std::char_traits<char>::length(ratio.numerator)));
            bottom = std::max(bottom, int(std::char_traits<char>::length(ratio.denominator)));
        }
        std::printf("\nRatios of CPU time per iteration:\n");
        for (const Ratio &ratio : ratios) {
            const auto numerator = m_seconds.find(ratio.numerator);
            const auto denominator = m_seconds.find(ratio.denominator);
            if (numerator == m_seconds.end() || denominator == m_seconds.end() || denominator->second <= 0)
                continue;
            std::printf("  %-*s / %-*s = %6.3f  %s\n", top, ratio.numerator, bottom, ratio.denominator,
                        numerator->second / denominator->second, ratio.note);
        }
    }

private:
    std::map<std::string, double> m_seconds;
};
