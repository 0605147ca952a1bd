#pragma once

// The segment display's state and what it last rendered: the library's own, for the widget, its Designer plugin,
// tools and tests. Not installed, so it may change with any build.

#include "display/FrameDrawing.h"
#include "display/IndicatorState.h"
#include "display/QuelvorLiquidIndicator.h"

#include <QPolygon>

#include <functional>
#include <memory>
#include <optional>

class TQuelvorLiquidIndicator::Private
{
public:
    static Private &of(TQuelvorLiquidIndicator &indicator) { return *indicator.d; }
    static const Private &of(const TQuelvorLiquidIndicator &indicator) { return *indicator.d; }

    // What the last render produced.
    const BrevoloDisplay::Pipeline::IndicatorState &state() const { return m_state; }
    const BrevoloDisplay::Pipeline::Frame &frame() const { return *m_frame; }
    const BrevoloDisplay::Pipeline::FrameMaterials &materials() const { return *m_materials; }
    bool isMoused() const { return Moused; }
    bool isLoaded() const { return Imloaded; }
    // Whether the control sits on a form being edited (Qt Designer): it then behaves as loaded from the start, so
    // that choosing a colour scheme rewrites the five colours, which the form stores.
    bool isDesigning() const { return m_designing; }
    // The turned outline last given to the window's mask; none before the control had a parent.
    const std::optional<QPolygon> &windowOutline() const { return m_windowOutline; }
    // How many frames have been rendered since construction.
    quint64 renderCount() const { return m_renderCount; }

    // A form editor marks the control as designing and learns here when a colour scheme has rewritten the five
    // colours, so that it stores them with the form.
    void setDesigning(bool designing, std::function<void()> schemeApplied = {})
    {
        m_designing = designing;
        m_schemeApplied = std::move(schemeApplied);
    }

private:
    friend class TQuelvorLiquidIndicator;

    BrevoloDisplay::Pipeline::IndicatorState m_state;
    bool Moused = false;
    bool Imloaded = false;
    bool m_designing = false;
    std::function<void()> m_schemeApplied;
    std::unique_ptr<BrevoloDisplay::Pipeline::FrameMaterials> m_materials =
            std::make_unique<BrevoloDisplay::Pipeline::FrameMaterials>();
    std::unique_ptr<BrevoloDisplay::Pipeline::Frame> m_frame = std::make_unique<BrevoloDisplay::Pipeline::Frame>();
    std::optional<QPolygon> m_windowOutline;
    quint64 m_renderCount = 0;
};

namespace BrevoloDisplay {

// The control's state and last render, read by tools and tests.
inline TQuelvorLiquidIndicator::Private &internals(TQuelvorLiquidIndicator &indicator)
{
    return TQuelvorLiquidIndicator::Private::of(indicator);
}

inline const TQuelvorLiquidIndicator::Private &internals(const TQuelvorLiquidIndicator &indicator)
{
    return TQuelvorLiquidIndicator::Private::of(indicator);
}

} // namespace BrevoloDisplay
