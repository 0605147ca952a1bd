// The baseline for the CPU time of a countdown: a stock Qt Widgets window that does what brevolo must do while it
// counts and no more. A 200 ms timer reads the time; when the shown second changes, its QLCDNumber shows the new
// mm:ss and the window's title follows it. Like brevolo after Start, it is minimised. bench/measure_countdown_cpu.sh
// runs it beside brevolo.
//
// Usage: ticking_lcd_window [SECONDS]   (default 180: counts down from 03:00 and stays at 00:00)

#include <QApplication>
#include <QElapsedTimer>
#include <QLCDNumber>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QString minutesAndSeconds(qint64 seconds)
{
    return QStringLiteral("%1:%2")
            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const qint64 presetSeconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 180;

    QWidget window;
    window.setFixedSize(248, 128);
    // Same place and size (pixels) as the program's display.
    auto *lcd = new QLCDNumber(5, &window);
    lcd->setGeometry(8, 8, 193, 65);

    QElapsedTimer clock;
    clock.start();
    QString shown;
    const auto tick = [&] {
        const qint64 remaining = std::max<qint64>(0, presetSeconds - clock.elapsed() / 1000);
        const QString text = minutesAndSeconds(remaining);
        if (text == shown)
            return;
        shown = text;
        lcd->display(text);
        window.setWindowTitle(QStringLiteral("Brevolo - [") + text + QLatin1Char(']'));
    };
    tick();

    // The same period (milliseconds) as brevolo's countdown tick.
    QTimer timer;
    timer.setInterval(200);
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start();

    window.showMinimized();
    return QApplication::exec();
}
