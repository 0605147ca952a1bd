// indicator-render: builds the segment display from the command line, as a form would, and writes what it shows
// (PNG) and what it drew (JSON). Runs on the offscreen platform unless another one is asked for.

#include "display/tools/FrameDump.h"
#include "display/tools/IndicatorForm.h"
#include "display/tools/PaintedFrame.h"
#include "display/tools/RenderOptions.h"

#include <QApplication>

#include <cstdio>

namespace {

// Bad arguments: nothing has been written yet, and nothing will be.
constexpr int exitBadArguments = 2;
constexpr int exitFailed = 1;

int fail(const QString& message, int status)
{
    std::fprintf(stderr, "indicator-render: %s\n", qUtf8Printable(QString(message).replace(u'\n', u' ')));
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ParsedOptions parsed = ParseRenderArguments(arguments);
    if (!parsed.options)
        return fail(parsed.error, exitBadArguments);
    const RenderOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(qUtf8Printable(RenderUsage()), stdout);
        return 0;
    }

    // Every value is checked before the application starts, so that a bad one gives its one line of error and
    // nothing from the platform's start-up.
    QString error;
    const std::optional<RenderPlan> plan = PlanRender(options, error);
    if (!plan)
        return fail(error, exitBadArguments);

    // Qt sees only the program's name: every argument has been read above, and none is meant for Qt.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    IndicatorForm form;
    if (error = form.build(*plan); !error.isEmpty())
        return fail(error, exitFailed);
    const TQuelvorLiquidIndicator& lcd = form.indicator();

    if (!options.out.isEmpty()) {
        const QImage shown = PaintedFrame(FrameAtRatio(lcd, options.scale), lcd.windowOutline());
        if (!shown.save(options.out, "PNG"))
            return fail(QStringLiteral("cannot write \"%1\"").arg(options.out), exitFailed);
    }
    if (options.dump) {
        const Frame logical = FrameAtRatio(lcd, 1);
        const QByteArray json = FrameDumpJson(lcd.size(), logical.polygons, logical.ClipRGN, lcd.windowOutline());
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
