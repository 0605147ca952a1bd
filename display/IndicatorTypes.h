#pragma once

// The enumerations of the segment display TQuelvorLiquidIndicator. Each one is a byte, and the
// values keep their declared order (the first is 0): stored forms and the colour-scheme table
// rely on it.

#include "display/BrevoloDisplayExport.h"

#include <QObject>

#include <cstdint>

// The enumerations live in the library's namespace, which Qt's meta-object system knows, so that properties of these
// types can be set by name from forms, tools and scripts: a form names a value BrevoloDisplay::ik9segment.
namespace BrevoloDisplay {
Q_NAMESPACE_EXPORT(BREVOLO_DISPLAY_EXPORT)

// Character form of every cell.
enum TQvIndicatorKind : std::uint8_t { ik7segment, ik5x7matrix, ik9segment };

// Form of the inner and outer bevel.
enum TQvBevelKind : std::uint8_t { bkUP, bkDown, bkNone };

// Segment thickness and matrix dot size.
enum TQvIndicatorStyle : std::uint8_t { isThin, isNormal, isThick };

// What hovering does: nothing, the hover colour, widened elements, or both.
enum TQvMouseAction : std::uint8_t { maNone, maColor, maWidth, maBoth };

// Which parts of the frame are painted; the rest shows what lies behind the control.
enum TQvTransparentMode : std::uint8_t { tmNone, tmBackOnly, tmAll };

// Predefined sets of the five colours.
enum TQvColorScheme : std::uint8_t { csSilver, csInvSilver, csWhite, csBlack, csPlasma, csInvPlasma, csMoray };

// How the shadow copy of the back material is made.
enum TQvMaterialShadowMode : std::uint8_t { msmDark, msmLight, msmNone };

// Whether a material is stretched over its area or repeated.
enum TQvMaterialMode : std::uint8_t { mmStretch, mmTile };

Q_ENUM_NS(TQvIndicatorKind)
Q_ENUM_NS(TQvBevelKind)
Q_ENUM_NS(TQvIndicatorStyle)
Q_ENUM_NS(TQvMouseAction)
Q_ENUM_NS(TQvTransparentMode)
Q_ENUM_NS(TQvColorScheme)
Q_ENUM_NS(TQvMaterialShadowMode)
Q_ENUM_NS(TQvMaterialMode)
} // namespace BrevoloDisplay
