// Fuzz target for the display's pure pipeline: a state, the pointer over it or not, a control size, materials
// and a palette give the polygons and then the frame (bitmap, clip region, premasked copy), with no widget, no
// window and no application object. Each input costs only its renders, so this target reaches far more states
// per second than the widget target, which keeps what only the widget does (Loaded, events, resizes).
//
// Input layout: the first byte may unlock one very large cell count (kManyCellsKey); then one byte picks each
// operation and the bytes after it give its value, for at most kMaxOperations operations. The frame is rendered
// where the input asks for it (a render reuses the previous frame's bitmap and lists) and once at the end, and
// must be consistent each time, or the run is reported and aborts. Values are what the control's write
// methods accept (counts, sizes and bevel widths above 0), within the bounds of FuzzValues.h.

#include "display/FrameDrawing.h"
#include "display/MaterialShading.h"
#include "fuzz/FuzzValues.h"

#include <QPalette>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

using namespace fuzz;
using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

constexpr int kMaxOperations = 24;

// Smaller frames than the widget target's: an input renders after every operation, and most of a render's time
// goes into filling the bitmap, so that the frame size rather than the state would set the pace. Frames up to
// the widget target's bounds are its part.
constexpr std::int64_t kMaxFramePixels = std::int64_t{1} << 18;
constexpr int kMaxFrameSide = 1024;

bool affordableFrame(std::int64_t width, std::int64_t height)
{
    return width <= kMaxFrameSide && height <= kMaxFrameSide && width * height <= kMaxFramePixels;
}

// Whether the indicator, turned by the angle, fits the bounds. Upright and quarter turns give its own box, any
// other angle at most a square of its width plus height.
bool affordableIndicator(std::int64_t width, std::int64_t height, std::int32_t angle)
{
    if (angle % 900 == 0)
        return affordableFrame(width, height) && affordableFrame(height, width);
    return affordableFrame(width + height, width + height);
}

QSize controlSizeValue(Input &in)
{
    switch (in.byte() % 4) {
    case 0:
        return {}; // an empty control
    case 1:
        return QSize(1 + in.byte() % 4, 1 + in.byte() % 4);
    default:
        const int width = 1 + static_cast<int>(in.below(kMaxFrameSide));
        return QSize(width,
                     1 + static_cast<int>(in.below(std::min<std::uint32_t>(kMaxFrameSide, kMaxFramePixels / width))));
    }
}

constexpr std::array kPaletteRoles{
        QPalette::Window,   QPalette::WindowText,  QPalette::Base,      QPalette::Text,
        QPalette::Button,   QPalette::ButtonText,  QPalette::Highlight, QPalette::HighlightedText,
        QPalette::Light,    QPalette::Dark,        QPalette::Mid,       QPalette::Shadow,
        QPalette::Midlight, QPalette::ToolTipBase, QPalette::Link,
};

QImage drawable(const QImage &material)
{
    if (material.isNull())
        return {};
    return material.convertToFormat(material.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
}

struct Pipeline
{
    IndicatorState state;
    bool moused = false;
    QSize control{172, 36};
    FrameMaterials materials;
    QPalette palette;
    Frame frame;

    void prepareBackMaterial()
    {
        BackMaterialCopies copies = PrepareMaterials(materials.back, state.MaterialShadowMode);
        materials.backDark = std::move(copies.D);
        materials.backLight = std::move(copies.L);
        materials.backShadow = std::move(copies.LD);
    }

    void renderAndCheck()
    {
        RenderFrame(state, moused, control, materials, palette, frame);
        PremaskFrame(frame);
        CheckPolygonLists(frame.polygons);
        const QImage &bitmap = frame.CanvasBitmap;
        if (control.isEmpty() || std::int64_t{control.width()} * control.height() > MaximumFramePixels) {
            if (!bitmap.isNull())
                fail("bitmap of an empty or oversized control", bitmap.width(), 0);
        } else if (bitmap.size() != control) {
            fail("bitmap width", bitmap.width(), control.width());
        }
        if (frame.ClipRGN.has_value() != (state.TransparentMode != tmNone))
            fail("clip region present in mode", frame.ClipRGN.has_value(), state.TransparentMode);
        if (!frame.ClipRGN && !frame.Premasked.isNull())
            fail("premasked frame without a clip region", frame.Premasked.width(), 0);
        if (frame.ClipRGN && !bitmap.isNull() && frame.Premasked.size() != bitmap.size())
            fail("premasked frame width", frame.Premasked.width(), bitmap.width());
    }
};

enum Operation {
    opSignNumber,
    opIndicatorWidth,
    opIndicatorHeight,
    opIndicatorAngle,
    opIndicatorGap,
    opIndicatorString,
    opIndicatorKind,
    opInnerBevel,
    opOuterBevel,
    opInnerBevelWidth,
    opOuterBevelWidth,
    opBevelColor,
    opBackColor,
    opNumberForeColor,
    opNumberForeColor1,
    opNumberBackColor,
    opIndicatorStyle,
    opMouseAction,
    opTransparentMode,
    opBackMaterial,
    opForeMaterial,
    opMaterialShadowMode,
    opMaterialMode,
    opForeMaterialMode,
    opMoused,
    opControlSize,
    opPaletteColour,
    opRender,
    operationCount
};

void run(Input &in)
{
    Pipeline pipeline;
    IndicatorState &state = pipeline.state;
    bool manyCellsAllowed = in.byte() == kManyCellsKey;
    for (int step = 0; step < kMaxOperations && !in.exhausted(); ++step) {
        switch (static_cast<Operation>(in.byte() % operationCount)) {
        case opSignNumber: {
            const int count = countValue(in, manyCellsAllowed);
            if (count <= 0)
                break;
            state.SignNumber = count;
            if (count > kManyCells) {
                pipeline.renderAndCheck();
                state.SignNumber = 1 + in.byte() % 20;
            }
            break;
        }
        case opIndicatorWidth: {
            const int width = sizeValue(in);
            if (width > 0 && affordableIndicator(width, state.IndicatorHeight, state.IndicatorAngle))
                state.IndicatorWidth = width;
            break;
        }
        case opIndicatorHeight: {
            const int height = sizeValue(in);
            if (height > 0 && affordableIndicator(state.IndicatorWidth, height, state.IndicatorAngle))
                state.IndicatorHeight = height;
            break;
        }
        case opIndicatorAngle: {
            const int angle = angleValue(in);
            if (affordableIndicator(state.IndicatorWidth, state.IndicatorHeight, angle))
                state.IndicatorAngle = angle;
            break;
        }
        case opIndicatorGap:
            state.IndicatorGap = gapValue(in);
            break;
        case opIndicatorString:
            state.IndicatorString = textValue(in);
            break;
        case opIndicatorKind:
            state.IndicatorKind = enumValue<TQvIndicatorKind>(in, 3);
            break;
        case opInnerBevel:
            state.InnerBevel = enumValue<TQvBevelKind>(in, 3);
            break;
        case opOuterBevel:
            state.OuterBevel = enumValue<TQvBevelKind>(in, 3);
            break;
        case opInnerBevelWidth:
            if (const int width = bevelWidthValue(in); width > 0)
                state.InnerBevelWidth = width;
            break;
        case opOuterBevelWidth:
            if (const int width = bevelWidthValue(in); width > 0)
                state.OuterBevelWidth = width;
            break;
        case opBevelColor:
            state.BevelColor = colourValue(in);
            break;
        case opBackColor:
            state.BackColor = colourValue(in);
            break;
        case opNumberForeColor:
            state.NumberForeColor = colourValue(in);
            break;
        case opNumberForeColor1:
            state.NumberForeColor1 = colourValue(in);
            break;
        case opNumberBackColor:
            state.NumberBackColor = colourValue(in);
            break;
        case opIndicatorStyle:
            state.IndicatorStyle = enumValue<TQvIndicatorStyle>(in, 3);
            break;
        case opMouseAction:
            state.MouseAction = enumValue<TQvMouseAction>(in, 4);
            break;
        case opTransparentMode:
            state.TransparentMode = enumValue<TQvTransparentMode>(in, 3);
            break;
        case opBackMaterial:
            pipeline.materials.back = drawable(materialValue(in));
            pipeline.prepareBackMaterial();
            break;
        case opForeMaterial:
            pipeline.materials.fore = drawable(materialValue(in));
            break;
        case opMaterialShadowMode:
            state.MaterialShadowMode = enumValue<TQvMaterialShadowMode>(in, 3);
            pipeline.prepareBackMaterial();
            break;
        case opMaterialMode:
            state.MaterialMode = enumValue<TQvMaterialMode>(in, 2);
            break;
        case opForeMaterialMode:
            state.ForeMaterialMode = enumValue<TQvMaterialMode>(in, 2);
            break;
        case opMoused:
            pipeline.moused = !pipeline.moused;
            break;
        case opControlSize:
            pipeline.control = controlSizeValue(in);
            break;
        case opPaletteColour:
            pipeline.palette.setColor(kPaletteRoles[in.byte() % kPaletteRoles.size()], QColor::fromRgb(in.word()));
            break;
        case opRender:
            pipeline.renderAndCheck();
            break;
        case operationCount:
            break;
        }
    }
    pipeline.renderAndCheck();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes = OperationBytes(data, size);
    Input in(bytes);
    run(in);
    return 0;
}
