#pragma once

#include <QIcon>
#include <QString>

// Paths of the program's compiled-in resources.
namespace ProgramResources {

// The alert sound; a resource of the sound plugin, there once the plugin is opened (platform/ResourceSound.h).
inline const QString AlertSound = QStringLiteral(":/sound/alert.wav");
inline const QString GlyphPlus = QStringLiteral(":/glyphs/plus.bmp");
inline const QString GlyphMinus = QStringLiteral(":/glyphs/minus.bmp");
inline const QString GlyphStopwatch = QStringLiteral(":/glyphs/stopwatch.bmp");
inline const QString GlyphStop = QStringLiteral(":/glyphs/stop.bmp");
inline const QString GlyphCheck = QStringLiteral(":/glyphs/check.bmp");
// The program's picture beside the alert's message (pixels: 32 square), and the same picture 48 and 64 pixels
// square for screens of a higher pixel ratio (the window icon's images).
inline const QString Picture32 = QStringLiteral(":/icons/brevolo-32.png");
inline const QString Picture48 = QStringLiteral(":/icons/brevolo-48.png");
inline const QString Picture64 = QStringLiteral(":/icons/brevolo-64.png");

// The windows' icon, 16 to 64 pixels square. The 128 and 256 pixel icons are not compiled in: they are
// installed into the desktop's icon theme, where launchers and task switchers find them through the desktop
// file, and decoding them and sending them to the X server with the main window cost about a tenth of the
// program's start-up.
QIcon WindowIcon();

// Registers the resources; the static library's own registration is not linked in unless something refers to it.
void Initialize();

} // namespace ProgramResources
