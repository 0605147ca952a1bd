#include "app/WindowFonts.h"

namespace F_Brev {

QFont TahomaPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace F_Brev
