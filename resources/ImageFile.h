#pragma once

#include <QImage>
#include <QString>

// The image in the file (or resource) at `path`, read in the format its suffix names (".png", ".bmp"), without
// guessing from the contents. Guessing asks every image plugin whether it can read the file, which loads them all
// (GIF, ICO, JPEG with libjpeg): about a millisecond and 0.2 MB of a start-up whose own images are all in formats
// built into Qt. A path without a suffix is read the usual way; a file whose suffix does not name its format gives a
// null image.
QImage ReadImageFile(const QString &path);
