// The committed program icon: the 32 × 32 image with a palette of at most 256 colours, the larger and
// smaller 32-bit images for desktops, and the Windows icon file, whose 8-bit image must be the same
// picture as the 32 × 32 PNG.

#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

QString iconPath(const QString &name)
{
    return QStringLiteral(BREVOLO_SOURCE_DIR "/resources/icons/") + name;
}

// Little-endian fields read byte by byte through at(), which checks the index.
quint32 leBytes(const QByteArray &bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return leBytes(bytes, at, 4);
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return static_cast<quint16>(leBytes(bytes, at, 2));
}

bool transparentTopCorners(const QImage &image)
{
    return qAlpha(image.pixel(0, 0)) == 0 && qAlpha(image.pixel(image.width() - 1, 0)) == 0;
}

// Middle of the mug's body: well inside the picture at every size.
bool opaqueBody(const QImage &image)
{
    return qAlpha(image.pixel(image.width() * 28 / 64, image.height() * 44 / 64)) == 255;
}

// The 8-bit image of a Windows icon entry decoded by hand: palette, rows bottom-up, AND mask.
QImage decodeIndexedEntry(const QByteArray &entry)
{
    const int width = static_cast<int>(le32(entry, 4));
    const int height = static_cast<int>(le32(entry, 8)) / 2; // the stored height counts the mask too
    if (le16(entry, 14) != 8 || le32(entry, 16) != 0)
        return {};
    const quint32 colours = le32(entry, 32) ? le32(entry, 32) : 256;
    const qsizetype paletteAt = le32(entry, 0);
    const qsizetype pixelsAt = paletteAt + 4 * qsizetype(colours);
    const int stride = (width * 8 + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;
    const qsizetype maskAt = pixelsAt + qsizetype(stride) * height;
    if (entry.size() < maskAt + qsizetype(maskStride) * height)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int row = height - 1 - y;
            const auto index = static_cast<quint8>(entry[pixelsAt + qsizetype(row) * stride + x]);
            const auto maskByte = static_cast<quint8>(entry[maskAt + qsizetype(row) * maskStride + x / 8]);
            const bool transparent = (maskByte & (0x80 >> (x % 8))) != 0;
            const qsizetype at = paletteAt + 4 * qsizetype(index);
            const QRgb colour = qRgb(static_cast<quint8>(entry[at + 2]), static_cast<quint8>(entry[at + 1]),
                                     static_cast<quint8>(entry[at]));
            image.setPixel(x, y, transparent ? 0u : colour);
        }
    return image;
}

} // namespace

class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void image32HasA256ColourPalette()
    {
        const QImage image(iconPath(QStringLiteral("brevolo-32.png")));
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() > 16);
        QVERIFY(image.colorCount() <= 256);
        QVERIFY(transparentTopCorners(image));
        QVERIFY(opaqueBody(image));
        // The palette's only non-opaque entry is fully transparent: the mask has no half measures.
        for (QRgb c : image.colorTable())
            QVERIFY(qAlpha(c) == 0 || qAlpha(c) == 255);
    }

    void desktopSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }

    void desktopSizes()
    {
        QFETCH(int, size);
        const QImage image(iconPath(QStringLiteral("brevolo-%1.png").arg(size)));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QVERIFY(transparentTopCorners(image));
        QVERIFY(opaqueBody(image));
    }

    void windowsIconHoldsThe256ColourImage()
    {
        QFile file(iconPath(QStringLiteral("brevolo.ico")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ico = file.readAll();
        QVERIFY(ico.size() >= 6);
        QCOMPARE(le16(ico, 0), quint16(0));
        QCOMPARE(le16(ico, 2), quint16(1)); // an icon, not a cursor
        const int count = le16(ico, 4);
        QVERIFY(ico.size() >= 6 + 16 * count);

        QByteArray indexed32;
        for (int i = 0; i < count; ++i) {
            const qsizetype dir = 6 + 16 * qsizetype(i);
            const quint32 bytes = le32(ico, dir + 8);
            const quint32 offset = le32(ico, dir + 12);
            QVERIFY2(qsizetype(offset) + qsizetype(bytes) <= ico.size(), "entry outside the file");
            const int width = static_cast<quint8>(ico[dir]);
            if (width == 32 && le16(ico, dir + 6) == 8)
                indexed32 = ico.mid(offset, bytes);
        }
        QVERIFY2(!indexed32.isEmpty(), "no 32 x 32 entry with 8 bits per pixel");

        const QImage fromIco = decodeIndexedEntry(indexed32);
        QCOMPARE(fromIco.size(), QSize(32, 32));
        const QImage png = QImage(iconPath(QStringLiteral("brevolo-32.png"))).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = png.pixel(x, y);
                const QRgb expected = qAlpha(p) == 0 ? 0u : p;
                QVERIFY2(fromIco.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
    }
};

QTEST_GUILESS_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
