#include "app/GlyphButton.h"
#include "app/WindowFonts.h"

#include <QPainter>
#include <QtTest>

#include <functional>

namespace {

// The columns a colour occupies in a picture: the first and the last, or -1, -1 when it is not there.
std::pair<int, int> columnsOf(const QImage &image, const std::function<bool(QRgb)> &matches)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (matches(image.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class TestGlyphButton : public QObject
{
    Q_OBJECT

private slots:
    // The caption is painted `spacing` pixels after the glyph's last column, whatever the caption.
    void paintedGap_isTheSpacing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("spacing");
        QTest::newRow("Start, 8") << "Start" << 8;
        QTest::newRow("Stop, 8") << "Stop" << 8;
        QTest::newRow("OK, 8") << "OK" << 8;
        QTest::newRow("Start, 20") << "Start" << 20;
    }

    void paintedGap_isTheSpacing()
    {
        QFETCH(QString, caption);
        QFETCH(int, spacing);
        QWidget window;
        auto *button = new GlyphButton(&window);
        button->setGeometry(8, 8, 113, 33);
        button->setFont(F_Brev::TahomaPixels(13, true));
        QPixmap glyph(16, 16);
        glyph.fill(QColor(0, 255, 0));
        button->setIcon(QIcon(glyph));
        button->setIconSize(glyph.size());
        button->setText(caption);
        QPalette red = button->palette();
        red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
        button->setPalette(red);
        button->setSpacing(spacing);
        window.show();
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto [glyphLeft, glyphRight] = columnsOf(shown, [](QRgb p) { return p == qRgb(0, 255, 0); });
        const auto reddish = [](QRgb p) { return qRed(p) > qGreen(p) + 16 && qRed(p) > qBlue(p) + 16; };
        const int inkLeft = columnsOf(shown, reddish).first;
        QCOMPARE(glyphRight - glyphLeft + 1, 16);
        // The same caption drawn on its own, starting `spacing` pixels after the glyph: where its ink begins, the
        // button's must begin too (the first letter's side bearing is the font's, not the button's).
        QImage alone(shown.size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            painter.setFont(button->font());
            painter.setPen(QColor(255, 0, 0));
            painter.drawText(QRect(glyphRight + 1 + spacing, 0, alone.width(), alone.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
        QVERIFY(inkLeft > glyphRight);
        QCOMPARE(inkLeft, columnsOf(alone, reddish).first);
    }
};

QTEST_MAIN(TestGlyphButton)
#include "tst_glyph_button.moc"
