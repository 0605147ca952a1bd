// The display in Qt Quick: the item of the QML module Brevolo.Display beside the widget. The same property sets
// give the same pixels, at ratios 1 and 2 (the offscreen platform with two screens, scaled 1 and 2 by
// QT_SCREEN_SCALE_FACTORS, for the offscreen platform gives a Qt Quick window no ratio of its own; Qt Quick's
// software renderer); every widget property is a QML property with a change signal; QML sets the enumerations by name
// and the materials by address; the item draws only when something changed; its mouse signals and its outline.

#include "display/FrameDrawing.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "display/quick/IndicatorItem.h"
#include "FixedPalette.h"
#include "PropertyWrites.h"
#include "ScreenOfRatio.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The module's types, registered by the code that qmltyperegistrar makes for the item's library.
void qml_register_types_Brevolo_Display();

using namespace BrevoloDisplay;
using BrevoloDisplay::internals;

namespace {

// The colour around the displays, which shows wherever they let it.
constexpr QRgb surround = qRgb(40, 90, 160);

// A property set for both: the widget's names and values; a material is a picture, given to the item as a file.
using PropertySetting = QList<std::pair<QByteArray, QVariant>>;

// The widget, loaded, on a window of the surround's colour on the screen of a ratio; its pixels as the screen
// shows them, the window's background wherever the control lets it show.
QImage widgetPixels(const PropertySetting &setting, qreal ratio)
{
    QWidget window;
    QPalette palette = fixedPalette();
    palette.setColor(QPalette::Window, QColor(surround));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(400, 400);
    auto *lcd = new TQuelvorLiquidIndicator(&window);
    // System colours resolve through the widget's palette: the application's, as the item's do, whatever the window's
    // background.
    lcd->setPalette(fixedPalette());
    lcd->move(8, 8);
    lcd->Loaded();
    for (const auto &[name, value] : setting)
        if (!lcd->setProperty(name.constData(), value))
            return {};
    window.show();
    window.windowHandle()->setScreen(screenOfRatio(ratio));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
    if (lcd->devicePixelRatio() != ratio)
        return {};
    QImage shown = window.grab(lcd->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

// A window of Qt Quick's that shows one item on the surround's colour, on the screen of a ratio.
struct QuickScene
{
    QQuickWindow window;
    IndicatorItem *item = new IndicatorItem(window.contentItem());

    explicit QuickScene(qreal ratio = 1)
    {
        window.setColor(QColor(surround));
        window.resize(400, 400);
        moveTo(ratio);
        item->setPosition(QPointF(8, 8));
    }

    // Onto the screen of a ratio: a window takes the ratio of the screen it lies on. A shown window is moved there as
    // a user would move it (set onto the screen instead, its ratio changes but the software renderer's backing
    // store keeps the old size).
    void moveTo(qreal ratio)
    {
        QScreen *screen = screenOfRatio(ratio);
        if (!window.isVisible())
            window.setScreen(screen);
        window.setPosition(screen->geometry().topLeft() + QPoint(10, 10));
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // The window drawn now, in device pixels.
    QImage grab() { return window.grabWindow(); }
};

// The same setting on the item: names with a small first letter, a picture written to a file and named by its
// address.
bool applyToItem(IndicatorItem &item, const PropertySetting &setting, const QTemporaryDir &pictures)
{
    for (const auto &[name, value] : setting) {
        QVariant itemValue = value;
        if (value.metaType() == QMetaType::fromType<QPixmap>()) {
            const QString file = pictures.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
            if (!value.value<QPixmap>().save(file))
                return false;
            itemValue = QUrl::fromLocalFile(file);
        }
        if (!item.setProperty(quickPropertyName(name).constData(), itemValue))
            return false;
    }
    return true;
}

QImage itemPixels(const PropertySetting &setting, qreal ratio, const QTemporaryDir &pictures)
{
    QuickScene scene(ratio);
    if (!applyToItem(*scene.item, setting, pictures) || !scene.show())
        return {};
    if (scene.window.effectiveDevicePixelRatio() != ratio)
        return {};
    const QImage whole = scene.grab().convertToFormat(QImage::Format_RGB32);
    const QRect item(QPoint(qRound(8 * ratio), qRound(8 * ratio)),
                     QSize(qRound(scene.item->width() * ratio), qRound(scene.item->height() * ratio)));
    QImage shown = whole.copy(item);
    shown.setDevicePixelRatio(1);
    return shown;
}

// A picture with something in every pixel, for a material.
QPixmap checker(QSize size, QRgb first, QRgb second)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 3 + y / 3) % 2 ? first : second);
    return QPixmap::fromImage(image);
}

QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1, %2: %3 and %4")
                        .arg(x)
                        .arg(y)
                        .arg(a.pixel(x, y), 8, 16)
                        .arg(b.pixel(x, y), 8, 16);
    return {};
}

// An item made by QML from a component's text; null when the text does not build.
// `address` is a local file's, so that QML loads the imports at once.
std::unique_ptr<QObject> fromQml(QQmlEngine &engine, const QByteArray &text, const QUrl &address)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brevolo.Display\n" + text, address);
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning("%s", qPrintable(component.errorString()));
    return object;
}

} // namespace

class TestQuickIndicator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (qreal ratio : {1.0, 2.0})
            QVERIFY2(screenOfRatio(ratio),
                     "run with QT_QPA_PLATFORM=offscreen:configfile=screens_of_two_scales.json and "
                     "QT_SCREEN_SCALE_FACTORS=one=1;two=2");
        // The offscreen platform has no graphics driver: Qt Quick draws with its software renderer.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // System colours resolve through the application's palette in the item and the window's in the widget.
        QGuiApplication::setPalette(fixedPalette());
        qml_register_types_Brevolo_Display();
        QVERIFY(m_pictures.isValid());
    }

    // The item's frame as its window shows it is the widget's as its window shows it, pixel for pixel: each kind,
    // bevels, a scheme, materials, turned and transparent, at ratios 1 and 2.
    void sameFrameAsTheWidget_data()
    {
        QTest::addColumn<PropertySetting>("setting");
        QTest::addColumn<qreal>("ratio");
        const PropertySetting mainWindow{{"SignNumber", 5},
                                         {"IndicatorWidth", 193},
                                         {"IndicatorHeight", 65},
                                         {"IndicatorGap", 4},
                                         {"IndicatorKind", QVariant::fromValue(ik9segment)},
                                         {"OuterBevelWidth", 1},
                                         {"BevelColor", uint(clBtnFace)},
                                         {"BackColor", uint(clBtnFace)},
                                         {"NumberForeColor", uint(clWindowText)},
                                         {"NumberBackColor", uint(clBtnFace)},
                                         {"Indicatorstring", QStringLiteral("12:34")}};
        const auto with = [](PropertySetting setting, const PropertySetting &more) {
            setting.append(more);
            return setting;
        };
        const QList<std::pair<const char *, PropertySetting>> settings{
                {"seven segments", {{"Indicatorstring", QStringLiteral("-3.14159")}}},
                {"nine segments, the main window's", mainWindow},
                {"dot matrix",
                 {{"IndicatorKind", QVariant::fromValue(ik5x7matrix)},
                  {"IndicatorStyle", QVariant::fromValue(isThick)},
                  {"IndicatorHeight", 60},
                  {"Indicatorstring", QStringLiteral("Brevolo")}}},
                {"raised bevels, wide",
                 {{"InnerBevel", QVariant::fromValue(bkUP)},
                  {"InnerBevelWidth", 4},
                  {"OuterBevelWidth", 3},
                  {"Indicatorstring", QStringLiteral("88")}}},
                {"scheme", with(mainWindow, {{"ColorScheme", QVariant::fromValue(csPlasma)}})},
                {"materials",
                 with(mainWindow,
                      {{"BackMaterial", checker(QSize(13, 11), qRgb(200, 120, 40), qRgb(90, 160, 70))},
                       {"ForeMaterial", checker(QSize(5, 7), qRgb(250, 250, 0), qRgb(120, 0, 200))},
                       {"MaterialMode", QVariant::fromValue(mmTile)}})},
                {"turned 30 degrees", with(mainWindow, {{"IndicatorAngle", 300}})},
                {"turned 90 degrees", with(mainWindow, {{"IndicatorAngle", 900}})},
                {"transparent background",
                 with(mainWindow, {{"TransparentMode", QVariant::fromValue(tmBackOnly)}, {"IndicatorAngle", 300}})},
                {"transparent but the lit",
                 with(mainWindow,
                      {{"TransparentMode", QVariant::fromValue(tmAll)},
                       {"ColorScheme", QVariant::fromValue(csMoray)}})},
        };
        for (qreal ratio : {1.0, 2.0})
            for (const auto &[name, setting] : settings)
                QTest::addRow("%s, ratio %g", name, ratio) << setting << ratio;
    }

    void sameFrameAsTheWidget()
    {
        QFETCH(PropertySetting, setting);
        QFETCH(qreal, ratio);
        const QImage widget = widgetPixels(setting, ratio);
        QVERIFY2(!widget.isNull(), "the widget took every property and showed at the ratio");
        const QImage item = itemPixels(setting, ratio, m_pictures);
        QVERIFY2(!item.isNull(), "the item took every property and showed at the ratio");
        const QString difference = firstDifference(widget, item);
        if (!difference.isEmpty()) {
            widget.save(m_pictures.filePath(QStringLiteral("widget.png")));
            item.save(m_pictures.filePath(QStringLiteral("item.png")));
        }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Not a blank comparison: the frame shows the surround, bevels and elements in several colours.
        QSet<QRgb> colours;
        for (int y = 0; y < item.height(); ++y)
            for (int x = 0; x < item.width(); ++x)
                colours.insert(item.pixel(x, y));
        QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
    }

    // Every property of the widget is a property of the item, of the same type (a picture's address for a
    // material), with a change signal.
    void everyWidgetPropertyIsAQmlProperty()
    {
        const QMetaObject &widget = TQuelvorLiquidIndicator::staticMetaObject;
        const QMetaObject &item = IndicatorItem::staticMetaObject;
        for (int i = widget.propertyOffset(); i < widget.propertyCount(); ++i) {
            const QMetaProperty property = widget.property(i);
            const QByteArray name = quickPropertyName(property.name());
            const int index = item.indexOfProperty(name.constData());
            QVERIFY2(index >= 0, name.constData());
            const QMetaProperty quick = item.property(index);
            QVERIFY2(quick.hasNotifySignal() && quick.isWritable(), name.constData());
            const bool material = property.metaType() == QMetaType::fromType<QPixmap>();
            QCOMPARE(quick.metaType(), material ? QMetaType::fromType<QUrl>() : property.metaType());
        }
    }

    // The item's change signals come once for a write that changes the value, never for one that does not.
    void changeSignals_onRealChangesOnly_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("changing");
        QTest::addColumn<QVariant>("unchanged");
        for (const PropertyWrite &write : propertyWrites())
            QTest::newRow(write.name.constData()) << quickPropertyName(write.name) << write.changing << write.unchanged;
        QTest::newRow("backMaterial") << QByteArray("backMaterial") << QVariant(QUrl(QStringLiteral("a.png")))
                                      << QVariant(QUrl());
    }

    void changeSignals_onRealChangesOnly()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, changing);
        QFETCH(QVariant, unchanged);
        IndicatorItem item;
        const QMetaProperty property = item.metaObject()->property(item.metaObject()->indexOfProperty(name));
        QSignalSpy spy(&item, property.notifySignal());
        QVERIFY(item.setProperty(name.constData(), unchanged));
        QCOMPARE(spy.count(), 0);
        QVERIFY(item.setProperty(name.constData(), changing));
        QCOMPARE(spy.count(), 1);
        QVariant read = item.property(name.constData());
        QVERIFY(read.convert(changing.metaType()));
        QCOMPARE(read, changing);
        QVERIFY(item.setProperty(name.constData(), changing));
        QCOMPARE(spy.count(), 1);
    }

    // A QML file names the enumerations' values as text and gives numbers as they are; a scheme's colours apply
    // at once; a material's address is relative to the file.
    void qml_setsThePropertiesByName()
    {
        QQmlEngine engine;
        const QString picture = m_pictures.filePath(QStringLiteral("fore.png"));
        QVERIFY(checker(QSize(6, 6), qRgb(255, 0, 0), qRgb(0, 0, 255)).save(picture));
        const std::unique_ptr<QObject> object =
                fromQml(engine, R"(TQuelvorLiquidIndicator {
            signNumber: 5
            indicatorKind: "ik9segment"
            innerBevel: "bkNone"
            outerBevelWidth: 1 + 2
            colorScheme: "csMoray"
            foreMaterial: "fore.png"
            indicatorstring: "12:34"
        })",
                        QUrl::fromLocalFile(m_pictures.filePath(QStringLiteral("Test.qml"))));
        auto *item = qobject_cast<IndicatorItem *>(object.get());
        QVERIFY(item);
        QCOMPARE(item->signNumber(), 5);
        QCOMPARE(item->indicatorKind(), ik9segment);
        QCOMPARE(item->innerBevel(), bkNone);
        QCOMPARE(item->outerBevelWidth(), 3);
        QCOMPARE(item->colorScheme(), csMoray);
        QCOMPARE(item->backColor(), 0xA00000u);
        QCOMPARE(item->foreMaterial(), QUrl(QStringLiteral("fore.png")));
        QCOMPARE(item->indicatorstring(), QStringLiteral("12:34"));
        QCOMPARE(QSizeF(item->implicitWidth(), item->implicitHeight()), QSizeF(172, 36));
    }

    // Bindings follow the change signals: a QML property bound to the item's follows each write.
    void qml_bindingsFollowTheItem()
    {
        QQmlEngine engine;
        const std::unique_ptr<QObject> object =
                fromQml(engine, R"(Item {
            property alias display: display
            property string shown: display.indicatorstring + "/" + display.indicatorWidth
            TQuelvorLiquidIndicator { id: display }
        })",
                        QUrl::fromLocalFile(m_pictures.filePath(QStringLiteral("Bindings.qml"))));
        QVERIFY(object);
        auto *item = qobject_cast<IndicatorItem *>(object->property("display").value<QObject *>());
        QVERIFY(item);
        item->setIndicatorstring(QStringLiteral("07:45"));
        item->setIndicatorWidth(200);
        QCOMPARE(object->property("shown").toString(), QStringLiteral("07:45/200"));
    }

    // Drawn once per change, at the next frame, however many frames the window draws for other items, and
    // however many properties changed before that frame; uploaded as a texture only then.
    void drawnOnlyWhenSomethingChanged()
    {
        QuickScene scene;
        auto *other = new QQuickItem(scene.window.contentItem());
        QVERIFY(scene.show());
        QTRY_VERIFY(scene.item->textureUploads() > 0);
        const auto settled = [&] {
            QSignalSpy swapped(&scene.window, &QQuickWindow::frameSwapped);
            // Frames of the window for another item's sake.
            for (int frame = 0; frame < 3; ++frame) {
                other->setX(other->x() + 1);
                scene.window.update();
                if (!swapped.wait(5000))
                    return false;
            }
            return true;
        };
        QVERIFY(settled());
        const quint64 renders = scene.item->renderCount();
        const quint64 uploads = scene.item->textureUploads();
        QVERIFY(settled());
        QCOMPARE(scene.item->renderCount(), renders);
        QCOMPARE(scene.item->textureUploads(), uploads);

        scene.item->setIndicatorstring(QStringLiteral("1"));
        scene.item->setIndicatorGap(5);
        scene.item->setBackColor(0x204060);
        scene.item->setIndicatorstring(QStringLiteral("12"));
        QVERIFY(settled());
        QCOMPARE(scene.item->renderCount(), renders + 1);
        QCOMPARE(scene.item->textureUploads(), uploads + 1);

        // A write that changes nothing, or a hover without a hover effect, draws nothing.
        scene.item->setIndicatorstring(QStringLiteral("12"));
        scene.item->setBackColor(0x204060);
        QTest::mouseMove(&scene.window, QPoint(20, 20));
        QVERIFY(settled());
        QCOMPARE(scene.item->renderCount(), renders + 1);
        QCOMPARE(scene.item->textureUploads(), uploads + 1);
    }

    // Moved to a screen of another ratio, the item draws its frame again for that screen's device pixels.
    void drawnAgainForAnotherRatio()
    {
        QuickScene scene(1);
        QVERIFY(scene.show());
        QTRY_VERIFY(scene.item->textureUploads() > 0);
        const quint64 renders = scene.item->renderCount();
        scene.moveTo(2);
        QTRY_VERIFY(scene.item->renderCount() > renders);
        QTRY_COMPARE(scene.grab().size(), QSize(800, 800));
        const QImage twice = scene.grab().copy(16, 16, 344, 72);
        // Not the ratio 1 frame scaled up: some pair of device pixels inside one logical pixel differs.
        bool finer = false;
        for (int y = 0; y < 72 && !finer; ++y)
            for (int x = 0; x + 1 < 344 && !finer; x += 2)
                finer = twice.pixel(x, y) != twice.pixel(x + 1, y);
        QVERIFY(finer);
    }

    // The implicit size is the turned indicator's; at a multiple of 90 degrees the indicator follows the item's
    // size, swapped at a quarter turn; at any other angle it keeps its own.
    void size_followsAsTheWidgets_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSizeF>("implicit");
        QTest::addColumn<QSizeF>("given");
        QTest::addColumn<QSize>("indicator");
        QTest::newRow("upright") << 0 << QSizeF(193, 65) << QSizeF(250, 80) << QSize(250, 80);
        QTest::newRow("quarter turn") << 900 << QSizeF(65, 193) << QSizeF(80, 250) << QSize(250, 80);
        QTest::newRow("45 degrees") << 450 << QSizeF(182, 182) << QSizeF(300, 300) << QSize(193, 65);
    }

    void size_followsAsTheWidgets()
    {
        QFETCH(int, angle);
        QFETCH(QSizeF, implicit);
        QFETCH(QSizeF, given);
        QFETCH(QSize, indicator);
        IndicatorItem item;
        item.setIndicatorWidth(193);
        item.setIndicatorHeight(65);
        item.setIndicatorAngle(angle);
        QCOMPARE(QSizeF(item.implicitWidth(), item.implicitHeight()), implicit);
        QCOMPARE(item.size(), implicit);
        item.setSize(given);
        QCOMPARE(QSize(item.indicatorWidth(), item.indicatorHeight()), indicator);
    }

    // The mouse events of the widget, with the item's pixel under the pointer; only inside the turned outline.
    void mouseSignals_insideTheOutline()
    {
        QuickScene scene;
        scene.item->setIndicatorWidth(193);
        scene.item->setIndicatorHeight(65);
        scene.item->setIndicatorAngle(450);
        QVERIFY(scene.show());
        QSignalSpy entered(scene.item, &IndicatorItem::mouseEnter);
        QSignalSpy exited(scene.item, &IndicatorItem::mouseExit);
        QSignalSpy down(scene.item, &IndicatorItem::mouseDown);
        QSignalSpy moved(scene.item, &IndicatorItem::mouseMove);
        QSignalSpy up(scene.item, &IndicatorItem::mouseUp);
        // The item's corner lies outside the turned outline: the window's, not the item's.
        QVERIFY(!scene.item->contains(QPointF(2, 2)));
        QTest::mousePress(&scene.window, Qt::LeftButton, Qt::NoModifier, QPoint(8 + 2, 8 + 2));
        QTest::mouseRelease(&scene.window, Qt::LeftButton, Qt::NoModifier, QPoint(8 + 2, 8 + 2));
        QCOMPARE(down.count(), 0);
        // The middle is the item's.
        QTest::mouseMove(&scene.window, QPoint(8 + 91, 8 + 91));
        QTRY_COMPARE(entered.count(), 1);
        QTest::mousePress(&scene.window, Qt::RightButton, Qt::ShiftModifier, QPoint(8 + 91, 8 + 90));
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.constFirst().value(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(down.constFirst().value(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(down.constFirst().value(2).toInt(), 91);
        QCOMPARE(down.constFirst().value(3).toInt(), 90);
        QTest::mouseMove(&scene.window, QPoint(8 + 95, 8 + 92));
        QTRY_VERIFY(!moved.isEmpty());
        QCOMPARE(moved.constLast().value(0).value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::RightButton));
        QCOMPARE(moved.constLast().value(2).toInt(), 95);
        QTest::mouseRelease(&scene.window, Qt::RightButton, Qt::NoModifier, QPoint(8 + 95, 8 + 92));
        QCOMPARE(up.count(), 1);
        QCOMPARE(up.constFirst().value(0).value<Qt::MouseButton>(), Qt::RightButton);
        QTest::mouseMove(&scene.window, QPoint(300, 300));
        QTRY_COMPARE(exited.count(), 1);
    }

    // The hover effect is drawn: the lit elements in the hover colour while the pointer is over the item.
    void hover_drawsTheHoverColour()
    {
        QuickScene scene;
        scene.item->setIndicatorstring(QStringLiteral("8888888888"));
        scene.item->setMouseAction(maColor);
        QVERIFY(scene.show());
        QTRY_VERIFY(scene.item->textureUploads() > 0);
        const auto hoverColourShown = [&] {
            const QImage shown = scene.grab();
            for (int y = 8; y < 44; ++y)
                for (int x = 8; x < 180; ++x)
                    if (shown.pixel(x, y) == qRgb(255, 0, 0))
                        return true;
            return false;
        };
        // The pointer starts anywhere: away from the item first.
        QTest::mouseMove(&scene.window, QPoint(300, 300));
        QTRY_VERIFY(!hoverColourShown());
        QTest::mouseMove(&scene.window, QPoint(50, 20));
        QTRY_VERIFY(hoverColourShown());
        QTest::mouseMove(&scene.window, QPoint(300, 300));
        QTRY_VERIFY(!hoverColourShown());
    }

private:
    QTemporaryDir m_pictures;
};

QTEST_MAIN(TestQuickIndicator)
#include "tst_quick_indicator.moc"
