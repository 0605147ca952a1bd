// The display widget on screens of pixel ratios 1, 1.25, 1.5, 2 and 3 (the offscreen platform configured with
// five screens, one per ratio): what it paints is the frame drawn at the screen's resolution, cut to its outline
// drawn at that resolution too; the mask and the hover test cover that outline; and moving its window to another
// screen draws the frame anew; a pointer position reports the pixel under it.

#include "display/DevicePixels.h"
#include "display/FrameDrawing.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "FixedPalette.h"
#include "ScreenOfRatio.h"

#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <algorithm>

#include <cmath>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

namespace {

// The main window's display on a window of its own, loaded, shown on the screen of the given ratio.
struct Form
{
    QWidget window;
    TQuelvorLiquidIndicator *lcd = new TQuelvorLiquidIndicator(&window);

    Form(qreal ratio, const QString &text, int angle = 0)
    {
        window.setPalette(fixedPalette());
        window.resize(240, 240);
        lcd->setGeometry(8, 8, 193, 65);
        lcd->setSignNumber(5);
        lcd->setIndicatorWidth(193);
        lcd->setIndicatorHeight(65);
        lcd->setIndicatorGap(4);
        lcd->setIndicatorKind(ik9segment);
        lcd->setOuterBevelWidth(1);
        lcd->setIndicatorstring(text);
        lcd->Loaded();
        lcd->setIndicatorAngle(angle);
        window.show();
        moveTo(ratio);
    }

    void moveTo(qreal ratio)
    {
        window.windowHandle()->setScreen(screenOfRatio(ratio));
        settle();
    }

    // Every change handled and every render it asked for done.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
    }

    // The frame the pure drawing gives for the control's state at a ratio.
    Frame expectedFrame(qreal ratio) const
    {
        Frame frame;
        const TQuelvorLiquidIndicator::Private &inside = internals(*lcd);
        RenderFrame(inside.state(), inside.isMoused(), lcd->size(), inside.materials(), lcd->palette(), frame, ratio);
        return frame;
    }
};

QImage rgb(const QImage &image)
{
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    converted.setDevicePixelRatio(1);
    return converted;
}

// Whether the control as the screen shows it is its frame inside its outline drawn in device pixels and nothing
// of the frame outside it: empty when it is, else the first pixel that is not. `outside` counts the pixels
// outside the outline.
QString cutFault(Form &form, qreal ratio, int &outside)
{
    const QImage shown = form.lcd->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage frame = rgb(form.expectedFrame(ratio).CanvasBitmap);
    if (shown.size() != frame.size())
        return QStringLiteral("shown at another size than the frame");
    // The outline's pixels as a picture, looked up per pixel in constant time (QRegion::contains walks its rows).
    QImage inside(shown.size(), QImage::Format_Grayscale8);
    inside.fill(0);
    for (const QRect &rect : OutlineRegion(*internals(*form.lcd).windowOutline(), ratio) & inside.rect())
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill_n(inside.scanLine(y) + rect.left(), rect.width(), uchar(1));
    outside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool showsFrame = shown.pixel(x, y) == frame.pixel(x, y);
            if ((inside.constScanLine(y)[x] != 0) != showsFrame)
                return QStringLiteral("(%1, %2) %3")
                        .arg(x)
                        .arg(y)
                        .arg(showsFrame ? "shows the frame" : "is not the frame's");
            outside += showsFrame ? 0 : 1;
        }
    return {};
}

} // namespace

class TestIndicatorHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
            QVERIFY2(screenOfRatio(ratio),
                     qPrintable(QStringLiteral("no screen of ratio %1: run with QT_QPA_PLATFORM=offscreen:configfile="
                                               "screens_of_five_ratios.json")
                                        .arg(ratio)));
    }

    void paintsTheDeviceFrame_data()
    {
        QTest::addColumn<qreal>("ratio");
        for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
            QTest::addRow("ratio %g", ratio) << ratio;
    }

    // The widget as the screen shows it is the frame drawn at the screen's ratio, pixel for pixel.
    void paintsTheDeviceFrame()
    {
        QFETCH(qreal, ratio);
        Form form(ratio, QStringLiteral("12:34"));
        QCOMPARE(form.lcd->devicePixelRatio(), ratio);
        const QSize device(qRound(193 * ratio), qRound(65 * ratio));
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.size(), device);
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.devicePixelRatio(), ratio);

        const QPixmap grabbed = form.lcd->grab();
        QCOMPARE(grabbed.size(), device);
        QCOMPARE(rgb(grabbed.toImage()), rgb(form.expectedFrame(ratio).CanvasBitmap));
    }

    // The turned display keeps its logical outline at every ratio. Its mask, a region of logical pixels, covers
    // that outline drawn in device pixels and no more than a pixel around the logical one; the hover test follows
    // the mask, and the corners outside the outline belong to the window behind it.
    void outlineAndHoverFollow_data() { paintsTheDeviceFrame_data(); }

    void outlineAndHoverFollow()
    {
        QFETCH(qreal, ratio);
        Form form(ratio, QStringLiteral("12:34"), 450);
        QCOMPARE(form.lcd->size(), QSize(182, 182));
        const QPolygon outline{QPoint(0, 135), QPoint(136, -1), QPoint(182, 44), QPoint(46, 181)};
        QCOMPARE(internals(*form.lcd).windowOutline(), std::optional<QPolygon>(outline));
        const QRegion logical(outline, Qt::OddEvenFill);
        const QRegion mask = form.lcd->mask();
        if (ratio == 1)
            QCOMPARE(mask, logical);
        // The logical pixels under a run of device pixels are a run themselves, from the first one's to the last's.
        const auto logicalOf = [ratio](int device) { return int(std::floor(device / ratio)); };
        for (const QRect &rect : OutlineRegion(outline, ratio)) {
            const QRect under(QPoint(logicalOf(rect.left()), logicalOf(rect.top())),
                              QPoint(logicalOf(rect.right()), logicalOf(rect.bottom())));
            QVERIFY2((QRegion(under) - mask).isEmpty(),
                     qPrintable(QStringLiteral("device pixels %1,%2 to %3,%4 reach outside the mask")
                                        .arg(rect.left())
                                        .arg(rect.top())
                                        .arg(rect.right())
                                        .arg(rect.bottom())));
        }
        QRegion grown;
        for (const QPoint &step : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
            grown += logical.translated(step);
        QVERIFY((mask - grown).isEmpty());
        const QPoint origin = form.lcd->pos();
        QCOMPARE(form.window.childAt(origin + QPoint(91, 91)), form.lcd);
        QCOMPARE(form.window.childAt(origin + QPoint(60, 140)), form.lcd);
        QCOMPARE(form.window.childAt(origin + QPoint(4, 4)), nullptr);
        QCOMPARE(form.window.childAt(origin + QPoint(178, 178)), nullptr);
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.devicePixelRatio(), ratio);
    }

    // The turned display as a screen of ratio above 1 shows it: inside its outline drawn in device pixels the
    // frame, outside it nothing of the frame, so no logical-pixel steps of the mask show along the slanted edges.
    // (At ratio 1 the mask itself cuts the frame, which grab() does not show.)
    void turnedDisplayCutToItsDeviceOutline_data()
    {
        QTest::addColumn<qreal>("ratio");
        for (qreal ratio : {1.25, 1.5, 2.0, 3.0})
            QTest::addRow("ratio %g", ratio) << ratio;
    }

    void turnedDisplayCutToItsDeviceOutline()
    {
        QFETCH(qreal, ratio);
        Form form(ratio, QStringLiteral("12:34"), 450);
        form.lcd->setBackColor(0x0000FF); // red, unlike anything around the control
        int outside = 0;
        const QString fault = cutFault(form, ratio, outside);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The four corners of the turned rectangle's box are outside.
        const QSize shown = internals(*form.lcd).frame().CanvasBitmap.size();
        QVERIFY(outside > shown.width() * shown.height() / 4);
    }

    // The outline in device pixels is kept from one render to the next; a new angle, another screen or a resize
    // each cut the frame to the outline as it is then, and a render that changes none of them keeps the cut.
    void deviceOutlineFollowsTheAngleScreenAndSize()
    {
        Form form(2.0, QStringLiteral("12:34"), 450);
        form.lcd->setBackColor(0x0000FF);
        int outside = 0;
        QString fault = cutFault(form, 2.0, outside);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        form.lcd->setIndicatorAngle(1350); // the same size, the other diagonal
        form.settle();
        fault = cutFault(form, 2.0, outside);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after the turn: ") + fault));
        form.moveTo(3.0);
        fault = cutFault(form, 3.0, outside);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("on the other screen: ") + fault));
        form.lcd->setIndicatorWidth(150);
        form.settle();
        fault = cutFault(form, 3.0, outside);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after the resize: ") + fault));
        form.lcd->setIndicatorstring(QStringLiteral("56:78"));
        form.settle();
        fault = cutFault(form, 3.0, outside);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after a new text: ") + fault));
    }

    // A pointer position is in logical pixels, fractional on a screen whose ratio is not whole: the last device
    // pixel of the control lies inside its last logical pixel, and the events report that pixel, never one past
    // the control's edge. The first device pixel reports the first.
    void mousePosition_isThePixelUnderThePointer_data() { paintsTheDeviceFrame_data(); }

    void mousePosition_isThePixelUnderThePointer()
    {
        QFETCH(qreal, ratio);
        Form form(ratio, QStringLiteral("12:34"));
        const QSize device = internals(*form.lcd).frame().CanvasBitmap.size();
        QSignalSpy down(form.lcd, &TQuelvorLiquidIndicator::OnMouseDown);
        QSignalSpy moved(form.lcd, &TQuelvorLiquidIndicator::OnMouseMove);
        QSignalSpy up(form.lcd, &TQuelvorLiquidIndicator::OnMouseUp);
        const std::pair<QPoint, QPoint> corners[] = {{QPoint(device.width() - 1, device.height() - 1), QPoint(192, 64)},
                                                     {QPoint(0, 0), QPoint(0, 0)}};
        for (const auto &[devicePixel, logicalPixel] : corners) {
            const QPointF at = QPointF(devicePixel) / ratio;
            const QPointF global = form.lcd->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            for (QMouseEvent *event : {&press, &move, &release})
                QCoreApplication::sendEvent(form.lcd, event);
            for (QSignalSpy *spy : {&down, &moved, &up}) {
                QCOMPARE(spy->count(), 1);
                const QList<QVariant> args = spy->takeFirst();
                QCOMPARE(QPoint(args.at(3).toInt(), args.at(4).toInt()), logicalPixel);
            }
        }
    }

    // Moving to a screen of another ratio draws the frame again at once; back on the first screen the frame is
    // the one drawn there before, byte for byte.
    void followsTheScreen()
    {
        Form form(1, QStringLiteral("8.8:8"));
        const QImage before = internals(*form.lcd).frame().CanvasBitmap;
        QCOMPARE(before.devicePixelRatio(), 1.0);
        for (qreal ratio : {2.0, 1.25, 3.0}) {
            const quint64 renders = internals(*form.lcd).renderCount();
            form.moveTo(ratio);
            QVERIFY(internals(*form.lcd).renderCount() > renders);
            QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.devicePixelRatio(), ratio);
            QCOMPARE(internals(*form.lcd).frame().CanvasBitmap, form.expectedFrame(ratio).CanvasBitmap);
        }
        form.moveTo(1);
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.devicePixelRatio(), 1.0);
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap, before);
    }
};

QTEST_MAIN(TestIndicatorHiDpi)
#include "tst_indicator_hidpi.moc"
