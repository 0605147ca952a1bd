// indicator-render: its command line, property values as text, the JSON dump, the tool run as a process, and the
// golden frames: reference pictures of a few configurations, compared pixel for pixel.
//
// To regenerate the golden frames after an intended change of the drawing, run this test with
// BREVOLO_UPDATE_GOLDEN=1 in the environment (it rewrites tests/display/golden/*.png), look at every picture,
// and commit them.

#include "display/QuelvorLiquidIndicator.h"
#include "display/tools/FrameDump.h"
#include "display/tools/IndicatorForm.h"
#include "display/tools/PaintedFrame.h"
#include "display/tools/PropertyText.h"
#include "display/tools/RenderOptions.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "FixedPalette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

// Declared so a parse_data column can carry RenderOptions. parse then compares whole options with
// operator==.
Q_DECLARE_METATYPE(RenderOptions)

namespace {

// The main window's display as its form stores it.
const QStringList mainDisplay{
        "--size", "193x65",
        "--set",  "SignNumber=5",
        "--set",  "IndicatorWidth=193",
        "--set",  "IndicatorHeight=65",
        "--set",  "IndicatorGap=4",
        "--set",  "Indicatorstring=00:00",
        "--set",  "IndicatorKind=ik9segment",
        "--set",  "OuterBevelWidth=1",
        "--set",  "BevelColor=clBtnFace",
        "--set",  "BackColor=clBtnFace",
        "--set",  "NumberForeColor=clWindowText",
        "--set",  "NumberBackColor=clBtnFace",
};

// Starts from default RenderOptions and applies the lambda, so a row states only the fields its
// arguments change.
RenderOptions options(std::function<void(RenderOptions &)> change)
{
    RenderOptions result;
    change(result);
    return result;
}

// What an in-process render gives: the picture as shown, the JSON dump, whether the mouse was over
// the control once the form was built, and the control's logical size after building.
struct Rendered
{
    // The frame drawn at the parsed scale and cut to the window outline by PaintedFrame.
    QImage shown;
    QByteArray dump;
    bool moused = false;
    QSize size;
};

// What the tool does, in process: parse, check the values, build the form, paint and dump.
std::optional<Rendered> render(const QStringList &arguments, const std::optional<QPalette> &palette, QString &error)
{
    // A parse failure returns the parser's message unchanged.
    const ParsedOptions parsed = ParseRenderArguments(arguments);
    if (!parsed.options) {
        error = parsed.error;
        return std::nullopt;
    }
    // PlanRender writes its own message into error when it refuses the options.
    const std::optional<RenderPlan> plan = PlanRender(*parsed.options, error);
    if (!plan)
        return std::nullopt;
    // The palette is optional: the golden frames and dump tests pass fixedPalette, while
    // tool_writesPictureAndDump passes none and compares the result with the tool's output.
    IndicatorForm form(palette);
    // build reports success with an empty message. Any text means the form could not be built, and
    // that text is what the caller sees.
    if (error = form.build(*plan); !error.isEmpty())
        return std::nullopt;
    const TQuelvorLiquidIndicator &lcd = form.indicator();
    const TQuelvorLiquidIndicator::Private &inside = internals(lcd);
    // Only the picture uses the parsed scale. The dump is made from the logical size, the frame's
    // polygons and clip and the outline, which tool_scaleLeavesTheDumpAlone relies on.
    return Rendered{PaintedFrame(FrameAtRatio(lcd, parsed.options->scale), inside.windowOutline()),
                    FrameDumpJson(lcd.size(), inside.frame().polygons, inside.frame().ClipRGN, inside.windowOutline()),
                    inside.isMoused(), lcd.size()};
}

// Each point becomes a two-element [x, y] array, the form the dump's "mask" uses, so whole arrays
// compare directly.
QJsonArray pointsJson(std::initializer_list<QPoint> points)
{
    QJsonArray array;
    for (const QPoint &p : points)
        array.append(QJsonArray{p.x(), p.y()});
    return array;
}

// exitCode stays -1 when the process did not finish in time or did not exit normally, so tests
// comparing it to 0, 1 or 2 fail.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Standard output goes to `standardOutputFile` when one is given.
ToolRun runTool(const QStringList &arguments, const QString &standardOutputFile = {})
{
    // When standard output goes to a file, readAllStandardOutput below returns nothing.
    QProcess process;
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    // INDICATOR_RENDER_PATH is a compile-time path to the built tool.
    process.start(QStringLiteral(INDICATOR_RENDER_PATH), arguments);
    // Waits up to 120000 ms. A timeout returns the default ToolRun with empty outputs.
    if (!process.waitForFinished(120'000))
        return {};
    // A crash gives -1 rather than whatever exitCode() reports for it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Where a differing picture is written for a look: beside the test's build output.
QString actualPicturePath(const QString &name)
{
    // Uses the test's build directory when it exists, else the current directory.
    const QString base = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).exists() ? QStringLiteral(QT_TESTCASE_BUILDDIR)
                                                                             : QDir::currentPath();
    // mkpath creates golden-actual if needed and leaves an existing one as it is.
    QDir(base).mkpath(QStringLiteral("golden-actual"));
    return base + QStringLiteral("/golden-actual/") + name + QStringLiteral(".png");
}

// The first pixel where two pictures differ, or nothing when they are the same size and equal.
std::optional<QPoint> firstDifference(const QImage &a, const QImage &b)
{
    // A size mismatch returns (-1, -1), so the caller still fails, and its message reports both
    // sizes.
    if (a.size() != b.size())
        return QPoint(-1, -1);
    // Compares pixel() values, alpha included, row by row, and stops at the first difference.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace

class TestIndicatorRender : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. In builds that define BREVOLO_NO_CHILD_PROCESSES, the tests
    // starting the tool (named tool_...) are skipped by their name prefix.
    void init()
    {
#ifdef BREVOLO_NO_CHILD_PROCESSES
        if (QByteArrayView(QTest::currentTestFunction()).startsWith("tool_"))
            QSKIP("this build runs under qemu-user, which cannot start indicator-render as a child process");
#endif
    }

    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<RenderOptions>("expected");
        // Good rows have an empty error and compare whole options. Bad rows give only a fragment
        // the message must contain.
        QTest::addColumn<QString>("error"); // a part of the message; empty when the arguments are good

        // No arguments is valid and gives the default options.
        QTest::newRow("nothing") << QStringList{} << RenderOptions{} << "";
        // Each option at once. --no-load clears load, and --after fills a list of its own rather
        // than set.
        QTest::newRow("everything") << QStringList{"--size",       "193x65",  "--set",
                                                   "SignNumber=5", "--set",   "Indicatorstring=00:00",
                                                   "--no-load",    "--after", "IndicatorAngle=450",
                                                   "--hover",      "--out",   "a.png",
                                                   "--dump"}
                                    << options([](RenderOptions &o) {
                                           o.size = QSize(193, 65);
                                           o.set = {{"SignNumber", "5"}, {"Indicatorstring", "00:00"}};
                                           o.load = false;
                                           o.after = {{"IndicatorAngle", "450"}};
                                           o.hover = true;
                                           o.out = "a.png";
                                           o.dump = true;
                                       })
                                    << "";
        // --set and --after interleave freely, and each list keeps the order its options came in,
        // so later assignments apply after earlier ones.
        QTest::newRow("sets keep their order")
                << QStringList{"--set", "B=1", "--after", "C=2", "--set", "A=3"} << options([](RenderOptions &o) {
                       o.set = {{"B", "1"}, {"A", "3"}};
                       o.after = {{"C", "2"}};
                   })
                << "";
        // A value is split at the first '=' only, so it may contain further '=' or be empty, and a
        // repeated name is kept twice.
        QTest::newRow("empty value, further equals")
                << QStringList{"--set", "Indicatorstring=", "--set", "Indicatorstring=a=b"}
                << options([](RenderOptions &o) {
                       o.set = {{"Indicatorstring", ""}, {"Indicatorstring", "a=b"}};
                   })
                << "";
        // 32767 is the largest dimension accepted. The "size too large" row refuses 32768.
        QTest::newRow("largest size") << QStringList{"--size", "32767x1"}
                                      << options([](RenderOptions &o) { o.size = QSize(32767, 1); }) << "";
        QTest::newRow("help") << QStringList{"--help"} << options([](RenderOptions &o) { o.help = true; }) << "";

        QTest::newRow("unknown option") << QStringList{"--sizes", "1x1"} << RenderOptions{} << "unknown option";
        QTest::newRow("bare word") << QStringList{"SignNumber=5"} << RenderOptions{} << "unknown option";
        // Sizes must be WIDTHxHEIGHT with a lower-case x, two positive whole numbers and no
        // spaces. Each malformed form is refused with a message naming --size.
        QTest::newRow("size without value") << QStringList{"--size"} << RenderOptions{} << "--size";
        QTest::newRow("size one number") << QStringList{"--size", "193"} << RenderOptions{} << "--size";
        QTest::newRow("size no width") << QStringList{"--size", "x65"} << RenderOptions{} << "--size";
        QTest::newRow("size zero") << QStringList{"--size", "0x65"} << RenderOptions{} << "--size";
        QTest::newRow("size negative") << QStringList{"--size", "-5x65"} << RenderOptions{} << "--size";
        QTest::newRow("size too large") << QStringList{"--size", "32768x65"} << RenderOptions{} << "--size";
        QTest::newRow("size three parts") << QStringList{"--size", "1x2x3"} << RenderOptions{} << "--size";
        QTest::newRow("size capital X") << QStringList{"--size", "193X65"} << RenderOptions{} << "--size";
        QTest::newRow("size with space") << QStringList{"--size", "193 x65"} << RenderOptions{} << "--size";
        QTest::newRow("set without value") << QStringList{"--set"} << RenderOptions{} << "--set";
        // A --set value lacking '=' is refused with a message naming the NAME=VALUE form.
        QTest::newRow("set without equals") << QStringList{"--set", "SignNumber"} << RenderOptions{} << "NAME=VALUE";
        // An empty name before '=' is refused even though the value is present.
        QTest::newRow("after with empty name") << QStringList{"--after", "=5"} << RenderOptions{} << "--after";
        // --out as the last argument has no file to take.
        QTest::newRow("out without file") << QStringList{"--dump", "--out"} << RenderOptions{} << "--out";
        // Scales are plain decimals above 0 and at most 8. Fractions are allowed, while exponents,
        // a second point or words are refused.
        QTest::newRow("scale") << QStringList{"--scale", "2"} << options([](RenderOptions &o) { o.scale = 2; }) << "";
        QTest::newRow("scale fraction") << QStringList{"--scale", "1.25"}
                                        << options([](RenderOptions &o) { o.scale = 1.25; }) << "";
        QTest::newRow("largest scale") << QStringList{"--scale", "8"} << options([](RenderOptions &o) { o.scale = 8; })
                                       << "";
        QTest::newRow("scale without value") << QStringList{"--scale"} << RenderOptions{} << "--scale";
        QTest::newRow("scale zero") << QStringList{"--scale", "0"} << RenderOptions{} << "--scale";
        QTest::newRow("scale negative") << QStringList{"--scale", "-2"} << RenderOptions{} << "--scale";
        QTest::newRow("scale too large") << QStringList{"--scale", "8.5"} << RenderOptions{} << "--scale";
        QTest::newRow("scale with exponent") << QStringList{"--scale", "2e0"} << RenderOptions{} << "--scale";
        QTest::newRow("scale two points") << QStringList{"--scale", "1.2.5"} << RenderOptions{} << "--scale";
        QTest::newRow("scale in words") << QStringList{"--scale", "two"} << RenderOptions{} << "--scale";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(RenderOptions, expected);
        QFETCH(QString, error);
        const ParsedOptions parsed = ParseRenderArguments(arguments);
        // A good row must parse to exactly the expected options. A bad row must give no options
        // and a one-line message, since the tool prints it as one line.
        if (error.isEmpty()) {
            QVERIFY2(parsed.options, qPrintable(parsed.error));
            QVERIFY(*parsed.options == expected);
        } else {
            QVERIFY(!parsed.options);
            QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
            QVERIFY(!parsed.error.contains(u'\n'));
        }
    }

    void propertyValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The property name is resolved on TQuelvorLiquidIndicator's meta-object, and the text
        // converted to that property's type.
        QTest::addColumn<QVariant>("expected"); // invalid: the text is refused

        // Enumeration properties accept only the value names of their own enum, in exact case, and
        // not numbers.
        QTest::newRow("kind by name") << "IndicatorKind"
                                      << "ik9segment" << QVariant(int(ik9segment));
        QTest::newRow("bevel by name") << "OuterBevel"
                                       << "bkNone" << QVariant(int(bkNone));
        QTest::newRow("scheme by name") << "ColorScheme"
                                        << "csMoray" << QVariant(int(csMoray));
        QTest::newRow("transparency by name") << "TransparentMode"
                                              << "tmAll" << QVariant(int(tmAll));
        QTest::newRow("unknown value name") << "IndicatorKind"
                                            << "ik3" << QVariant();
        QTest::newRow("another type's value") << "IndicatorKind"
                                              << "bkNone" << QVariant();
        QTest::newRow("value by number") << "IndicatorKind"
                                         << "2" << QVariant();
        QTest::newRow("value name's case") << "IndicatorKind"
                                           << "IK9SEGMENT" << QVariant();
        QTest::newRow("empty value name") << "IndicatorKind"
                                          << "" << QVariant();

        // Integers are plain decimals with an optional minus sign. Plus signs, spaces, units and
        // hexadecimal are refused.
        QTest::newRow("integer") << "SignNumber"
                                 << "5" << QVariant(5);
        QTest::newRow("negative integer") << "IndicatorAngle"
                                          << "-450" << QVariant(-450);
        // Parsing accepts zero. propertyValues skips reading IndicatorWidth back because the
        // widget ignores it.
        QTest::newRow("zero passes, the widget ignores it") << "IndicatorWidth"
                                                            << "0" << QVariant(0);
        // 2147483648 is one past the largest 32-bit int.
        QTest::newRow("integer overflow") << "IndicatorGap"
                                          << "2147483648" << QVariant();
        QTest::newRow("integer with unit") << "IndicatorGap"
                                           << "4px" << QVariant();
        QTest::newRow("integer with space") << "IndicatorGap"
                                            << " 4" << QVariant();
        QTest::newRow("integer in hexadecimal") << "IndicatorGap"
                                                << "0x4" << QVariant();
        QTest::newRow("integer plus sign") << "IndicatorGap"
                                           << "+4" << QVariant();
        QTest::newRow("empty integer") << "SignNumber"
                                       << "" << QVariant();

        // Colours take a name in any case, 0x or 0X hexadecimal, or decimal, up to 32 bits, so a
        // value with the system flag set passes.
        QTest::newRow("colour name") << "BackColor"
                                     << "clBtnFace" << QVariant(uint(clBtnFace));
        QTest::newRow("colour name any case") << "BackColor"
                                              << "CLRED" << QVariant(uint(clRed));
        QTest::newRow("colour hexadecimal") << "NumberForeColor"
                                            << "0x363636" << QVariant(0x363636u);
        QTest::newRow("colour hexadecimal capital") << "NumberForeColor"
                                                    << "0XFFffFF" << QVariant(0xFFFFFFu);
        // 13882323 is 0xD3D3D3 in decimal.
        QTest::newRow("colour decimal") << "NumberBackColor"
                                        << "13882323" << QVariant(13882323u);
        QTest::newRow("colour top bit") << "BevelColor"
                                        << "0x8000000F" << QVariant(0x8000000Fu);
        // 0x100000000 needs 33 bits and is refused, as are negative numbers, a bare prefix,
        // unknown names and CSS notation.
        QTest::newRow("colour too large") << "BevelColor"
                                          << "0x100000000" << QVariant();
        QTest::newRow("colour negative") << "BevelColor"
                                         << "-1" << QVariant();
        QTest::newRow("colour bare prefix") << "BevelColor"
                                            << "0x" << QVariant();
        QTest::newRow("colour unknown name") << "BevelColor"
                                             << "clNoSuch" << QVariant();
        QTest::newRow("colour css") << "BevelColor"
                                    << "#ff0000" << QVariant();

        // Strings are taken as they stand, and an empty one is allowed.
        QTest::newRow("string") << "Indicatorstring"
                                << "3.14159" << QVariant(QStringLiteral("3.14159"));
        QTest::newRow("empty string") << "Indicatorstring"
                                      << "" << QVariant(QString());

        // Names must match the control's own properties in exact case. A property inherited from
        // QWidget such as minimumWidth is refused.
        QTest::newRow("unknown property") << "Foo"
                                          << "1" << QVariant();
        QTest::newRow("property's case") << "signnumber"
                                         << "5" << QVariant();
        QTest::newRow("inherited widget property") << "minimumWidth"
                                                   << "5" << QVariant();
    }

    void propertyValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QString error;
        // ResolveAssignments returns the writes in order, or nothing with a message in error.
        const auto writes = ResolveAssignments(TQuelvorLiquidIndicator::staticMetaObject, {{name, text}}, error);
        if (!expected.isValid()) {
            QVERIFY(!writes);
            QVERIFY(!error.isEmpty());
            QVERIFY(!error.contains(u'\n'));
            return;
        }
        QVERIFY2(writes, qPrintable(error));
        QCOMPARE(writes->size(), std::size_t(1));
        const PropertyWrite &write = writes->front();
        QCOMPARE(QString::fromLatin1(write.property.name()), name);
        // An enum value carries the property's own meta type, so it is compared by its int rather
        // than with the plain int row value.
        if (write.property.isEnumType()) {
            QCOMPARE(write.value.metaType(), write.property.metaType());
            QCOMPARE(write.value.toInt(), expected.toInt());
        } else {
            QCOMPARE(write.value, expected);
        }
        // The value goes through the write method as it stands.
        TQuelvorLiquidIndicator lcd;
        QVERIFY(write.property.write(&lcd, write.value));
        // IndicatorWidth is skipped because a width of 0 is ignored, so reading it back would not
        // give 0.
        if (name != u"IndicatorWidth")
            QCOMPARE(lcd.property(write.property.name()).toString(), write.value.toString());
    }

    void materials_readFromFiles()
    {
        // A small 6x4 picture and a file named .png that holds text, for the good and bad material
        // paths.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        const QString file = dir.filePath(QStringLiteral("material.png"));
        QVERIFY(picture.save(file));
        QFile notAPicture(dir.filePath(QStringLiteral("notes.png")));
        QVERIFY(notAPicture.open(QIODevice::WriteOnly));
        notAPicture.write("not a picture");
        notAPicture.close();

        QString error;
        const auto writes = ResolveAssignments(TQuelvorLiquidIndicator::staticMetaObject,
                                               {{"BackMaterial", file}, {"ForeMaterial", file}}, error);
        QVERIFY2(writes, qPrintable(error));
        QCOMPARE(writes->at(0).value.value<QImage>().size(), QSize(6, 4));
        QCOMPARE(writes->at(1).value.value<QImage>().pixel(5, 3), qRgb(10, 20, 30));

        // A FIFO is refused without being opened: reading it would wait for a writer forever.
        const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
        // mode 0600: only the owner may read or write the FIFO.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Not a picture, a missing file, a directory and a FIFO are each refused, with the path in
        // the message.
        for (const QString &bad :
             {notAPicture.fileName(), dir.filePath(QStringLiteral("missing.png")), dir.path(), fifo}) {
            error.clear();
            QVERIFY(!ResolveAssignments(TQuelvorLiquidIndicator::staticMetaObject, {{"BackMaterial", bad}}, error));
            QVERIFY2(error.contains(bad), qPrintable(error));
        }
    }

    // The main window's display: five nine-segment cells "0", "0", ":", "0", "0" filling the control.
    void dump_mainWindowDisplay()
    {
        QString error;
        const auto rendered = render(mainDisplay, fixedPalette(), error);
        QVERIFY2(rendered, qPrintable(error));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(rendered->dump, &parseError);
        QVERIFY2(!document.isNull(), qPrintable(parseError.errorString()));
        const QJsonObject dump = document.object();
        // Six keys: width, height, mask, clip, lit and unlit.
        QCOMPARE(dump.keys().size(), 6);
        QCOMPARE(dump["width"].toInt(), 193);
        QCOMPARE(dump["height"].toInt(), 65);
        // Unturned, the mask is the control's rectangle, corner by corner.
        QCOMPARE(dump["mask"].toArray(), pointsJson({{0, 0}, {193, 0}, {193, 65}, {0, 65}}));
        // Without a TransparentMode the dump has no clip.
        QVERIFY(dump["clip"].isNull());
        // Each cell has ten elements; a "0" lights six segments and the colon its two dots.
        const QJsonObject lit = dump["lit"].toObject();
        const QJsonObject unlit = dump["unlit"].toObject();
        // Four "0" cells light 6 segments each and the colon lights 2 dots: 26 lit. Five cells of
        // ten elements make 50, leaving 24 unlit.
        QCOMPARE(lit["n"].toInt(), 4 * 6 + 2);
        QCOMPARE(unlit["n"].toInt(), 5 * 10 - (4 * 6 + 2));
        for (const QJsonObject &list : {lit, unlit}) {
            // Each polygon has a point count, and the counts add up to the length of the flat
            // points list.
            const QJsonArray counts = list["counts"].toArray();
            QCOMPARE(counts.size(), list["n"].toInt());
            int points = 0;
            for (const QJsonValue count : counts)
                points += count.toInt();
            QCOMPARE(list["points"].toArray().size(), points);
            // Everything lies inside the margin of 7 pixels (gap 4, bevels 1 and 2).
            for (const QJsonValue point : list["points"].toArray()) {
                const QJsonArray xy = point.toArray();
                // The margin of 7 is the gap of 4 plus bevels of 1 and 2.
                QVERIFY(xy[0].toInt() >= 7 && xy[0].toInt() <= 193 - 7);
                QVERIFY(xy[1].toInt() >= 7 && xy[1].toInt() <= 65 - 7);
            }
        }
    }

    void dump_clipAndTurnedMask()
    {
        QString error;
        // TransparentMode is stored before loading. The angle of 900 comes after loading and swaps
        // the control's width and height.
        const auto rendered =
                render(mainDisplay + QStringList{"--set", "TransparentMode=tmAll", "--after", "IndicatorAngle=900"},
                       fixedPalette(), error);
        QVERIFY2(rendered, qPrintable(error));
        const QJsonObject dump = QJsonDocument::fromJson(rendered->dump).object();
        QCOMPARE(dump["width"].toInt(), 65);
        QCOMPARE(dump["height"].toInt(), 193);
        // The turned outline's corners as the dump reports them, with y from -1 to 192.
        QCOMPARE(dump["mask"].toArray(), pointsJson({{0, 192}, {0, -1}, {65, -1}, {65, 192}}));
        // The clip's rectangles cover the painted pixels exactly: transparent elsewhere.
        QRegion clip;
        for (const QJsonValue rect : dump["clip"].toArray()) {
            const QJsonArray r = rect.toArray();
            clip += QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        }
        QVERIFY(!clip.isEmpty());
        const QImage &shown = rendered->shown;
        QCOMPARE(shown.size(), QSize(65, 193));
        // Each pixel is opaque exactly where the clip region contains it and fully transparent
        // elsewhere.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(qAlpha(shown.pixel(x, y)) == 255, clip.contains(QPoint(x, y)));
    }

    // The order of a form: stored values before Loaded only store the angle; after it the control turns.
    void loadingOrder_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QSize>("size");
        // With no extra arguments the control keeps the 193x65 the form stores.
        QTest::newRow("stored size") << QStringList{} << QSize(193, 65);
        // An angle of 450 set after loading turns the control, and it becomes 182x182.
        QTest::newRow("angle after loading") << QStringList{"--after", "IndicatorAngle=450"} << QSize(182, 182);
        // Without loading, the same angle is only stored and the size does not change.
        QTest::newRow("not loaded, angle after")
                << QStringList{"--no-load", "--after", "IndicatorAngle=450"} << QSize(193, 65);
        // A width set after loading resizes the control.
        QTest::newRow("width after loading") << QStringList{"--after", "IndicatorWidth=250"} << QSize(250, 65);
    }

    void loadingOrder()
    {
        QFETCH(QStringList, extra);
        QFETCH(QSize, size);
        QString error;
        const auto rendered = render(mainDisplay + extra, fixedPalette(), error);
        QVERIFY2(rendered, qPrintable(error));
        QCOMPARE(rendered->size, size);
        QCOMPARE(rendered->shown.size(), size);
    }

    // Only --hover brings the mouse over the control; showing the form does not.
    void hover_onlyWhenAsked()
    {
        // MouseAction=maColor is what makes the segments change colour under the mouse.
        const QStringList hoverable = mainDisplay + QStringList{"--set", "MouseAction=maColor"};
        QString error;
        // Both renders share one error string, so a failure shows the message of the last one that
        // failed.
        const auto still = render(hoverable, fixedPalette(), error);
        const auto hovered = render(hoverable + QStringList{"--hover"}, fixedPalette(), error);
        QVERIFY2(still && hovered, qPrintable(error));
        QVERIFY(!still->moused);
        QVERIFY(hovered->moused);
        // The first lit segment's pixels: window text, then the hover colour clRed.
        const QJsonObject lit = QJsonDocument::fromJson(still->dump).object()["lit"].toObject();
        QPoint sum;
        // The mean of the first six points of the lit list is taken as a pixel inside the first
        // lit segment.
        for (int i = 0; i < 6; ++i) {
            const QJsonArray xy = lit["points"].toArray()[i].toArray();
            sum += QPoint(xy[0].toInt(), xy[1].toInt());
        }
        const QPoint inside = sum / 6;
        // With the fixed palette the segment is black, and with the mouse over it the hover colour
        // is red.
        QCOMPARE(still->shown.pixel(inside), qRgb(0, 0, 0));
        QCOMPARE(hovered->shown.pixel(inside), qRgb(255, 0, 0));
    }

    void tool_badArguments_data()
    {
        // Each of these must make the tool exit with code 2, write nothing to standard output and
        // no picture, and print one line of error.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown property") << QStringList{"--set", "Foo=1"};
        QTest::newRow("bad enumeration") << QStringList{"--set", "IndicatorKind=ik3"};
        QTest::newRow("bad integer") << QStringList{"--after", "IndicatorGap=four"};
        QTest::newRow("bad colour") << QStringList{"--set", "BackColor=clNoSuch"};
        QTest::newRow("unreadable material") << QStringList{"--set", "BackMaterial=/nonexistent/material.png"};
        // @fifo is replaced with the path of a FIFO made for this run.
        QTest::newRow("FIFO material") << QStringList{"--set", "ForeMaterial=@fifo"};
        QTest::newRow("unknown option") << QStringList{"--frobnicate"};
        QTest::newRow("malformed size") << QStringList{"--size", "193by65"};
        QTest::newRow("missing value") << QStringList{"--set"};
    }

    void tool_badArguments()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        arguments.replaceInStrings(QStringLiteral("@fifo"), fifo);
        const QString out = dir.filePath(QStringLiteral("frame.png"));
        // --out and --dump come first, so a run that went ahead would leave a file or output
        // behind.
        const ToolRun run = runTool(QStringList{"--out", out, "--dump"} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // Exactly one newline, at the end, after the tool's prefix.
        QVERIFY2(run.err.startsWith("indicator-render: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 run.err.constData());
        QVERIFY(!QFile::exists(out));
    }

    // Output that does not reach its file is a failure with one line saying why, never a success: the picture on
    // a full device, the dump or the usage on a full standard output, a frame too large to be drawn at all.
    void tool_failedWrites_data()
    {
        // Each of these must make the tool exit with code 1 and leave no picture behind.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("standardOutput");
        QTest::addColumn<QString>("message");
        // Writes to /dev/full fail for lack of space, so the picture cannot be written.
        QTest::newRow("picture to a full device")
                << QStringList{"--out", "/dev/full"} << QString() << "cannot write \"/dev/full\"";
        QTest::newRow("dump to a full standard output") << QStringList{"--dump"} << "/dev/full"
                                                        << "cannot write standard output";
        QTest::newRow("usage to a full standard output") << QStringList{"--help"} << "/dev/full"
                                                         << "cannot write standard output";
        // 8192 x 8193 = 67117056 pixels, just over 2^26 = 67108864.
        QTest::newRow("frame over 2^26 pixels") << QStringList{"--size", "8192x8193", "--out", "@dir/frame.png"}
                                                << QString() << "larger than the 2^26 pixels";
    }

    void tool_failedWrites()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardOutput);
        QFETCH(QString, message);
        // The write failures need /dev/full, so systems without it skip the test.
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("no /dev/full");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // @dir is replaced with the temporary directory, so the picture path is fresh for each
        // run.
        arguments.replaceInStrings(QStringLiteral("@dir"), dir.path());
        const ToolRun run = runTool(arguments, standardOutput);
        QCOMPARE(run.exitCode, 1);
        // One line of ours, last, after whatever the platform said while starting.
        const QByteArray lastLine = run.err.trimmed().split('\n').last();
        QVERIFY2(lastLine.startsWith("indicator-render: ") && lastLine.contains(message.toUtf8())
                         && run.err.count("indicator-render: ") == 1,
                 run.err.constData());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("frame.png"))));
    }

    // The tool writes what the same steps give in process: the picture and the dump.
    void tool_writesPictureAndDump()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("frame.png"));
        const QStringList arguments =
                mainDisplay + QStringList{"--set", "TransparentMode=tmBackOnly", "--after", "IndicatorAngle=450"};
        const ToolRun run = runTool(arguments + QStringList{"--out", out, "--dump"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QString error;
        // No palette here, to match what the tool itself builds.
        const auto expected = render(arguments, std::nullopt, error);
        QVERIFY2(expected, qPrintable(error));
        // The tool prints the dump followed by one newline.
        QCOMPARE(run.out, expected->dump + '\n');
        const QImage written(out);
        QCOMPARE(written.size(), QSize(182, 182));
        // The loaded PNG may come in another format, so it is converted to the one the in-process
        // picture has before comparing.
        QCOMPARE(written.convertToFormat(QImage::Format_ARGB32), expected->shown);
        // With tmBackOnly and the turn, the corner outside the outline is fully transparent.
        QCOMPARE(qAlpha(written.pixel(0, 0)), 0); // outside the turned outline
    }

    // A picture for a screen of ratio 2 is twice as large, while the dump stays that of the logical pixels.
    void tool_scaleLeavesTheDumpAlone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("frame.png"));
        const QStringList arguments = mainDisplay + QStringList{"--set", "TransparentMode=tmAll", "--dump"};
        // Without --out only the dump is produced.
        const ToolRun plain = runTool(arguments);
        const ToolRun scaled = runTool(arguments + QStringList{"--scale", "2", "--out", out});
        QVERIFY2(plain.exitCode == 0 && scaled.exitCode == 0, scaled.err.constData());
        QVERIFY(!plain.out.isEmpty());
        // The dump is identical at scale 2, since it describes logical pixels.
        QCOMPARE(scaled.out, plain.out);
        // 193x65 at scale 2 is 386x130.
        QCOMPARE(QImage(out).size(), QSize(386, 130));
    }

    // Reference pictures, pixel for pixel. See the top of the file for regenerating them.
    void goldenFrames_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row's tag is also the file name of its reference picture.
        QTest::newRow("main_0000") << mainDisplay;
        QTest::newRow("defaults_pi") << QStringList{"--set", "Indicatorstring=3.14159"};
        QTest::newRow("matrix_AB") << QStringList{"--size", "120x40",
                                                  "--set",  "SignNumber=4",
                                                  "--set",  "IndicatorWidth=120",
                                                  "--set",  "IndicatorHeight=40",
                                                  "--set",  "IndicatorKind=ik5x7matrix",
                                                  "--set",  "Indicatorstring=AB"};
        QTest::newRow("angle450_up") << mainDisplay + QStringList{"--set",   "Indicatorstring=12:34",
                                                                  "--set",   "InnerBevel=bkUP",
                                                                  "--after", "IndicatorAngle=450"};
        QTest::newRow("transparent_all") << mainDisplay
                        + QStringList{"--set", "Indicatorstring=8.8:8", "--set", "TransparentMode=tmAll"};
        QTest::newRow("hover_both") << mainDisplay
                        + QStringList{"--set", "Indicatorstring=12:59", "--set", "MouseAction=maBoth", "--hover"};
        // For a screen of ratio 2: edges drawn in its device pixels, not the pictures above scaled up.
        QTest::newRow("main_1259_2x") << mainDisplay + QStringList{"--set", "Indicatorstring=12:59", "--scale", "2"};
        QTest::newRow("angle450_up_2x") << mainDisplay
                        + QStringList{"--set",   "Indicatorstring=12:34", "--set",   "InnerBevel=bkUP",
                                      "--after", "IndicatorAngle=450",    "--scale", "2"};
    }

    void goldenFrames()
    {
        QFETCH(QStringList, arguments);
        // The data tag names both the reference picture and any picture written for a look.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QString error;
        const auto rendered = render(arguments, fixedPalette(), error);
        QVERIFY2(rendered, qPrintable(error));
        const QString reference =
                QStringLiteral(BREVOLO_SOURCE_DIR "/tests/display/golden/") + name + QStringLiteral(".png");
        // In update mode the drawn picture replaces the reference and nothing is compared.
        if (qEnvironmentVariableIntValue("BREVOLO_UPDATE_GOLDEN") == 1) {
            QDir().mkpath(QFileInfo(reference).path());
            QVERIFY(rendered->shown.save(reference));
            qInfo("rewrote %s", qPrintable(reference));
            return;
        }
        const QImage expected(reference);
        QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("no reference picture %1").arg(reference)));
        // The reference is converted to ARGB32 before comparing pixel values.
        const auto difference = firstDifference(rendered->shown, expected.convertToFormat(QImage::Format_ARGB32));
        // On a difference, the picture drawn now is saved beside the build. The failure gives both
        // sizes and the first differing pixel.
        if (difference) {
            const QString actual = actualPicturePath(name);
            rendered->shown.save(actual);
            QFAIL(qPrintable(QStringLiteral("%1 differs from %2 (size %3x%4 against %5x%6, first pixel (%7, %8)); "
                                            "the picture drawn now is %9")
                                     .arg(name, reference)
                                     .arg(rendered->shown.width())
                                     .arg(rendered->shown.height())
                                     .arg(expected.width())
                                     .arg(expected.height())
                                     .arg(difference->x())
                                     .arg(difference->y())
                                     .arg(actual)));
        }
    }
};

// QTEST_MAIN starts the application type the tests need, here one for the widgets the form builds.
QTEST_MAIN(TestIndicatorRender)
#include "tst_indicator_render.moc"
