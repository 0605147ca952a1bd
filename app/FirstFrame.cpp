#include "app/FirstFrame.h"

#include <QEvent>
#include <QWidget>

namespace F_Brev {

namespace {

// Watches the window's events until its first paint event. A child of the window, so that it goes with it.
class FirstFrameWatch final : public QObject
{
public:
    FirstFrameWatch(QWidget *window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // Queued: the window paints its controls and hands the frame to the window system first.
            QMetaObject::invokeMethod(
                    this,
                    [this] {
                        const std::function<void()> work = std::move(m_work);
                        deleteLater();
                        if (work)
                            work();
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void AfterFirstFrame(QWidget *window, std::function<void()> work)
{
    new FirstFrameWatch(window, std::move(work));
}

} // namespace F_Brev
