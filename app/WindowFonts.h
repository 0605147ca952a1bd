#pragma once

#include <QFont>

namespace F_Brev {

// The windows' typeface at a height in pixels (the nearest installed face where Tahoma is missing). Designer
// stores fonts in points, but the windows are laid out in pixels, so their fonts are set in pixels in code.
QFont TahomaPixels(int pixels, bool bold = false);

} // namespace F_Brev
