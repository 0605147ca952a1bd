#pragma once

// The segment display's state and what it last rendered: the library's own, for the widget, its tools and tests.
// Not installed, so it may change with any build.

#include "display/FrameDrawing.h"
#include "display/IndicatorProperties.h"
#include "display/IndicatorState.h"
#include "display/QuelvorLiquidIndicator.h"

#include <QPolygon>

#include <memory>
#include <optional>

class TQuelvorLiquidIndicator::Private
{
public:
    static Private &of(TQuelvorLiquidIndicator &indicator) { return *indicator.d; }
    static const Private &of(const TQuelvorLiquidIndicator &indicator) { return *indicator.d; }

    // The properties, and what the last render produced.
    const BrevoloDisplay::Pipeline::IndicatorState &state() const { return m_properties.state(); }
    const BrevoloDisplay::Pipeline::Frame &frame() const { return *m_frame; }
    const BrevoloDisplay::Pipeline::FrameMaterials &materials() const { return m_properties.materials(); }
    bool isMoused() const { return m_properties.isMoused(); }
    bool isLoaded() const { return m_properties.isLoaded(); }
    // The turned outline last given to the window's mask; none before the control had a parent.
    const std::optional<QPolygon> &windowOutline() const { return m_windowOutline; }
    // How many frames have been rendered since construction.
    quint64 renderCount() const { return m_renderCount; }

private:
    friend class TQuelvorLiquidIndicator;

    // The write methods' tests, the stored values and the materials: the same logic the Qt Quick item has.
    BrevoloDisplay::Pipeline::IndicatorProperties m_properties;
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
