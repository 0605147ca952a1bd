// indicator-render: builds the segment display from the command line, as a form would, and writes what it shows
// (PNG) and what it drew (JSON). Runs on the offscreen platform unless another one is asked for.

#include "display/FrameDrawing.h"
#include "display/tools/FrameDump.h"
#include "display/tools/IndicatorForm.h"
#include "display/tools/PaintedFrame.h"
#include "display/tools/RenderOptions.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

namespace {

// Bad arguments: nothing has been written yet, and nothing will be.
constexpr int exitBadArguments = 2;
constexpr int exitFailed = 1;

int fail(const QString &message, int status)
{
    std::fprintf(stderr, "indicator-render: %s\n", qUtf8Printable(QString(message).replace(u'\n', u' ')));
    return status;
}

// The whole picture reaches the file, or the call fails and leaves no part of it. QImage::save cannot be trusted
// with that: the last buffer is written when the file is closed, and a failure there (a full disk) goes unseen.
bool writeWholeFile(const QString &path, const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool written = file.write(png) == png.size() && file.flush();
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written && QFileInfo(path).isFile())
        file.remove();
    return written;
}

// Standard output is closed here, so that a failure to write its last buffer is seen and reported.
int closeStandardOutput()
{
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (std::fclose(stdout) != 0 || !flushed)
        return fail(QStringLiteral("cannot write standard output"), exitFailed);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ParsedOptions parsed = ParseRenderArguments(arguments);
    if (!parsed.options)
        return fail(parsed.error, exitBadArguments);
    const RenderOptions &options = *parsed.options;
    if (options.help) {
        std::fputs(qUtf8Printable(RenderUsage()), stdout);
        return closeStandardOutput();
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
    const TQuelvorLiquidIndicator &lcd = form.indicator();

    if (!options.out.isEmpty()) {
        if (qint64(lcd.width()) * lcd.height() > MaximumFramePixels)
            return fail(QStringLiteral("the frame of %1 x %2 pixels is larger than the 2^26 pixels the control draws")
                                .arg(lcd.width())
                                .arg(lcd.height()),
                        exitFailed);
        const QImage shown = PaintedFrame(FrameAtRatio(lcd, options.scale), internals(lcd).windowOutline());
        if (!writeWholeFile(options.out, shown))
            return fail(QStringLiteral("cannot write \"%1\"").arg(options.out), exitFailed);
    }
    if (options.dump) {
        const Frame logical = FrameAtRatio(lcd, 1);
        const QByteArray json =
                FrameDumpJson(lcd.size(), logical.polygons, logical.ClipRGN, internals(lcd).windowOutline());
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        std::fputc('\n', stdout);
    }
    return closeStandardOutput();
}
