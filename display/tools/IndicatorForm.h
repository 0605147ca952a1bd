#pragma once

// The segment display built the way a form builds it: placed on a window and sized, its stored properties
// written, Loaded, the window shown; then any later writes (now with full effect), the mouse entering, and the
// posted refreshes handled, so that the frame is the one the control would paint next.

#include "display/QuelvorLiquidIndicator.h"
#include "display/tools/PropertyText.h"

#include <QPalette>
#include <QWidget>

#include <optional>
#include <vector>

// The steps of one build, with every property value already checked.
struct RenderPlan
{
    std::optional<QSize> size;
    std::vector<PropertyWrite> set;
    bool load = true;
    std::vector<PropertyWrite> after;
    bool hover = false;
};

// The plan for the command line's options, or nothing with `error` naming the first bad assignment.
std::optional<RenderPlan> PlanRender(const RenderOptions &options, QString &error);

class IndicatorForm
{
public:
    // The window's palette is inherited by the control, which resolves system colours (clBtnFace) through it;
    // without one the application's palette applies.
    explicit IndicatorForm(const std::optional<QPalette> &palette = std::nullopt);

    // Runs the plan's steps in order. Empty on success, else what failed.
    QString build(const RenderPlan &plan);

    const TQuelvorLiquidIndicator &indicator() const { return *m_lcd; }

private:
    QWidget m_window;
    TQuelvorLiquidIndicator *m_lcd = nullptr; // owned by m_window
};
