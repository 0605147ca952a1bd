// The baseline for the program's start-up time and memory: a bare Qt Widgets window of the same size with a stock
// QLCDNumber showing 03:00, and nothing else. bench/measure_startup.sh runs it beside brevolo.

#include <QApplication>
#include <QLCDNumber>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_lcd_window"));
    window.setFixedSize(248, 128);
    // Same place and size (pixels) as the program's display.
    auto *lcd = new QLCDNumber(5, &window);
    lcd->setGeometry(8, 8, 193, 65);
    lcd->display(QStringLiteral("03:00"));

    window.show();
    return QApplication::exec();
}
