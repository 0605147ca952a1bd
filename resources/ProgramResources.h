#pragma once

#include <QString>

// Paths of the program's compiled-in resources.
namespace ProgramResources {

inline const QString AlertSound = QStringLiteral(":/sound/alert.wav");
inline const QString Icon32 = QStringLiteral(":/icons/brevolo-32.png");
inline const QString GlyphPlus = QStringLiteral(":/glyphs/plus.bmp");
inline const QString GlyphMinus = QStringLiteral(":/glyphs/minus.bmp");
inline const QString GlyphStopwatch = QStringLiteral(":/glyphs/stopwatch.bmp");
inline const QString GlyphStop = QStringLiteral(":/glyphs/stop.bmp");
inline const QString GlyphCheck = QStringLiteral(":/glyphs/check.bmp");

// Registers the resources; the static library's own registration is not linked in unless something refers to it.
void Initialize();

} // namespace ProgramResources
