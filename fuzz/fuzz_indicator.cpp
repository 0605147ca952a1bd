// Fuzz target for the segment display widget: the input is read as a list of operations on a display that sits
// on a shown window, the way a form makes it: property writes with hostile values (counts up to 100000, sizes up
// to 100000, gaps of ±100000, angles anywhere in the 32-bit range, texts with unpaired surrogates, small
// materials in every kind of pixel format, enumeration values outside their type), Loaded at some point, the
// pointer entering and leaving, resizes, and the posted events being handled. After every operation the frame
// must be consistent; anything else is reported and aborts. The drawing itself, state to frame, is searched far
// faster by fuzz_frame_pipeline; this target is for what the widget adds (Loaded, events, resizes, its window).
//
// Input layout: the first byte may unlock one very large cell count (kManyCellsKey); then one byte picks each
// operation and the bytes after it give its value, for at most kMaxOperations operations. Built with the deterministic
// driver (no libFuzzer), whose inputs are assembled from another target's tokens, the input only seeds a pseudo-random
// stream of operation bytes, so that every operation and value is reached.

#include "display/FrameDrawing.h"
#include "display/IndicatorColors.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "fuzz/FuzzValues.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <vector>

using namespace fuzz;
using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

namespace {

constexpr int kMaxOperations = 40;

QSize turned(int width, int height, int angle)
{
    return bounded(TQuelvorLiquidIndicator::TurnedSize(width, height, angle));
}

// Whether a write of the indicator's size or angle stays within the bounds: before Loaded the value is only
// stored, afterwards the control takes the turned size.
bool affordableIndicator(const TQuelvorLiquidIndicator &lcd, int width, int height, int angle)
{
    if (!internals(lcd).isLoaded())
        return width <= kMaxStoredSize && height <= kMaxStoredSize;
    return affordable(turned(width, height, angle));
}

// The size a resize to `wanted` leaves the control at: upright and quarter-turned displays follow it, any other
// angle keeps the turned size of the indicator.
QSize sizeAfterResize(const TQuelvorLiquidIndicator &lcd, QSize wanted)
{
    const double alpha = lcd.IndicatorAngle() * std::numbers::pi / 1800;
    if (std::fabs(std::sin(alpha)) < 0.0001 || std::fabs(std::cos(alpha)) < 0.0001)
        return bounded(wanted);
    return turned(lcd.IndicatorWidth(), lcd.IndicatorHeight(), lcd.IndicatorAngle());
}

void checkPolygons(const TQuelvorLiquidIndicator &lcd)
{
    CheckPolygonLists(internals(lcd).frame().polygons);
    if (lcd.width() > kMaxControlSide || lcd.height() > kMaxControlSide)
        fail("control side", std::max(lcd.width(), lcd.height()), kMaxControlSide);
    // A render at every change of the transparent mode: the clip region exists exactly in the transparent modes.
    if (internals(lcd).frame().ClipRGN.has_value() != (lcd.TransparentMode() != tmNone))
        fail("clip region present in mode", internals(lcd).frame().ClipRGN.has_value(), lcd.TransparentMode());
}

// Once the posted refreshes have been handled, the last render saw the control's current size.
void checkSettled(const TQuelvorLiquidIndicator &lcd)
{
    checkPolygons(lcd);
    const QImage &bitmap = internals(lcd).frame().CanvasBitmap;
    // An empty control, or one whose frame would pass 2^26 pixels, has no bitmap.
    if (lcd.size().isEmpty() || static_cast<long long>(lcd.width()) * lcd.height() > (1LL << 26)) {
        if (!bitmap.isNull())
            fail("bitmap of an empty or oversized control", bitmap.width(), 0);
        return;
    }
    if (bitmap.width() != lcd.width())
        fail("bitmap width", bitmap.width(), lcd.width());
    if (bitmap.height() != lcd.height())
        fail("bitmap height", bitmap.height(), lcd.height());
}

void flushRefreshes()
{
    QCoreApplication::sendPostedEvents(nullptr, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
}

// Made once and kept to the end: destroying it among the static objects at exit would come after Qt's own
// statics are gone.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_indicator";
    static char *argv[] = {name, nullptr};
    static QApplication *const app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The operations, in the order their first byte selects them: the 25 write methods, then the rest.
enum Operation {
    opColorScheme,
    opSignNumber,
    opIndicatorWidth,
    opIndicatorHeight,
    opIndicatorAngle,
    opIndicatorGap,
    opIndicatorstring,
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
    opLoaded,
    opEnter,
    opLeave,
    opResize,
    opRefreshes,
    opAllEvents,
    operationCount
};

void run(Input &in)
{
    QWidget window;
    window.resize(320, 240);
    auto *lcd = new TQuelvorLiquidIndicator(&window);
    lcd->setGeometry(QRect(QPoint(8, 8), QSize(193, 65)));
    window.show();

    bool manyCellsAllowed = in.byte() == kManyCellsKey;
    for (int step = 0; step < kMaxOperations && !in.exhausted(); ++step) {
        switch (static_cast<Operation>(in.byte() % operationCount)) {
        case opColorScheme:
            lcd->setColorScheme(enumValue<TQvColorScheme>(in, 7));
            break;
        case opSignNumber: {
            const int count = countValue(in, manyCellsAllowed);
            lcd->setSignNumber(count);
            if (count > kManyCells) {
                checkPolygons(*lcd);
                lcd->setSignNumber(1 + in.byte() % 20);
            }
            break;
        }
        case opIndicatorWidth: {
            const int width = sizeValue(in);
            if (width <= 0 || affordableIndicator(*lcd, width, lcd->IndicatorHeight(), lcd->IndicatorAngle()))
                lcd->setIndicatorWidth(width);
            break;
        }
        case opIndicatorHeight: {
            const int height = sizeValue(in);
            if (height <= 0 || affordableIndicator(*lcd, lcd->IndicatorWidth(), height, lcd->IndicatorAngle()))
                lcd->setIndicatorHeight(height);
            break;
        }
        case opIndicatorAngle: {
            const int angle = angleValue(in);
            if (affordableIndicator(*lcd, lcd->IndicatorWidth(), lcd->IndicatorHeight(), angle))
                lcd->setIndicatorAngle(angle);
            break;
        }
        case opIndicatorGap:
            lcd->setIndicatorGap(gapValue(in));
            break;
        case opIndicatorstring:
            lcd->setIndicatorstring(textValue(in));
            break;
        case opIndicatorKind:
            lcd->setIndicatorKind(enumValue<TQvIndicatorKind>(in, 3));
            break;
        case opInnerBevel:
            lcd->setInnerBevel(enumValue<TQvBevelKind>(in, 3));
            break;
        case opOuterBevel:
            lcd->setOuterBevel(enumValue<TQvBevelKind>(in, 3));
            break;
        case opInnerBevelWidth:
            lcd->setInnerBevelWidth(bevelWidthValue(in));
            break;
        case opOuterBevelWidth:
            lcd->setOuterBevelWidth(bevelWidthValue(in));
            break;
        case opBevelColor:
            lcd->setBevelColor(colourValue(in));
            break;
        case opBackColor:
            lcd->setBackColor(colourValue(in));
            break;
        case opNumberForeColor:
            lcd->setNumberForeColor(colourValue(in));
            break;
        case opNumberForeColor1:
            lcd->setNumberForeColor1(colourValue(in));
            break;
        case opNumberBackColor:
            lcd->setNumberBackColor(colourValue(in));
            break;
        case opIndicatorStyle:
            lcd->setIndicatorStyle(enumValue<TQvIndicatorStyle>(in, 3));
            break;
        case opMouseAction:
            lcd->setMouseAction(enumValue<TQvMouseAction>(in, 4));
            break;
        case opTransparentMode:
            lcd->setTransparentMode(enumValue<TQvTransparentMode>(in, 3));
            break;
        case opBackMaterial:
            lcd->setBackMaterial(materialValue(in));
            break;
        case opForeMaterial:
            lcd->setForeMaterial(materialValue(in));
            break;
        case opMaterialShadowMode:
            lcd->setMaterialShadowMode(enumValue<TQvMaterialShadowMode>(in, 3));
            break;
        case opMaterialMode:
            lcd->setMaterialMode(enumValue<TQvMaterialMode>(in, 2));
            break;
        case opForeMaterialMode:
            lcd->setForeMaterialMode(enumValue<TQvMaterialMode>(in, 2));
            break;
        case opLoaded:
            // A form loads its controls once.
            if (!internals(*lcd).isLoaded())
                lcd->Loaded();
            break;
        case opEnter: {
            const QPointF at(in.byte() % 64, in.byte() % 64);
            QEnterEvent enter(at, at, at);
            QCoreApplication::sendEvent(lcd, &enter);
            break;
        }
        case opLeave: {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(lcd, &leave);
            break;
        }
        case opResize: {
            const QSize wanted(sizeValue(in), sizeValue(in));
            if (affordable(sizeAfterResize(*lcd, wanted)))
                lcd->resize(wanted);
            break;
        }
        case opRefreshes:
            flushRefreshes();
            checkSettled(*lcd);
            break;
        case opAllEvents:
            // Posted refreshes and the window's repaint: the frame is copied to the screen.
            QCoreApplication::processEvents();
            flushRefreshes();
            checkSettled(*lcd);
            break;
        case operationCount:
            break;
        }
        checkPolygons(*lcd);
    }
    flushRefreshes();
    checkSettled(*lcd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    application();
    const std::vector<std::uint8_t> bytes = OperationBytes(data, size);
    Input in(bytes);
    run(in);
    return 0;
}
