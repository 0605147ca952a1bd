#include "common/AboutBox.h"
#include "common/ApplicationTitle.h"
#include "common/LinkLabel.h"
#include "common/PxDialogs.h"

#include "BuildVersion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace PxDialogs;

// Records the addresses handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestAboutBox : public QObject
{
    Q_OBJECT

    static QStringList labelTexts(const QWidget &box)
    {
        QStringList texts;
        for (const QLabel *label : box.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->pixmap().isNull())
                texts << label->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        PxUtils::SetApplicationTitle(QStringLiteral("Brevolo"));
        PageName = QStringLiteral("brevolo");
        QPixmap icon(32, 32);
        icon.fill(Qt::darkCyan);
        QApplication::setWindowIcon(QIcon(icon));
    }

    void germanTexts()
    {
        LangIndex = German;
        const TFAbout box;
        QCOMPARE(box.windowTitle(), QStringLiteral("Über das Programm..."));
        // Wide enough for the web address in the test's font; the design size is the least.
        QVERIFY(box.width() >= 264);
        QCOMPARE(box.height(), 208);
        const QStringList texts = labelTexts(box);
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts[0], QStringLiteral("Brevolo"));
        // The test program carries the build's file version, like the program file.
        QCOMPARE(texts[1], QStringLiteral("Version ") + QLatin1String(BuildVersion::full));
        QCOMPARE(texts[2], QStringLiteral("Dieses Programm ist Freeware."));
        QVERIFY(texts[3].startsWith(QStringLiteral("Copyright © Vantreo ")));
        QCOMPARE(texts[4], QStringLiteral("Web:"));
        QCOMPARE(texts[5], QStringLiteral("https://vantreo.example/brevolo"));
        QCOMPARE(texts[6], QStringLiteral("E-mail:"));
        QCOMPARE(texts[7], QStringLiteral("brevolo@vantreo.example"));
        const auto *ok = box.findChild<QPushButton *>();
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // As designed at the default font: 75 x 25 at 96 pixels from the left of a box 264 wide (in the middle).
        QCOMPARE(ok->geometry(), QRect(96 + (box.width() - 264) / 2, 168, 75, 25));
        LangIndex = English;
    }

    // Every row shows whole in every language and with a larger font: each label lies inside the box, no two
    // controls overlap, and each caption keeps a gap before its link. The box is never smaller than its design
    // size, keeps a fixed size and offers neither minimising nor maximising.
    void layout_fitsEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("points");
        const char *const names[LanguageCount] = {"English",    "Czech",  "German",  "Spanish",
                                                  "Portuguese", "French", "Italian", "Russian"};
        for (int language = 0; language < LanguageCount; ++language)
            QTest::newRow(names[language]) << language << 0;
        QTest::newRow("French, 12 points") << int(French) << 12;
        QTest::newRow("Russian, 16 points") << int(Russian) << 16;
        QTest::newRow("English, 16 points") << int(English) << 16;
        QTest::newRow("German, 20 points") << int(German) << 20;
    }

    void layout_fitsEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, points);
        // The larger font stays until the checks are done: set back at once, it would reach the box's controls
        // too, and their sizes would be checked against the default font.
        struct RestoredFont
        {
            const QFont font = QApplication::font();
            ~RestoredFont() { QApplication::setFont(font); }
        } applicationFont;
        if (points > 0) {
            QFont larger = applicationFont.font;
            larger.setPointSize(points);
            QApplication::setFont(larger);
        }
        LangIndex = std::uint8_t(language);
        const TFAbout box;
        LangIndex = English;

        QVERIFY(box.width() >= 264);
        QVERIFY(box.height() >= 208);
        QCOMPARE(box.minimumSize(), box.size());
        QCOMPARE(box.maximumSize(), box.size());
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        const QList<QWidget *> controls = box.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 10);
        for (const QWidget *control : controls) {
            const QString name = control->metaObject()->className()
                    + QStringLiteral(" '%1'").arg(qobject_cast<const QLabel *>(control)
                                                          ? static_cast<const QLabel *>(control)->text()
                                                          : QString());
            QVERIFY2(box.rect().contains(control->geometry()),
                     qPrintable(name
                                + QStringLiteral(" at %1,%2 %3x%4 leaves the box of %5x%6")
                                          .arg(control->x())
                                          .arg(control->y())
                                          .arg(control->width())
                                          .arg(control->height())
                                          .arg(box.width())
                                          .arg(box.height())));
            // A label as wide as its text: nothing of it is cut.
            if (const auto *label = qobject_cast<const QLabel *>(control); label && label->pixmap().isNull())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name + QStringLiteral(" is cut")));
            // The button at least as designed (75 x 25), and its text whole inside what the style draws it in.
            if (const auto *button = qobject_cast<const QPushButton *>(control)) {
                QVERIFY(button->width() >= 75 && button->height() >= 25);
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const QSize inside =
                        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
                const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
                QVERIFY2(inside.width() >= text.width() && inside.height() >= text.height(),
                         qPrintable(QStringLiteral("the button shows %1x%2 of a text of %3x%4")
                                            .arg(inside.width())
                                            .arg(inside.height())
                                            .arg(text.width())
                                            .arg(text.height())));
            }
            for (const QWidget *other : controls)
                QVERIFY2(other == control || !control->geometry().intersects(other->geometry()),
                         qPrintable(name + QStringLiteral(" overlaps ") + other->metaObject()->className()));
        }
        // Each caption ("Web:", "E-mail:") and the link after it on its row.
        const QList<LinkLabel *> links = box.findChildren<LinkLabel *>();
        QCOMPARE(links.size(), 2);
        for (const LinkLabel *link : links) {
            for (const QLabel *caption : box.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                if (caption == link || caption->y() != link->y())
                    continue;
                QVERIFY2(link->x() - (caption->x() + caption->width()) >= 6,
                         qPrintable(caption->text() + QStringLiteral(" touches its link")));
            }
        }
    }

    void enterAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void enterAndEscapeClose()
    {
        QFETCH(int, key);
        TFAbout box;
        QTimer::singleShot(0, &box, [&] { QTest::keyClick(box.findChild<QPushButton *>(), Qt::Key(key)); });
        box.exec();
        QVERIFY(!box.isVisible());
    }

    // The links open only on a left click released inside them, as the main window's web address does.
    void links_openOnALeftClickOnly_data()
    {
        QTest::addColumn<int>("link"); // 0 the web page, 1 the mail address
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("opened");
        const QString web = QStringLiteral("https://vantreo.example/brevolo");
        const QString mail = QStringLiteral("mailto:brevolo@vantreo.example");
        QTest::newRow("web, left") << 0 << int(Qt::LeftButton) << web;
        QTest::newRow("web, right") << 0 << int(Qt::RightButton) << "";
        QTest::newRow("web, middle") << 0 << int(Qt::MiddleButton) << "";
        QTest::newRow("mail, left") << 1 << int(Qt::LeftButton) << mail;
        QTest::newRow("mail, right") << 1 << int(Qt::RightButton) << "";
        QTest::newRow("mail, middle") << 1 << int(Qt::MiddleButton) << "";
    }

    void links_openOnALeftClickOnly()
    {
        QFETCH(int, link);
        QFETCH(int, button);
        QFETCH(QString, opened);
        TFAbout box;
        UrlRecorder recorder;
        for (const char *scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
        QLabel *label = box.findChildren<LinkLabel *>().at(link);
        QTest::mouseClick(label, Qt::MouseButton(button), {}, QPoint(3, 3));
        for (const char *scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        QCOMPARE(recorder.urls, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    void copyrightYear_followsTheProgramFile()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("brevolo"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Set once the content is written: closing after a write would stamp the file with the present time.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 7, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        file.close();
        const QDate today(2026, 12, 16);
        QCOMPARE(CopyrightYear(program, today), 2001);
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(program, link));
        QCOMPARE(CopyrightYear(link, today), 2001);
        QCOMPARE(CopyrightYear(dir.filePath(QStringLiteral("missing")), today), 2026);
        QCOMPARE(CopyrightYear(QString(), today), 2026);
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
