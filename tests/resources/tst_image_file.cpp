// Reading the program's images by the format their suffix names: the same pictures as Qt's guessing read, and no
// image plugin loaded for them.

#include "resources/ImageFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a path under the source tree's resources folder, whose root is fixed at build time by
// BREVOLO_SOURCE_DIR.
QString resourcePath(const QString &name)
{
    return QStringLiteral(BREVOLO_SOURCE_DIR "/resources/") + name;
}

// The image plugins (GIF, ICO, JPEG, ...) this process has mapped so far.
QStringList mappedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // If the maps file can't be opened, a one-item list comes back, so the test's emptiness check
    // fails and prints this message rather than passing.
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) {
            // Keeps only the text after the last slash, so a line ending in
            // "/imageformats/libqgif.so" gives "libqgif.so"; a library mapped in several regions
            // is listed once.
            const QString file = QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
            if (!plugins.contains(file))
                plugins << file;
        }
    return plugins;
}

} // namespace

class TestImageFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, before anything in this process has guessed a format.
    void programImages_sameAsGuessedAndNoPluginLoaded()
    {
        const QStringList names = {
                QStringLiteral("glyphs/plus.bmp"),         QStringLiteral("glyphs/stopwatch.bmp"),
                QStringLiteral("glyphs/stopwatch@2x.bmp"), QStringLiteral("icons/brevolo-16.png"),
                QStringLiteral("icons/brevolo-64.png"),
        };
        QList<QImage> read;
        for (const QString &name : names) {
            read << ReadImageFile(resourcePath(name));
            QVERIFY2(!read.last().isNull(), qPrintable(name));
        }
        // Checked before the QImage(path) comparisons below, because building those images guesses
        // the format and may map plugins, which would hide what ReadImageFile alone loaded.
        const QStringList plugins = mappedImagePlugins();
        QVERIFY2(plugins.isEmpty(), qPrintable(plugins.join(u' ')));
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(read[i], QImage(resourcePath(names[i])));
    }

    void suffix_decidesTheFormat()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray png = [] {
            QFile file(resourcePath(QStringLiteral("icons/brevolo-16.png")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(!png.isEmpty());
        const auto write = [&](const QString &name) {
            QFile file(folder.filePath(name));
            // Returns an empty path if opening fails or fewer bytes are written, which makes the
            // following read fail.
            return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() ? file.fileName() : QString();
        };
        const QImage expected = QImage::fromData(png, "PNG");
        // The same PNG bytes under different names: an upper-case suffix and no suffix must still
        // decode, while a .bmp name holding PNG data must give a null image.
        QCOMPARE(ReadImageFile(write(QStringLiteral("upper.PNG"))), expected);
        QCOMPARE(ReadImageFile(write(QStringLiteral("no-suffix"))), expected);
        QVERIFY(ReadImageFile(write(QStringLiteral("png-named.bmp"))).isNull());
        // A path that was never written must give a null image.
        QVERIFY(ReadImageFile(folder.filePath(QStringLiteral("missing.png"))).isNull());
    }
};

QTEST_MAIN(TestImageFile)
#include "tst_image_file.moc"
