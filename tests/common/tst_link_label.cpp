#include "common/LinkLabel.h"

#include <QApplication>
#include <QtTest>

namespace {

QPalette WithWindowAndLink(QColor window, QColor link)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Link, link);
    return palette;
}

} // namespace

class TestLinkLabel : public QObject
{
    Q_OBJECT

private slots:
    // The colour a link is drawn in on windows of a light and of a dark palette, set before the link exists or
    // chosen while it is shown.
    void colour_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("paletteLink");
        QTest::addColumn<bool>("changedLater");
        QTest::addColumn<QColor>("drawn");
        const QColor blue(0, 0, 255);
        const QColor lightBlue(0x3d, 0xae, 0xe9);
        QTest::newRow("light window: blue") << QColor(0xef, 0xef, 0xef) << QColor(0, 0, 0xc0) << false << blue;
        QTest::newRow("white window: blue") << QColor(Qt::white) << lightBlue << false << blue;
        QTest::newRow("dark window: the palette's link") << QColor(0x35, 0x35, 0x35) << lightBlue << false << lightBlue;
        QTest::newRow("black window: the palette's link") << QColor(Qt::black) << lightBlue << false << lightBlue;
        QTest::newRow("dark theme chosen later") << QColor(0x2a, 0x2e, 0x32) << lightBlue << true << lightBlue;
        QTest::newRow("light theme chosen later") << QColor(0xf0, 0xf0, 0xf0) << lightBlue << true << blue;
    }

    void colour()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, paletteLink);
        QFETCH(bool, changedLater);
        QFETCH(QColor, drawn);
        QWidget parent;
        // The opposite theme first, when the theme changes while the link is shown.
        const QColor before = window.lightness() < 128 ? QColor(0xef, 0xef, 0xef) : QColor(0x20, 0x20, 0x20);
        parent.setPalette(WithWindowAndLink(changedLater ? before : window, paletteLink));
        LinkLabel link(QStringLiteral("https://vantreo.example"), &parent);
        if (changedLater)
            parent.setPalette(WithWindowAndLink(window, paletteLink));
        QCOMPARE(link.palette().color(QPalette::WindowText), drawn);
        // The text really is drawn in that colour.
        link.resize(link.sizeHint());
        const QImage picture = link.grab().toImage();
        bool found = false;
        for (int y = 0; y < picture.height() && !found; ++y)
            for (int x = 0; x < picture.width() && !found; ++x)
                found = picture.pixelColor(x, y) == drawn;
        QVERIFY(found);
    }
};

QTEST_MAIN(TestLinkLabel)
#include "tst_link_label.moc"
