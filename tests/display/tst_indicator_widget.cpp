#include "display/QuelvorLiquidIndicator.h"

#include "display/FrameDrawing.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"
#include "PropertyWrites.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

namespace {

void flushPostedRefreshes()
{
    QCoreApplication::sendPostedEvents(nullptr, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
}

// A form's way of making the control: on a parent, stored properties first, then Loaded.
struct Form
{
    QWidget window;
    TQuelvorLiquidIndicator *lcd = new TQuelvorLiquidIndicator(&window);

    explicit Form(bool load = true, QSize size = QSize(193, 65))
    {
        window.resize(400, 400);
        lcd->setGeometry(QRect(QPoint(8, 8), size));
        lcd->setIndicatorWidth(size.width());
        lcd->setIndicatorHeight(size.height());
        if (load)
            lcd->Loaded();
        window.show();
        QCoreApplication::processEvents();
        flushPostedRefreshes();
    }

    // The window's background in one colour, which shows wherever the control lets the window show.
    void fillWindow(QRgb colour)
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(colour));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }
};

// The first pixel of `shown` that differs from the colour `expected(x, y)` gives for it, described; empty when
// every pixel is as expected.
template<typename Expected>
QString firstWrongPixel(const QImage &shown, Expected expected)
{
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QRgb wanted = expected(x, y); shown.pixel(x, y) != wanted)
                return QStringLiteral("pixel %1, %2: %3 instead of %4")
                        .arg(x)
                        .arg(y)
                        .arg(shown.pixel(x, y), 8, 16)
                        .arg(wanted, 8, 16);
    return {};
}

QPolygon outline(std::initializer_list<QPoint> points)
{
    return QPolygon(points);
}

// What assistive technology is told, as Qt's update handler receives it: the event's type, and the text removed
// and inserted when the event is of the class Qt has for a text's change.
struct AccessibleNotice
{
    QObject *object = nullptr;
    QAccessible::Event type = QAccessible::InvalidEvent;
    std::optional<std::pair<QString, QString>> textChange;
};

QList<AccessibleNotice> &accessibleNotices()
{
    static QList<AccessibleNotice> notices;
    return notices;
}

void recordAccessibleNotice(QAccessibleEvent *event)
{
    const auto *update = dynamic_cast<const QAccessibleTextUpdateEvent *>(event);
    accessibleNotices().append(
            {event->object(), event->type(),
             update ? std::optional(std::pair(update->textRemoved(), update->textInserted())) : std::nullopt});
}

// A screen reader on the accessibility bus: registered with the registry for every object event, it receives
// what Qt's AT-SPI bridge sends, and reads an object's text as a screen reader does.
class ScreenReader : public QObject
{
    Q_OBJECT

public:
    ~ScreenReader() override { QDBusConnection::disconnectFromBus(connectionName); }

    // Connects to the accessibility bus and registers; false when there is no bus or no registry.
    bool listen()
    {
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(
                QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (!address.isValid())
            return false;
        m_bus = QDBusConnection::connectToBus(address.value(), connectionName);
        if (!m_bus->isConnected())
            return false;
        for (const QString &member : {QStringLiteral("PropertyChange"), QStringLiteral("TextChanged")})
            m_bus->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), member, this,
                           SLOT(received(QDBusMessage)));
        QDBusMessage registration = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration << QStringLiteral("object:");
        return m_bus->call(registration).type() == QDBusMessage::ReplyMessage;
    }

    // The events received of one kind ("TextChanged") and detail ("insert"), oldest first.
    QList<QDBusMessage> events(const QString &member, const QString &detail) const
    {
        QList<QDBusMessage> found;
        for (const QDBusMessage &event : m_events)
            if (event.member() == member && !event.arguments().isEmpty()
                && event.arguments().constFirst().toString() == detail)
                found.append(event);
        return found;
    }

    // The text an event's object holds, read through its text interface, as a screen reader reads it; asked
    // without blocking, since the bridge answers on this thread.
    QDBusPendingCall readText(const QDBusMessage &event) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
                event.service(), event.path(), QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"));
        call << 0 << -1;
        return m_bus->asyncCall(call);
    }

    // An event's text: what TextChanged deleted or inserted.
    static QString eventText(const QDBusMessage &event)
    {
        return qvariant_cast<QDBusVariant>(event.arguments().value(3)).variant().toString();
    }

private slots:
    void received(const QDBusMessage &event) { m_events.append(event); }

private:
    static constexpr QLatin1StringView connectionName{"screen reader"};
    std::optional<QDBusConnection> m_bus;
    QList<QDBusMessage> m_events;
};

// A display whose program extends it: it counts what reaches its own write methods and its own Loaded.
class ExtendedIndicator : public TQuelvorLiquidIndicator
{
public:
    using TQuelvorLiquidIndicator::setBackMaterial;
    using TQuelvorLiquidIndicator::TQuelvorLiquidIndicator;

    void setSignNumber(int value) override
    {
        signNumbers.append(value);
        TQuelvorLiquidIndicator::setSignNumber(value);
    }

    void setBackMaterial(const QImage &value) override
    {
        backMaterials.append(value.size());
        TQuelvorLiquidIndicator::setBackMaterial(value);
    }

    void Loaded() override
    {
        ++loads;
        TQuelvorLiquidIndicator::Loaded();
    }

    QList<int> signNumbers;
    QList<QSize> backMaterials;
    int loads = 0;
};

// Every property's change signal of one display, counted by property name.
class ChangeSignals
{
public:
    explicit ChangeSignals(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            m_spies.emplace(QByteArray(property.name()), std::make_unique<QSignalSpy>(object, property.notifySignal()));
        }
    }

    // Each property whose signal came since the last call, with the number of times; forgets them, but for the
    // last value each carried.
    QMap<QByteArray, int> take()
    {
        QMap<QByteArray, int> counts;
        for (auto &[name, spy] : m_spies) {
            if (!spy->isEmpty()) {
                counts.insert(name, int(spy->count()));
                m_lastValues[name] = spy->constLast().isEmpty() ? QVariant() : spy->constLast().constFirst();
            }
            spy->clear();
        }
        return counts;
    }

    // The value a property's signal carried last, up to the last take().
    QVariant lastValue(const QByteArray &name) const { return m_lastValues.value(name); }

private:
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> m_spies;
    QMap<QByteArray, QVariant> m_lastValues;
};

using SignalCounts = QMap<QByteArray, int>;

} // namespace

class TestIndicatorWidget : public QObject
{
    Q_OBJECT

private slots:
    void construction_defaults()
    {
        TQuelvorLiquidIndicator lcd;
        QCOMPARE(lcd.size(), QSize(172, 36));
        QVERIFY(!internals(lcd).isLoaded());
        QVERIFY(lcd.testAttribute(Qt::WA_OpaquePaintEvent));
        QCOMPARE(internals(lcd).frame().CanvasBitmap.size(), QSize(172, 36));
        QCOMPARE(internals(lcd).frame().ClipRGN, std::nullopt);
        QVERIFY(!internals(lcd).windowOutline());
        QCOMPARE(lcd.Indicatorstring(), QString());
        // Ten blank cells of seven segments and a point: everything unlit.
        QCOMPARE(internals(lcd).frame().polygons.GrayN, 80);
        QCOMPARE(internals(lcd).frame().polygons.BlackN, 0);
    }

    void publishedProperties_inDeclarationOrderWithDefaults()
    {
        TQuelvorLiquidIndicator lcd;
        const QMetaObject *meta = lcd.metaObject();
        QStringList names;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        const QStringList expected{
                "ColorScheme",      "SignNumber",      "IndicatorWidth",     "IndicatorHeight", "IndicatorAngle",
                "IndicatorGap",     "Indicatorstring", "IndicatorKind",      "InnerBevel",      "OuterBevel",
                "InnerBevelWidth",  "OuterBevelWidth", "BevelColor",         "BackColor",       "NumberForeColor",
                "NumberForeColor1", "NumberBackColor", "IndicatorStyle",     "MouseAction",     "TransparentMode",
                "BackMaterial",     "ForeMaterial",    "MaterialShadowMode", "MaterialMode",    "ForeMaterialMode"};
        QCOMPARE(names, expected);
        QCOMPARE(lcd.property("SignNumber").toInt(), 10);
        QCOMPARE(lcd.property("IndicatorGap").toInt(), 2);
        QCOMPARE(lcd.property("BevelColor").toUInt(), 0xDDDDDDu);
        QCOMPARE(lcd.property("NumberForeColor").toUInt(), 0x363636u);
        QCOMPARE(lcd.property("NumberForeColor1").toUInt(), 0x0000FFu);
        QCOMPARE(lcd.property("NumberBackColor").toUInt(), 0xD3D3D3u);
        QCOMPARE(lcd.property("InnerBevel").value<TQvBevelKind>(), bkDown);
        QCOMPARE(lcd.property("OuterBevel").value<TQvBevelKind>(), bkUP);
        QCOMPARE(lcd.property("IndicatorStyle").value<TQvIndicatorStyle>(), isNormal);
        QVERIFY(lcd.property("BackMaterial").value<QImage>().isNull());
        // Enumerations go by name, as a form or a tool sets them.
        QVERIFY(lcd.setProperty("IndicatorKind", QStringLiteral("ik9segment")));
        QCOMPARE(lcd.IndicatorKind(), ik9segment);
    }

    // Writes and what they cause: ignored, stored only (before loading), or rendered at once.
    void writeReactions_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("rendered");
        QTest::newRow("width 0 ignored") << QByteArray("IndicatorWidth") << QVariant(0) << true << false << false;
        QTest::newRow("width -5 ignored") << QByteArray("IndicatorWidth") << QVariant(-5) << true << false << false;
        QTest::newRow("signs 0 ignored") << QByteArray("SignNumber") << QVariant(0) << true << false << false;
        QTest::newRow("bevel width 0 ignored")
                << QByteArray("OuterBevelWidth") << QVariant(0) << true << false << false;
        QTest::newRow("same gap ignored") << QByteArray("IndicatorGap") << QVariant(4) << true << true << false;
        QTest::newRow("signs before loading") << QByteArray("SignNumber") << QVariant(7) << false << true << false;
        QTest::newRow("width before loading")
                << QByteArray("IndicatorWidth") << QVariant(100) << false << true << false;
        QTest::newRow("angle before loading")
                << QByteArray("IndicatorAngle") << QVariant(450) << false << true << false;
        QTest::newRow("signs loaded") << QByteArray("SignNumber") << QVariant(7) << true << true << true;
        QTest::newRow("negative gap") << QByteArray("IndicatorGap") << QVariant(-3) << false << true << true;
        QTest::newRow("colour before loading")
                << QByteArray("BackColor") << QVariant(0x123456u) << false << true << true;
        QTest::newRow("kind") << QByteArray("IndicatorKind") << QVariant::fromValue(ik5x7matrix) << false << true
                              << true;
        QTest::newRow("transparent") << QByteArray("TransparentMode") << QVariant::fromValue(tmAll) << true << true
                                     << true;
        QTest::newRow("same shadow mode")
                << QByteArray("MaterialShadowMode") << QVariant::fromValue(msmDark) << true << true << false;
        QTest::newRow("material always") << QByteArray("BackMaterial") << QVariant(QImage()) << true << true << true;
    }

    void writeReactions()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(bool, loaded);
        QFETCH(bool, stored);
        QFETCH(bool, rendered);
        Form form(loaded);
        form.lcd->setIndicatorGap(4);
        flushPostedRefreshes();
        const QVariant before = form.lcd->property(name.constData());
        const quint64 renders = internals(*form.lcd).renderCount();
        QVERIFY(form.lcd->setProperty(name.constData(), value));
        // Read back in the type the row wrote: a material is written as an image and read as a picture, which
        // has no comparison of its own.
        QVariant read = form.lcd->property(name.constData());
        QVERIFY(read.convert(value.metaType()));
        QCOMPARE(read == value, stored);
        if (!stored)
            QCOMPARE(form.lcd->property(name.constData()), before);
        QCOMPARE(internals(*form.lcd).renderCount() > renders, rendered);
    }

    void indicatorstring_comparesCaseSensitively()
    {
        Form form;
        form.lcd->setIndicatorstring(QStringLiteral("ab"));
        const quint64 renders = internals(*form.lcd).renderCount();
        form.lcd->setIndicatorstring(QStringLiteral("ab"));
        QCOMPARE(internals(*form.lcd).renderCount(), renders);
        form.lcd->setIndicatorstring(QStringLiteral("aB"));
        QCOMPARE(internals(*form.lcd).renderCount(), renders + 1);
    }

    void colorScheme_onlyAfterLoading()
    {
        Form notLoaded(false);
        notLoaded.lcd->setColorScheme(csBlack);
        QCOMPARE(notLoaded.lcd->ColorScheme(), csBlack);
        QCOMPARE(notLoaded.lcd->BackColor(), 0xDDDDDDu);

        Form form;
        const quint64 renders = internals(*form.lcd).renderCount();
        form.lcd->setColorScheme(csBlack);
        QCOMPARE(form.lcd->BackColor(), 0x000000u);
        QCOMPARE(form.lcd->NumberForeColor1(), 0x0080FFu);
        QCOMPARE(internals(*form.lcd).renderCount(), renders); // the colours show at the posted refresh
        flushPostedRefreshes();
        QCOMPARE(internals(*form.lcd).renderCount(), renders + 1);
        form.lcd->setBackColor(0x112233);
        form.lcd->setColorScheme(csBlack);
        QCOMPARE(form.lcd->BackColor(), 0x000000u);
    }

    // Every property has a change signal, which carries the new value; it comes once for a write that changes the
    // value, and not for a write that is refused or leaves the value as it was. No other property's comes along.
    void changeSignals_onRealChangesOnly_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("changing");
        QTest::addColumn<QVariant>("unchanged");
        for (const PropertyWrite &write : propertyWrites())
            QTest::newRow(write.name.constData()) << write.name << write.changing << write.unchanged;
    }

    void changeSignals_onRealChangesOnly()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, changing);
        QFETCH(QVariant, unchanged);
        // Not loaded, so that a scheme leaves the colours alone; loading makes no difference to the others.
        Form form(false, QSize(172, 36));
        ChangeSignals changes(form.lcd);
        const QMetaProperty property =
                form.lcd->metaObject()->property(form.lcd->metaObject()->indexOfProperty(name.constData()));
        QVERIFY(property.hasNotifySignal());
        QCOMPARE(property.notifySignal().name(), name + "Changed");

        QVERIFY(form.lcd->setProperty(name.constData(), unchanged));
        flushPostedRefreshes();
        QCOMPARE(changes.take(), SignalCounts());
        QVERIFY(form.lcd->setProperty(name.constData(), changing));
        flushPostedRefreshes();
        QCOMPARE(changes.take(), SignalCounts({{name, 1}}));
        QVariant carried = changes.lastValue(name);
        QVERIFY(carried.convert(changing.metaType()));
        QCOMPARE(carried, changing);
        QVERIFY(form.lcd->setProperty(name.constData(), changing));
        flushPostedRefreshes();
        QCOMPARE(changes.take(), SignalCounts());
    }

    // A scheme on a loaded control signals each of its colours that changed; the same scheme again after one
    // colour was changed signals that colour alone, the scheme's own value being unchanged.
    void changeSignals_followTheSchemesColours()
    {
        Form form;
        ChangeSignals changes(form.lcd);
        form.lcd->setColorScheme(csBlack);
        QCOMPARE(changes.take(),
                 SignalCounts({{"ColorScheme", 1},
                               {"BackColor", 1},
                               {"BevelColor", 1},
                               {"NumberBackColor", 1},
                               {"NumberForeColor", 1},
                               {"NumberForeColor1", 1}}));
        form.lcd->setBackColor(0x112233);
        QCOMPARE(changes.take(), SignalCounts({{"BackColor", 1}}));
        form.lcd->setColorScheme(csBlack);
        QCOMPARE(changes.take(), SignalCounts({{"BackColor", 1}}));
        QCOMPARE(changes.lastValue("BackColor"), QVariant(0x000000u));
        flushPostedRefreshes();
        QCOMPARE(changes.take(), SignalCounts());
    }

    // The indicator following the control's size is a change of its width and height like any other.
    void changeSignals_followTheControlsSize_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<SignalCounts>("expected");
        QTest::newRow("upright") << 0 << QSize(250, 80)
                                 << SignalCounts({{"IndicatorWidth", 1}, {"IndicatorHeight", 1}});
        QTest::newRow("quarter turn, height alone") << 900 << QSize(65, 250) << SignalCounts({{"IndicatorWidth", 1}});
        QTest::newRow("refused at 45 degrees") << 450 << QSize(250, 80) << SignalCounts();
    }

    void changeSignals_followTheControlsSize()
    {
        QFETCH(int, angle);
        QFETCH(QSize, size);
        QFETCH(SignalCounts, expected);
        Form form;
        form.lcd->setIndicatorAngle(angle);
        flushPostedRefreshes();
        ChangeSignals changes(form.lcd);
        form.lcd->resize(size);
        flushPostedRefreshes();
        QCOMPARE(changes.take(), expected);
    }

    // A layout places the control at the indicator's turned size, without a size set by hand, and follows a new
    // size or angle; it can neither grow nor shrink it.
    void layout_placesTheTurnedSize_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("loaded") << true;
        QTest::newRow("not loaded: the stored size") << false;
    }

    void layout_placesTheTurnedSize()
    {
        QFETCH(bool, loaded);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *lcd = new TQuelvorLiquidIndicator;
        layout->addWidget(lcd);
        lcd->setIndicatorWidth(193);
        lcd->setIndicatorHeight(65);
        if (loaded)
            lcd->Loaded();
        QCOMPARE(lcd->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
        QCOMPARE(lcd->sizeHint(), QSize(193, 65));
        QCOMPARE(lcd->minimumSizeHint(), QSize(193, 65));
        window.resize(600, 600);
        window.show();
        QTRY_COMPARE(lcd->size(), QSize(193, 65));
        lcd->setIndicatorAngle(450);
        QCOMPARE(lcd->sizeHint(), TQuelvorLiquidIndicator::TurnedSize(193, 65, 450));
        QTRY_COMPARE(lcd->size(), QSize(182, 182));
        lcd->setIndicatorAngle(900);
        lcd->setIndicatorWidth(300);
        QCOMPARE(lcd->sizeHint(), QSize(65, 300));
        QTRY_COMPARE(lcd->size(), QSize(65, 300));
        QCOMPARE(lcd->IndicatorWidth(), 300);
        QCOMPARE(lcd->IndicatorHeight(), 65);
    }

    // A control on a form being edited takes size, angle and scheme writes at once: a form editor loads it as soon
    // as it is made (Qt Designer's plugin does), before any stored property.
    void designing_actsAsLoaded_data()
    {
        QTest::addColumn<bool>("designing");
        QTest::addColumn<uint>("backColor");
        QTest::addColumn<QSize>("size");
        QTest::newRow("run time, not loaded") << false << 0xDDDDDDu << QSize(172, 36);
        QTest::newRow("designing, loaded when made") << true << 0x000000u << QSize(36, 172);
    }

    void designing_actsAsLoaded()
    {
        QFETCH(bool, designing);
        QFETCH(uint, backColor);
        QFETCH(QSize, size);
        QWidget window;
        auto *lcd = new TQuelvorLiquidIndicator(&window);
        if (designing)
            lcd->Loaded();
        lcd->setColorScheme(csBlack);
        lcd->setIndicatorAngle(900);
        QCOMPARE(lcd->BackColor(), backColor);
        QCOMPARE(lcd->size(), size);
        QCOMPARE(internals(*lcd).isLoaded(), designing);
    }

    void turnedSizeAndOutline_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPolygon>("outline");
        QTest::newRow("0") << 0 << QSize(193, 65) << outline({{0, 0}, {193, 0}, {193, 65}, {0, 65}});
        QTest::newRow("900") << 900 << QSize(65, 193) << outline({{0, 192}, {0, -1}, {65, -1}, {65, 192}});
        QTest::newRow("450") << 450 << QSize(182, 182) << outline({{0, 135}, {136, -1}, {182, 44}, {46, 181}});
        QTest::newRow("-450") << -450 << QSize(182, 182) << QPolygon();
    }

    void turnedSizeAndOutline()
    {
        QFETCH(int, angle);
        QFETCH(QSize, size);
        QFETCH(QPolygon, outline);
        Form form;
        form.lcd->setIndicatorAngle(angle);
        flushPostedRefreshes();
        QCOMPARE(form.lcd->size(), size);
        QCOMPARE(form.lcd->pos(), QPoint(8, 8));
        QCOMPARE(form.lcd->IndicatorWidth(), 193);
        QCOMPARE(form.lcd->IndicatorHeight(), 65);
        QVERIFY(internals(*form.lcd).windowOutline().has_value());
        if (!outline.isEmpty())
            QCOMPARE(*internals(*form.lcd).windowOutline(), outline);
        QCOMPARE(form.lcd->mask(), QRegion(*internals(*form.lcd).windowOutline(), Qt::OddEvenFill));
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.size(), size);
    }

    void resizeBranches_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSize>("resizeTo");
        QTest::addColumn<QSize>("finalSize");
        QTest::addColumn<int>("indicatorWidth");
        QTest::addColumn<int>("indicatorHeight");
        QTest::newRow("upright follows") << 0 << QSize(250, 80) << QSize(250, 80) << 250 << 80;
        QTest::newRow("quarter turn swaps") << 900 << QSize(80, 250) << QSize(80, 250) << 250 << 80;
        QTest::newRow("half turn follows") << 1800 << QSize(250, 80) << QSize(250, 80) << 250 << 80;
        QTest::newRow("diagonal refuses") << 450 << QSize(300, 90) << QSize(182, 182) << 193 << 65;
    }

    void resizeBranches()
    {
        QFETCH(int, angle);
        QFETCH(QSize, resizeTo);
        QFETCH(QSize, finalSize);
        QFETCH(int, indicatorWidth);
        QFETCH(int, indicatorHeight);
        Form form;
        form.lcd->setIndicatorAngle(angle);
        flushPostedRefreshes();
        form.lcd->resize(resizeTo);
        flushPostedRefreshes();
        QCOMPARE(form.lcd->size(), finalSize);
        QCOMPARE(form.lcd->IndicatorWidth(), indicatorWidth);
        QCOMPARE(form.lcd->IndicatorHeight(), indicatorHeight);
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.size(), finalSize);
    }

    void mouseEnterAndLeave()
    {
        Form form;
        QSignalSpy entered(form.lcd, &TQuelvorLiquidIndicator::onMouseEnter);
        QSignalSpy left(form.lcd, &TQuelvorLiquidIndicator::onMouseExit);
        const quint64 renders = internals(*form.lcd).renderCount();
        QEnterEvent enter(QPointF(5, 5), QPointF(13, 13), QPointF(13, 13));
        QCoreApplication::sendEvent(form.lcd, &enter);
        QVERIFY(internals(*form.lcd).isMoused());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(form.lcd, &leave);
        QVERIFY(!internals(*form.lcd).isMoused());
        QCOMPARE(entered.count(), 1);
        QCOMPARE(left.count(), 1);
        QCOMPARE(entered.first().first().value<TQuelvorLiquidIndicator *>(), form.lcd);
        // Each post renders once, none merged.
        flushPostedRefreshes();
        QCOMPARE(internals(*form.lcd).renderCount(), renders + 2);
    }

    void mouseButtons_areSignals_data()
    {
        QTest::addColumn<bool>("press");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("shift");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("left down") << true << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(10, 20);
        QTest::newRow("right down with shift")
                << true << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(150, 3);
        QTest::newRow("left up with control")
                << false << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 64);
        QTest::newRow("middle up") << false << Qt::MiddleButton << Qt::KeyboardModifiers() << QPoint(192, 0);
    }

    void mouseButtons_areSignals()
    {
        QFETCH(bool, press);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, shift);
        QFETCH(QPoint, at);
        Form form;
        QSignalSpy down(form.lcd, &TQuelvorLiquidIndicator::OnMouseDown);
        QSignalSpy up(form.lcd, &TQuelvorLiquidIndicator::OnMouseUp);
        QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, at, form.lcd->mapToGlobal(at),
                          button, press ? button : Qt::NoButton, shift);
        QCoreApplication::sendEvent(form.lcd, &event);
        QSignalSpy &fired = press ? down : up;
        QCOMPARE(down.count() + up.count(), 1);
        QCOMPARE(fired.count(), 1);
        const QList<QVariant> args = fired.first();
        QCOMPARE(args.at(0).value<TQuelvorLiquidIndicator *>(), form.lcd);
        QCOMPARE(args.at(1).value<Qt::MouseButton>(), button);
        QCOMPARE(args.at(2).value<Qt::KeyboardModifiers>(), shift);
        QCOMPARE(QPoint(args.at(3).toInt(), args.at(4).toInt()), at);
    }

    // Moves without a held button reach the control only once something listens to them.
    void mouseMove_tracksOnceConnected()
    {
        Form form;
        QVERIFY(!form.lcd->hasMouseTracking());
        QSignalSpy moved(form.lcd, &TQuelvorLiquidIndicator::OnMouseMove);
        QVERIFY(form.lcd->hasMouseTracking());
        QMouseEvent event(QEvent::MouseMove, QPointF(30, 40), form.lcd->mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                          Qt::LeftButton, Qt::AltModifier);
        QCoreApplication::sendEvent(form.lcd, &event);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(1).value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::LeftButton));
        QCOMPARE(moved.first().at(2).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::AltModifier));
        QCOMPARE(QPoint(moved.first().at(3).toInt(), moved.first().at(4).toInt()), QPoint(30, 40));
    }

    // OnResize belongs to the control's own resize handling, which runs before the indicator follows the new size:
    // a handler sees the control's new size and the indicator as it was. A refused size is reported as the size
    // it was, and the turned size the control returns to is reported after it.
    void resize_signalsBeforeFollowing_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSize>("resizeTo");
        QTest::addColumn<QList<QSize>>("sizesSeen");
        QTest::addColumn<QList<QSize>>("indicatorsSeen");
        QTest::newRow("upright follows") << 0 << QSize(250, 80) << QList<QSize>{{250, 80}} << QList<QSize>{{193, 65}};
        QTest::newRow("quarter turn follows")
                << 900 << QSize(80, 250) << QList<QSize>{{80, 250}} << QList<QSize>{{193, 65}};
        QTest::newRow("diagonal refuses")
                << 450 << QSize(300, 90) << QList<QSize>{{300, 90}, {182, 182}} << QList<QSize>{{193, 65}, {193, 65}};
    }

    void resize_signalsBeforeFollowing()
    {
        QFETCH(int, angle);
        QFETCH(QSize, resizeTo);
        QFETCH(QList<QSize>, sizesSeen);
        QFETCH(QList<QSize>, indicatorsSeen);
        Form form;
        form.lcd->setIndicatorAngle(angle);
        flushPostedRefreshes();
        QList<QSize> sizes;
        QList<QSize> indicators;
        connect(form.lcd, &TQuelvorLiquidIndicator::OnResize, form.lcd, [&](TQuelvorLiquidIndicator *sender) {
            sizes.append(sender->size());
            indicators.append(QSize(sender->IndicatorWidth(), sender->IndicatorHeight()));
        });
        form.lcd->resize(resizeTo);
        QCOMPARE(sizes, sizesSeen);
        QCOMPARE(indicators, indicatorsSeen);
    }

    void transparentMode_switchesOpaquePainting()
    {
        Form form;
        form.lcd->setTransparentMode(tmAll);
        QVERIFY(!form.lcd->testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(internals(*form.lcd).frame().ClipRGN.has_value());
        form.lcd->setTransparentMode(tmNone);
        QVERIFY(form.lcd->testAttribute(Qt::WA_OpaquePaintEvent));
        QCOMPARE(internals(*form.lcd).frame().ClipRGN, std::nullopt);
    }

    // A loaded control ignores a size or angle whose turned box would pass 32767 pixels a side or 2^26 pixels in
    // all, as it ignores a size that is not positive; a larger control still gets no frame bitmap.
    void oversizedFrame_isRefused()
    {
        Form form;
        form.lcd->setIndicatorAngle(450);
        form.lcd->setIndicatorWidth(100000);
        QCOMPARE(form.lcd->IndicatorWidth(), 193);
        QCOMPARE(form.lcd->size(), QSize(182, 182));
        form.lcd->setIndicatorHeight(12000); // 8622 × 8622 turned: more than 2^26 pixels
        QCOMPARE(form.lcd->IndicatorHeight(), 65);
        form.lcd->setIndicatorAngle(0);
        form.lcd->setIndicatorWidth(32767);
        QCOMPARE(form.lcd->size(), QSize(32767, 65));
        form.lcd->setIndicatorAngle(900); // 65 × 32767 still fits
        QCOMPARE(form.lcd->size(), QSize(65, 32767));

        Frame frame;
        RenderFrame(IndicatorState{}, false, QSize(32767, 4000), {}, QPalette(), frame);
        QVERIFY(frame.CanvasBitmap.isNull());
    }

    // A control too large for a frame bitmap has nothing to copy: it shows its back colour in the opaque mode, and
    // what lies behind it in the transparent ones, rather than whatever was on the screen before.
    void controlWithoutFrame_showsNoStalePixels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("showsBackColour");
        QTest::newRow("opaque") << int(tmNone) << true;
        QTest::newRow("back only") << int(tmBackOnly) << false;
        QTest::newRow("all") << int(tmAll) << false;
    }

    void controlWithoutFrame_showsNoStalePixels()
    {
        QFETCH(int, mode);
        QFETCH(bool, showsBackColour);
        const QRgb parentColour = qRgb(255, 0, 255);
        const QRgb stale = qRgb(1, 2, 3);
        Form form;
        form.fillWindow(parentColour);
        form.lcd->setBackColor(0x00FFFF); // yellow
        form.lcd->setTransparentMode(TQvTransparentMode(mode));
        form.lcd->resize(9000, 9000);
        flushPostedRefreshes();
        QVERIFY(internals(*form.lcd).frame().CanvasBitmap.isNull());

        // What painting the window puts where the control's corner is, over pixels that held something else.
        const QRect corner(form.lcd->pos(), QSize(48, 48));
        QImage shown(corner.size(), QImage::Format_RGB32);
        shown.fill(stale);
        form.window.render(&shown, QPoint(), QRegion(corner));
        const QRgb expected = showsBackColour ? qRgb(255, 255, 0) : parentColour;
        const QString wrong = firstWrongPixel(shown, [&](int, int) { return expected; });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Painting in a transparent mode blends the premasked frame: exactly the clip region's pixels, opaque.
    void premaskedFrame_holdsExactlyTheClipRegion()
    {
        Form form;
        form.lcd->setIndicatorstring(QStringLiteral("8.8:8"));
        form.lcd->setTransparentMode(tmAll);
        const Frame &frame = internals(*form.lcd).frame();
        QVERIFY(frame.ClipRGN && !frame.ClipRGN->isEmpty());
        QCOMPARE(frame.Premasked.size(), frame.CanvasBitmap.size());
        for (int y = 0; y < frame.Premasked.height(); ++y)
            for (int x = 0; x < frame.Premasked.width(); ++x) {
                const QRgb pixel = frame.Premasked.pixel(x, y);
                if (frame.ClipRGN->contains(QPoint(x, y)))
                    QCOMPARE(pixel, frame.CanvasBitmap.pixel(x, y));
                else
                    QCOMPARE(qAlpha(pixel), 0);
            }
        form.lcd->setTransparentMode(tmNone);
        QVERIFY(internals(*form.lcd).frame().Premasked.isNull());
    }

    // What the widget puts on screen, through its own paint handler: the frame wherever the window outline and
    // the clip region let it through, the parent's background everywhere else.
    void paintEvent_showsTheFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("angle");
        QTest::newRow("opaque") << int(tmNone) << 0;
        QTest::newRow("back only, premasked") << int(tmBackOnly) << 0;
        QTest::newRow("all, premasked") << int(tmAll) << 0;
        QTest::newRow("opaque, turned 45 degrees") << int(tmNone) << 450;
        QTest::newRow("all, turned 45 degrees") << int(tmAll) << 450;
    }

    void paintEvent_showsTheFrame()
    {
        QFETCH(int, mode);
        QFETCH(int, angle);
        const QRgb parentColour = qRgb(255, 0, 255);
        Form form;
        form.fillWindow(parentColour);
        form.lcd->setIndicatorstring(QStringLiteral("8.8:8"));
        form.lcd->setBackColor(0x00FFFF);
        form.lcd->setIndicatorAngle(angle);
        form.lcd->setTransparentMode(TQvTransparentMode(mode));
        flushPostedRefreshes();

        const Frame &frame = internals(*form.lcd).frame();
        QRegion visible(form.lcd->rect());
        if (internals(*form.lcd).windowOutline())
            visible &= QRegion(*internals(*form.lcd).windowOutline(), Qt::OddEvenFill);
        if (frame.ClipRGN)
            visible &= *frame.ClipRGN;
        QVERIFY(visible != QRegion(form.lcd->rect()) || mode == tmNone);
        const QImage shown = form.window.grab(form.lcd->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), frame.CanvasBitmap.size());
        const QString wrong = firstWrongPixel(shown, [&](int x, int y) {
            return visible.contains(QPoint(x, y)) ? frame.CanvasBitmap.pixel(x, y) : parentColour;
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The same state renders the same frame, whether a setter, the posted refresh or Loaded did it.
    void renderPaths_giveTheSameFrame()
    {
        Form viaSetter;
        viaSetter.lcd->setIndicatorstring(QStringLiteral("12:34"));
        const QImage expected = internals(*viaSetter.lcd).frame().CanvasBitmap.copy();

        Form viaLoaded(false);
        viaLoaded.lcd->setIndicatorstring(QStringLiteral("12:34"));
        viaLoaded.lcd->Loaded();
        QCOMPARE(internals(*viaLoaded.lcd).frame().CanvasBitmap, expected);

        Form viaRefresh;
        viaRefresh.lcd->setIndicatorstring(QStringLiteral("12:34"));
        viaRefresh.lcd->setColorScheme(csSilver); // posts a refresh
        viaRefresh.lcd->setBackColor(0xDDDDDD);
        flushPostedRefreshes();
        QCOMPARE(internals(*viaRefresh.lcd).frame().CanvasBitmap, expected);
    }

    void backMaterial_alwaysPrepares()
    {
        Form form;
        QImage material(8, 8, QImage::Format_RGB32);
        material.fill(qRgb(100, 100, 100));
        form.lcd->setBackMaterial(material);
        QCOMPARE(internals(*form.lcd).materials().backDark.pixel(0, 0), qRgb(36, 36, 36));
        const quint64 renders = internals(*form.lcd).renderCount();
        form.lcd->setBackMaterial(material);
        QCOMPARE(internals(*form.lcd).renderCount(), renders + 1);
        form.lcd->setMaterialShadowMode(msmLight);
        QCOMPARE(internals(*form.lcd).materials().backShadow.pixel(0, 0), qRgb(132, 132, 132));
    }

    // A program that derives from the display and overrides a write method or Loaded is reached wherever the
    // display's properties are written by name (setProperty, a form built by uic or QUiLoader, Qt Designer), by the
    // picture form of a material, and when a form's mark loads the display.
    void derivedDisplay_overridesAreReached()
    {
        QWidget window;
        auto *lcd = new ExtendedIndicator(&window);
        QVERIFY(lcd->setProperty("SignNumber", 5));
        QCOMPARE(lcd->signNumbers, QList<int>{5});
        QCOMPARE(lcd->SignNumber(), 5);
        const int index = lcd->metaObject()->indexOfProperty("SignNumber");
        QVERIFY(lcd->metaObject()->property(index).write(lcd, 6));
        QCOMPARE(lcd->signNumbers, (QList<int>{5, 6}));
        QVERIFY(lcd->setProperty("BackMaterial", QPixmap(4, 3)));
        QCOMPARE(lcd->backMaterials, QList<QSize>{QSize(4, 3)});
        lcd->setBackMaterial(QPixmap(2, 2));
        QCOMPARE(lcd->backMaterials, (QList<QSize>{QSize(4, 3), QSize(2, 2)}));
        lcd->setProperty(TQuelvorLiquidIndicator::ReadFromForm, true);
        QCOMPARE(lcd->loads, 1);
        QVERIFY(internals(*lcd).isLoaded());
    }

    void accessibleText_followsTheString()
    {
        Form form;
        form.lcd->setIndicatorstring(QStringLiteral("02:59"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form.lcd);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("02:59"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("02:59"));
        form.lcd->setIndicatorstring(QStringLiteral("00:00"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("00:00"));
        form.lcd->setAccessibleName(QStringLiteral("Remaining time"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Remaining time"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("00:00"));
        // Its text, as a screen reader reads it character by character.
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 5);
        QCOMPARE(text->text(0, 5), QStringLiteral("00:00"));
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QStringLiteral(":"));
        QCOMPARE(std::pair(start, end), std::pair(2, 3));
    }

    // A new text is announced as a new name (unless the program named the display) and as the text's change,
    // the old text removed and the new one inserted, through the event class Qt has for it.
    void textChange_notifiesAssistiveTechnology()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("the offscreen platform has no accessibility bridge: the xcb run of this test checks it");
        // The bridge turns active once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        Form form;
        form.lcd->setIndicatorstring(QStringLiteral("03:00"));
        accessibleNotices().clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAccessibleNotice);
        form.lcd->setIndicatorstring(QStringLiteral("02:59"));
        form.lcd->setAccessibleName(QStringLiteral("Remaining time"));
        form.lcd->setIndicatorstring(QStringLiteral("02:58"));
        QAccessible::installUpdateHandler(previous);

        QList<AccessibleNotice> notices;
        for (const AccessibleNotice &notice : accessibleNotices())
            if (notice.object == form.lcd)
                notices.append(notice);
        QCOMPARE(notices.size(), 4);
        QCOMPARE(notices.at(0).type, QAccessible::NameChanged);
        QVERIFY(!notices.at(0).textChange);
        QCOMPARE(notices.at(1).type, QAccessible::TextUpdated);
        QVERIFY2(notices.at(1).textChange, "a plain event of type TextUpdated");
        QCOMPARE(*notices.at(1).textChange, std::pair(QStringLiteral("03:00"), QStringLiteral("02:59")));
        // Named by the program (the name's own change is Qt's to announce), the display's name stays.
        QCOMPARE(notices.at(2).type, QAccessible::NameChanged);
        QCOMPARE(notices.at(3).type, QAccessible::TextUpdated);
        QCOMPARE(*notices.at(3).textChange, std::pair(QStringLiteral("02:59"), QStringLiteral("02:58")));
    }

    // Through Qt's real AT-SPI bridge, with a screen reader listening: a new text goes out as a changed name and
    // a changed text, which the screen reader reads back through the text interface, and the bridge logs nothing
    // it could not send.
    void textChange_reachesScreenReaders()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("the offscreen platform has no accessibility bridge: the xcb run of this test checks it");
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("event and no ValueInterface|from invalid accessible")));
        ScreenReader reader;
        QVERIFY2(reader.listen(), "no accessibility bus or registry");
        Form form;
        // The bridge hears of the listener through the registry's signal and sends nothing before that.
        int tick = 0;
        QVERIFY(QTest::qWaitFor(
                [&] {
                    form.lcd->setIndicatorstring(QString::number(++tick));
                    return !reader.events(QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"))
                                    .isEmpty();
                },
                10000));
        form.lcd->setIndicatorstring(QStringLiteral("02:59"));
        // The events of the earlier texts may still be arriving; the last text's come last.
        const auto lastText = [&](const QString &detail) {
            const QList<QDBusMessage> found = reader.events(QStringLiteral("TextChanged"), detail);
            return found.isEmpty() ? QString() : ScreenReader::eventText(found.last());
        };
        QTRY_COMPARE(lastText(QStringLiteral("insert")), QStringLiteral("02:59"));
        QCOMPARE(lastText(QStringLiteral("delete")), QString::number(tick));
        const QDBusMessage inserted = reader.events(QStringLiteral("TextChanged"), QStringLiteral("insert")).last();

        QDBusPendingCall reading = reader.readText(inserted);
        QTRY_VERIFY(reading.isFinished());
        const QDBusPendingReply<QString> text = reading;
        QVERIFY2(text.isValid(), qPrintable(text.error().message()));
        QCOMPARE(text.value(), QStringLiteral("02:59"));
    }

    // A material is its pixels: a picture that carries a device pixel ratio (a resource named @2x, a grab, an
    // icon's pixmap) textures the frame exactly as the same pixels at ratio 1 do, and gives the same shaded copies
    // for the bevels and the unlit segments.
    void material_isItsPixels_data()
    {
        QTest::addColumn<bool>("fore");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<bool>("asPixmap");
        QTest::newRow("back tiled, translucent") << false << int(mmTile) << true << false;
        QTest::newRow("back tiled, opaque") << false << int(mmTile) << false << false;
        QTest::newRow("back stretched, translucent") << false << int(mmStretch) << true << false;
        QTest::newRow("fore tiled") << true << int(mmTile) << false << false;
        QTest::newRow("back from a form's pixmap") << false << int(mmTile) << true << true;
    }

    void material_isItsPixels()
    {
        QFETCH(bool, fore);
        QFETCH(int, mode);
        QFETCH(bool, translucent);
        QFETCH(bool, asPixmap);
        QImage picture(8, 8, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 30, y * 30, 255 - x * 20, translucent ? 64 + (x + y) * 8 : 255));
        const auto textured = [&](qreal ratio) {
            auto form = std::make_unique<Form>();
            form->lcd->setIndicatorstring(QStringLiteral("12:34"));
            QImage material = picture;
            material.setDevicePixelRatio(ratio);
            if (fore) {
                form->lcd->setForeMaterialMode(TQvMaterialMode(mode));
                form->lcd->setForeMaterial(material);
            } else {
                form->lcd->setMaterialMode(TQvMaterialMode(mode));
                if (asPixmap)
                    form->lcd->setBackMaterial(QPixmap::fromImage(material));
                else
                    form->lcd->setBackMaterial(material);
            }
            return form;
        };
        const std::unique_ptr<Form> plain = textured(1);
        const std::unique_ptr<Form> scaled = textured(2);
        const auto pixels = [](QImage image) {
            image.setDevicePixelRatio(1);
            return image;
        };
        const auto &expected = internals(*plain->lcd);
        const auto &actual = internals(*scaled->lcd);
        QCOMPARE(pixels(actual.frame().CanvasBitmap), pixels(expected.frame().CanvasBitmap));
        QCOMPARE(pixels(actual.materials().backDark), pixels(expected.materials().backDark));
        QCOMPARE(pixels(actual.materials().backLight), pixels(expected.materials().backLight));
        QCOMPARE(pixels(actual.materials().backShadow), pixels(expected.materials().backShadow));
    }

    // Hostile values must neither crash nor hang nor leave the frame inconsistent.
    void hostileValues_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("storedBeforeLoading");
        QTest::newRow("one sign") << QByteArray("SignNumber") << QVariant(1) << false;
        QTest::newRow("100000 signs") << QByteArray("SignNumber") << QVariant(100000) << false;
        QTest::newRow("1 pixel wide") << QByteArray("IndicatorWidth") << QVariant(1) << false;
        QTest::newRow("100000 pixels wide") << QByteArray("IndicatorWidth") << QVariant(100000) << false;
        QTest::newRow("100000 pixels high") << QByteArray("IndicatorHeight") << QVariant(100000) << false;
        QTest::newRow("largest width") << QByteArray("IndicatorWidth") << QVariant(std::numeric_limits<int>::max())
                                       << false;
        QTest::newRow("largest height") << QByteArray("IndicatorHeight") << QVariant(std::numeric_limits<int>::max())
                                        << false;
        QTest::newRow("gap -100000") << QByteArray("IndicatorGap") << QVariant(-100000) << false;
        QTest::newRow("gap 100000") << QByteArray("IndicatorGap") << QVariant(100000) << false;
        QTest::newRow("largest angle") << QByteArray("IndicatorAngle") << QVariant(std::numeric_limits<int>::max())
                                       << false;
        QTest::newRow("smallest angle") << QByteArray("IndicatorAngle") << QVariant(std::numeric_limits<int>::min() + 1)
                                        << false;
        QTest::newRow("largest bevel") << QByteArray("OuterBevelWidth") << QVariant(std::numeric_limits<int>::max())
                                       << false;
        QTest::newRow("bevel of 16000") << QByteArray("InnerBevelWidth") << QVariant(16000) << false;
        QTest::newRow("largest sign count")
                << QByteArray("SignNumber") << QVariant(std::numeric_limits<int>::max()) << false;
        QTest::newRow("million characters")
                << QByteArray("Indicatorstring") << QVariant(QString(1'000'000, u'8')) << false;
        QTest::newRow("unpaired surrogates") << QByteArray("Indicatorstring")
                                             << QVariant(QString(QChar(0xDC00)) + QChar(0xD800) + QChar(u'.')) << false;
        QTest::newRow("1x1 material") << QByteArray("BackMaterial") << QVariant(QImage(1, 1, QImage::Format_Mono))
                                      << false;
        QTest::newRow("indexed material")
                << QByteArray("ForeMaterial") << QVariant(QImage(7, 3, QImage::Format_Indexed8)) << false;
        QTest::newRow("huge material") << QByteArray("BackMaterial")
                                       << QVariant(QImage(4000, 3000, QImage::Format_ARGB32)) << false;
        // Stored before loading on a display turned by 45 degrees, as a form stores a value; then Loaded.
        QTest::newRow("largest height at 45 degrees, then Loaded")
                << QByteArray("IndicatorHeight") << QVariant(std::numeric_limits<int>::max()) << true;
        QTest::newRow("largest width at 45 degrees, then Loaded")
                << QByteArray("IndicatorWidth") << QVariant(std::numeric_limits<int>::max()) << true;
    }

    void hostileValues()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(bool, storedBeforeLoading);
        Form form(!storedBeforeLoading);
        form.lcd->setIndicatorstring(QStringLiteral("8.8:8"));
        form.lcd->setMaterialMode(mmTile);
        form.lcd->setForeMaterialMode(mmTile);
        if (storedBeforeLoading) {
            // A form's display turned by 45 degrees: the angle among its stored values, the turned box its size.
            form.lcd->setIndicatorAngle(450);
            form.lcd->resize(182, 182);
        }
        QVERIFY(form.lcd->setProperty(name.constData(), value));
        if (storedBeforeLoading)
            form.lcd->Loaded();
        flushPostedRefreshes();
        QVERIFY(form.lcd->width() <= 32767 && form.lcd->height() <= 32767);
        const PolygonLists &polygons = internals(*form.lcd).frame().polygons;
        QCOMPARE(qsizetype(polygons.BlackN), qsizetype(polygons.blackVertex.size()));
        QCOMPARE(qsizetype(polygons.GrayN), qsizetype(polygons.grayVertex.size()));
        QCOMPARE(internals(*form.lcd).frame().CanvasBitmap.size(), form.lcd->size());
        // The window's outline is the turned indicator in the control, up to the pixel its rounded corners may
        // reach past the edge.
        QVERIFY(internals(*form.lcd).windowOutline().has_value());
        const QRect outline = internals(*form.lcd).windowOutline()->boundingRect();
        QVERIFY2(form.lcd->rect().adjusted(-1, -1, 1, 1).contains(outline),
                 qPrintable(QStringLiteral("outline %1, %2 to %3, %4 in a control of %5 x %6")
                                    .arg(outline.left())
                                    .arg(outline.top())
                                    .arg(outline.right())
                                    .arg(outline.bottom())
                                    .arg(form.lcd->width())
                                    .arg(form.lcd->height())));
        form.lcd->grab();
    }
};

QTEST_MAIN(TestIndicatorWidget)
#include "tst_indicator_widget.moc"
