#pragma once

// The command line of indicator-render: what to build the display from and what to write out.
//
//   indicator-render [--size WxH] [--set NAME=VALUE]... [--no-load] [--after NAME=VALUE]... [--hover]
//                    [--out FILE.png] [--scale RATIO] [--dump]

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One NAME=VALUE pair as it was given; the value is checked against the property later.
struct PropertyAssignment
{
    QString name;
    QString value;

    friend bool operator==(const PropertyAssignment &, const PropertyAssignment &) = default;
};

struct RenderOptions
{
    std::optional<QSize> size; // the widget's geometry, as a form gives it; none keeps 172 x 36
    std::vector<PropertyAssignment> set; // written before Loaded, in the order given
    bool load = true; // false with --no-load
    std::vector<PropertyAssignment> after; // written after Loaded, with full effect
    bool hover = false; // the mouse enters the control before the output
    QString out; // PNG file to write; empty for none
    double scale = 1; // device pixels per logical pixel of the picture, as on a HiDPI screen
    bool dump = false; // print the frame as JSON on standard output
    bool help = false; // print the usage and do nothing else

    friend bool operator==(const RenderOptions &, const RenderOptions &) = default;
};

// The result of reading the command line: options, or a one-line message saying what is wrong.
struct ParsedOptions
{
    std::optional<RenderOptions> options;
    QString error;
};

// Reads the arguments that follow the program's name. An option that needs a value takes the next argument;
// "--size" wants two positive whole numbers of at most 32767 joined by "x"; "--set" and "--after" want
// NAME=VALUE with a non-empty name (the value may be empty and may hold further "=" signs); "--scale" a decimal
// number above 0 and at most 8.
ParsedOptions ParseRenderArguments(const QStringList &arguments);

// The usage text shown by --help.
QString RenderUsage();
