// Compares two image files (PNG, or an ICO with several images) picture by picture: the same number of
// pictures, the same sizes, and every channel of every pixel within 1 of the other.
//
// The program icon is drawn with antialiasing, gradients and a premultiplied-to-straight alpha conversion. Two
// machines with the same Qt package have given icons a few edge pixels apart by one step (most likely rounding
// in Qt's raster engine); each machine regenerates its own bytes exactly. Anything larger is a real change of
// drawing.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

QList<QImage> readAll(const QString &path)
{
    QImageReader reader(path);
    QList<QImage> images;
    do {
        QImage image = reader.read();
        if (image.isNull())
            break;
        images.append(image.convertToFormat(QImage::Format_ARGB32));
    } while (reader.jumpToNextImage());
    return images;
}

// The largest difference of one channel between the two pictures, which have the same size.
int largestChannelStep(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (const int shift : {0, 8, 16, 24}) {
                const int step = std::abs(int((rowA[x] >> shift) & 0xFF) - int((rowB[x] >> shift) & 0xFF));
                largest = std::max(largest, step);
            }
    }
    return largest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GENERATED COMMITTED\n", argv[0]);
        return 2;
    }
    const QList<QImage> generated = readAll(QString::fromLocal8Bit(argv[1]));
    const QList<QImage> committed = readAll(QString::fromLocal8Bit(argv[2]));
    if (generated.isEmpty() || generated.size() != committed.size()) {
        std::fprintf(stderr, "%s: %lld pictures against %lld\n", argv[1], static_cast<long long>(generated.size()),
                     static_cast<long long>(committed.size()));
        return 1;
    }
    for (qsizetype i = 0; i < generated.size(); ++i) {
        if (generated[i].size() != committed[i].size()) {
            std::fprintf(stderr, "%s: picture %lld has another size\n", argv[1], static_cast<long long>(i));
            return 1;
        }
        const int step = largestChannelStep(generated[i], committed[i]);
        if (step > 1) {
            std::fprintf(stderr, "%s: picture %lld differs by up to %d in a channel\n", argv[1],
                         static_cast<long long>(i), step);
            return 1;
        }
    }
    return 0;
}
