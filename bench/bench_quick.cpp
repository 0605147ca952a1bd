// The display in Qt Quick, side by side with the widget and with Qt Quick's own Text item. Each shows the main
// window's display (193 x 65, five nine-segment cells) and is written a new time text at every iteration:
// - the widget: the write and its render (its update request is not handled), and the write, render and repaint;
// - the Qt Quick item: the write, then one whole frame of its window (polish, where the item renders its frame;
//   synchronisation, where it uploads the frame as a texture; the scene drawn and flushed);
// - a Qt Quick Text of the same size showing the same digits: the write and one whole frame of its window;
// - the item's window drawing a frame while the item has not changed: what an unchanged item costs a frame.
// Qt Quick draws with its software renderer on the offscreen platform, which needs no graphics driver and gives the
// same work on every machine. At the end the program prints the ratios that matter, from the medians when run with
// repetitions; CPU time, because the machine may be shared.
//
// Run: ./bench_quick --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "bench/MainWindowDisplay.h"
#include "bench/RatioReporter.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "display/quick/IndicatorItem.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

void qml_register_types_Brevolo_Display();

using namespace BrevoloDisplay;

namespace {

const std::array<QString, 2> texts{QStringLiteral("00:01"), QStringLiteral("02:59")};

void widgetBench(benchmark::State &bench, bool repaint)
{
    MainWindowDisplay form;
    std::size_t next = 0;
    const quint64 rendersBefore = internals(*form.lcd).renderCount();
    for (auto _ : bench) {
        form.lcd->setIndicatorstring(texts[next]);
        next ^= 1;
        if (repaint)
            form.lcd->repaint();
        benchmark::ClobberMemory();
    }
    bench.counters["renders"] = benchmark::Counter(double(internals(*form.lcd).renderCount() - rendersBefore),
                                                   benchmark::Counter::kAvgIterations);
    QCoreApplication::sendPostedEvents();
}

void BM_Widget_Render(benchmark::State &bench)
{
    widgetBench(bench, false);
}
BENCHMARK(BM_Widget_Render);

void BM_Widget_RenderAndRepaint(benchmark::State &bench)
{
    widgetBench(bench, true);
}
BENCHMARK(BM_Widget_RenderAndRepaint);

// A window of Qt Quick's, shown, the size of the main window's display with its margin, that draws a frame when
// asked: the update request a window gets before each frame, handled at once.
struct QuickForm
{
    QQuickWindow window;
    int frames = 0;

    QuickForm()
    {
        window.resize(209, 81);
        QObject::connect(
                &window, &QQuickWindow::afterRendering, &window, [this] { ++frames; }, Qt::DirectConnection);
    }

    bool show()
    {
        window.show();
        for (int i = 0; i < 100 && !window.isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        drawFrame();
        return window.isExposed() && frames > 0;
    }

    void drawFrame()
    {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window, &request);
    }
};

void BM_Item_Update(benchmark::State &bench)
{
    QuickForm form;
    auto *item = new IndicatorItem(form.window.contentItem());
    item->setPosition(QPointF(8, 8));
    item->setSignNumber(5);
    item->setIndicatorWidth(193);
    item->setIndicatorHeight(65);
    item->setIndicatorGap(4);
    item->setIndicatorKind(ik9segment);
    item->setOuterBevelWidth(1);
    item->setBevelColor(clBtnFace);
    item->setBackColor(clBtnFace);
    item->setNumberForeColor(clWindowText);
    item->setNumberBackColor(clBtnFace);
    item->setIndicatorstring(QStringLiteral("00:00"));
    if (!form.show()) {
        bench.SkipWithError("the window did not show");
        return;
    }
    std::size_t next = 0;
    const quint64 rendersBefore = item->renderCount();
    const quint64 uploadsBefore = item->textureUploads();
    const int framesBefore = form.frames;
    for (auto _ : bench) {
        item->setIndicatorstring(texts[next]);
        next ^= 1;
        form.drawFrame();
        benchmark::ClobberMemory();
    }
    const auto perIteration = [&](double count) {
        return benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    };
    bench.counters["renders"] = perIteration(double(item->renderCount() - rendersBefore));
    bench.counters["uploads"] = perIteration(double(item->textureUploads() - uploadsBefore));
    bench.counters["frames"] = perIteration(form.frames - framesBefore);
}
BENCHMARK(BM_Item_Update);

void BM_Item_UnchangedFrame(benchmark::State &bench)
{
    QuickForm form;
    auto *item = new IndicatorItem(form.window.contentItem());
    item->setPosition(QPointF(8, 8));
    item->setIndicatorstring(QStringLiteral("00:00"));
    // Something else in the window changes at every frame; the item does not.
    auto *other = new QQuickItem(form.window.contentItem());
    if (!form.show()) {
        bench.SkipWithError("the window did not show");
        return;
    }
    const quint64 rendersBefore = item->renderCount();
    const int framesBefore = form.frames;
    for (auto _ : bench) {
        other->setX(other->x() == 0 ? 1 : 0);
        form.window.update();
        form.drawFrame();
        benchmark::ClobberMemory();
    }
    bench.counters["renders"] =
            benchmark::Counter(double(item->renderCount() - rendersBefore), benchmark::Counter::kAvgIterations);
    bench.counters["frames"] = benchmark::Counter(form.frames - framesBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Item_UnchangedFrame);

void BM_Text_Update(benchmark::State &bench)
{
    QuickForm form;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The digits as large as the display's cells show them.
    component.setData("import QtQuick\nText { x: 8; y: 8; width: 193; height: 65; text: \"00:00\";"
                      " font.pixelSize: 51; horizontalAlignment: Text.AlignHCenter;"
                      " verticalAlignment: Text.AlignVCenter }",
                      QUrl());
    std::unique_ptr<QQuickItem> text(qobject_cast<QQuickItem *>(component.create()));
    if (!text) {
        bench.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    text->setParentItem(form.window.contentItem());
    if (!form.show()) {
        bench.SkipWithError("the window did not show");
        return;
    }
    std::size_t next = 0;
    const int framesBefore = form.frames;
    for (auto _ : bench) {
        text->setProperty("text", texts[next]);
        next ^= 1;
        form.drawFrame();
        benchmark::ClobberMemory();
    }
    bench.counters["frames"] = benchmark::Counter(form.frames - framesBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Text_Update);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    qml_register_types_Brevolo_Display();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios({
            {"BM_Item_Update", "BM_Widget_Render", "goal <= 1.2"},
            {"BM_Item_Update", "BM_Widget_RenderAndRepaint", "each with its picture on its window"},
            {"BM_Item_Update", "BM_Text_Update", "goal < 1"},
            {"BM_Item_UnchangedFrame", "BM_Item_Update", "a frame without a change"},
    });
    benchmark::Shutdown();
    return 0;
}
