#pragma once

// The screens of tests/display/screens_of_five_ratios.json, which the offscreen platform reads: each test that
// draws at a device pixel ratio shows its window on the screen of that ratio.

#include <QGuiApplication>
#include <QScreen>

// The first screen whose device pixel ratio is `ratio`, or null when the platform has none.
inline QScreen *screenOfRatio(qreal ratio)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio)
            return screen;
    return nullptr;
}
