#pragma once

#include <QIcon>
#include <QImage>

// Button glyphs are stored as one bitmap holding `imageCount` images of equal width side by side (the
// normal image first, then the disabled one). The colour of the bitmap's bottom-left pixel is the
// transparent colour of every image in it.

// Image `index` (0-based) of `bitmap`, as ARGB32 with every pixel of the transparent colour made fully
// transparent and every other pixel opaque in its own colour. Each image is bitmap.width() / imageCount
// pixels wide (any remainder on the right is ignored). A null bitmap, an imageCount below 1 or wider than
// the bitmap, or an index outside 0 .. imageCount - 1 give a null image.
QImage glyphImage(const QImage &bitmap, int imageCount, int index);

// An icon of the bitmap's first image for the normal state and, when there is a second image, that one for
// the disabled state (Qt greys a one-image glyph by itself). Needs a QGuiApplication.
QIcon glyphIcon(const QImage &bitmap, int imageCount);

// The same, plus the images of `doubleBitmap`, the same glyphs drawn at twice the resolution, which the icon
// shows on screens of ratio 2 and more instead of scaling the others up. A null doubleBitmap adds nothing.
QIcon glyphIcon(const QImage &bitmap, const QImage &doubleBitmap, int imageCount);

// The file name of the double-resolution bitmap of the glyphs at `path`: "@2x" before the extension.
QString doubleResolutionPath(const QString &path);

// The same for the bitmap in the file (or resource) at `path`, and its double-resolution bitmap when that file
// exists; an unreadable file gives a null icon.
QIcon glyphIcon(const QString &path, int imageCount);
