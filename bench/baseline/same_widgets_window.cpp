// The baseline for the program's start-up time and memory with the same kinds of widgets as its main window, all
// stock Qt: a QLCDNumber showing 03:00 in the display's place, a label with the web address and four push buttons
// with text, so that fonts (fontconfig) and the style's button drawing load as they do in the program. It does
// nothing the program does not do: its texts are the program's or plain ASCII ("+" and "-" where the program's
// step buttons show images), and size, focus and the disabled Stop button are the program's.
// bench/measure_startup.sh runs it beside brevolo and bare_lcd_window.

#include <QApplication>
#include <QLabel>
#include <QLCDNumber>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("same_widgets_window"));
    window.setFixedSize(248, 128);
    // Places and sizes in pixels, as in the program's main window.
    auto *lcd = new QLCDNumber(5, &window);
    lcd->setGeometry(8, 8, 193, 65);
    lcd->display(QStringLiteral("03:00"));

    auto *web = new QLabel(QStringLiteral("https://vantreo.example"), &window);
    web->move(8, 73);
    web->adjustSize();

    const auto button = [&window](const QString &text, QRect geometry) {
        auto *pushButton = new QPushButton(text, &window);
        pushButton->setGeometry(geometry);
        return pushButton;
    };
    button(QStringLiteral("+"), {208, 8, 33, 33});
    button(QStringLiteral("-"), {208, 40, 33, 33});
    button(QStringLiteral("Start"), {8, 88, 113, 33})->setFocus();
    button(QStringLiteral("Stop"), {128, 88, 113, 33})->setEnabled(false);

    window.show();
    return QApplication::exec();
}
