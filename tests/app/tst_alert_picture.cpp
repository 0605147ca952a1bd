// The alert's picture on screens of pixel ratios 1, 1.25, 1.5, 2 and 3 (the offscreen platform configured with one
// screen per ratio).
#include "app/F_Brev2.h"
#include "resources/ProgramResources.h"
#include "tests/display/ScreenOfRatio.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

QImage argb(const QImage &image)
{
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    converted.setDevicePixelRatio(1);
    return converted;
}

} // namespace

class TestAlertPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramResources::Initialize();
        for (qreal ratio : {1.0, 2.0})
            QVERIFY2(screenOfRatio(ratio),
                     "no screen of that ratio: run with "
                     "QT_QPA_PLATFORM=offscreen:configfile=screens_of_five_ratios.json");
    }

    // The image with a pixel for every screen pixel the 32 logical pixels cover, and never fewer where one exists.
    void image_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("image");
        QTest::newRow("1") << 1.0 << ProgramResources::Picture32;
        QTest::newRow("1.25") << 1.25 << ProgramResources::Picture48;
        QTest::newRow("1.5") << 1.5 << ProgramResources::Picture48;
        QTest::newRow("2") << 2.0 << ProgramResources::Picture64;
        QTest::newRow("3: the largest there is") << 3.0 << ProgramResources::Picture64;
    }

    void image()
    {
        QFETCH(qreal, ratio);
        QFETCH(QString, image);
        const QPixmap picture = F_Brev2::AlertPicture(ratio);
        const QImage expected(image);
        QCOMPARE(argb(picture.toImage()), argb(expected));
        // Still 32 logical pixels square.
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(32, 32));
    }

    // On the screen of ratio 2 the alert shows the 64-pixel picture pixel for pixel, also when it moved there from
    // a screen of ratio 1 while open.
    void window_drawsPixelForPixel()
    {
        QWidget main;
        F_Brev2::TFBrev2 alert(&main);
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        alert.windowHandle()->setScreen(screenOfRatio(1.0));
        alert.windowHandle()->setScreen(screenOfRatio(2.0));
        QTRY_COMPARE(alert.devicePixelRatioF(), 2.0);
        QLabel *image = alert.Image();
        const QImage drawn = argb(image->grab().toImage());
        QCOMPARE(drawn.size(), QSize(64, 64));
        // The 64-pixel picture over the window's background, as the label draws it.
        QImage expected(64, 64, QImage::Format_ARGB32_Premultiplied);
        expected.fill(image->palette().color(image->backgroundRole()));
        QPainter painter(&expected);
        painter.drawImage(0, 0, argb(QImage(ProgramResources::Picture64)));
        painter.end();
        QCOMPARE(drawn, expected);
        alert.close();
    }
};

QTEST_MAIN(TestAlertPicture)
#include "tst_alert_picture.moc"
