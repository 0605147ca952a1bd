#pragma once

// The pictures the tests compare do not depend on the desktop's theme: system colours resolve through this
// palette, with the button face and window text of a Windows desktop.

#include <QPalette>

inline QPalette fixedPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    return palette;
}
