#pragma once

// The display of the program's main window: five nine-segment cells on 193 x 65 pixels, a one-pixel outer bevel.

#include "display/IndicatorState.h"

#include <QString>

inline BrevoloDisplay::Pipeline::IndicatorState mainWindowDisplay(const QString &text = QStringLiteral("00:00"))
{
    BrevoloDisplay::Pipeline::IndicatorState state;
    state.SignNumber = 5;
    state.IndicatorWidth = 193;
    state.IndicatorHeight = 65;
    state.IndicatorGap = 4;
    state.OuterBevelWidth = 1;
    state.IndicatorKind = BrevoloDisplay::ik9segment;
    state.IndicatorString = text;
    return state;
}
