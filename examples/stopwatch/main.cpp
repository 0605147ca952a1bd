// A clock and a stopwatch made of two segment displays: the time of day in nine-segment cells, and below it a
// stopwatch in 5×7 dot-matrix cells that a click starts, stops and, with the right button, resets.
//
//   brevolo-stopwatch                  the window
//   brevolo-stopwatch --snapshot FILE  draws the window once into FILE (PNG) and exits, with no screen needed

#include <display/QuelvorLiquidIndicator.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using BrevoloDisplay::csMoray;
using BrevoloDisplay::csPlasma;
using BrevoloDisplay::ik5x7matrix;
using BrevoloDisplay::ik9segment;
using BrevoloDisplay::isThick;
using BrevoloDisplay::maColor;

namespace {

// Minutes, seconds and tenths of a stopwatch reading, in milliseconds.
QString stopwatchText(qint64 ms)
{
    return QStringLiteral("%1:%2.%3")
            .arg(ms / 60000, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 100 % 10);
}

class StopwatchWindow : public QWidget
{
public:
    StopwatchWindow()
    {
        setWindowTitle(QStringLiteral("Stopwatch"));
        auto *layout = new QVBoxLayout(this);

        // Size and angle take effect once the stored properties are in: call Loaded() after setting them. The layout
        // gives each display the indicator's size (its size hint); nothing sets the widget's size by hand.
        m_clock->setSignNumber(8);
        m_clock->setIndicatorKind(ik9segment);
        m_clock->setIndicatorWidth(300);
        m_clock->setIndicatorHeight(70);
        m_clock->Loaded();
        m_clock->setColorScheme(csMoray);

        m_stopwatch->setSignNumber(8);
        m_stopwatch->setIndicatorKind(ik5x7matrix);
        m_stopwatch->setIndicatorStyle(isThick);
        m_stopwatch->setMouseAction(maColor);
        m_stopwatch->setIndicatorWidth(300);
        m_stopwatch->setIndicatorHeight(60);
        m_stopwatch->Loaded();
        m_stopwatch->setColorScheme(csPlasma);
        m_stopwatch->setToolTip(QStringLiteral("Click to start or stop; right click to reset"));

        layout->addWidget(m_clock);
        layout->addWidget(m_stopwatch);

        QObject::connect(m_stopwatch, &TQuelvorLiquidIndicator::OnMouseDown, this,
                         [this](TQuelvorLiquidIndicator *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                             if (button == Qt::RightButton)
                                 reset();
                             else
                                 startOrStop();
                         });
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { showTime(QTime::currentTime()); });
        m_tick.start(100);
        showTime(QTime::currentTime());
    }

    void showTime(QTime now)
    {
        m_clock->setIndicatorstring(now.toString(QStringLiteral("HH:mm:ss")));
        const qint64 running = m_running.isValid() ? m_running.elapsed() : 0;
        m_stopwatch->setIndicatorstring(stopwatchText(m_stoppedMs + running));
    }

private:
    void startOrStop()
    {
        if (m_running.isValid()) {
            m_stoppedMs += m_running.elapsed();
            m_running.invalidate();
        } else {
            m_running.start();
        }
    }

    void reset()
    {
        m_running.invalidate();
        m_stoppedMs = 0;
    }

    TQuelvorLiquidIndicator *m_clock = new TQuelvorLiquidIndicator(this);
    TQuelvorLiquidIndicator *m_stopwatch = new TQuelvorLiquidIndicator(this);
    QTimer m_tick;
    QElapsedTimer m_running;
    qint64 m_stoppedMs = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    StopwatchWindow window;
    const QStringList arguments = QApplication::arguments();
    const qsizetype snapshot = arguments.indexOf(QStringLiteral("--snapshot"));
    if (snapshot > 0 && snapshot + 1 < arguments.size()) {
        // A fixed reading, so that the picture is the same every time.
        window.showTime(QTime(12, 34, 56));
        window.adjustSize();
        QCoreApplication::sendPostedEvents();
        return window.grab().save(arguments.at(snapshot + 1)) ? 0 : 1;
    }
    window.show();
    return QApplication::exec();
}
