#include "common/AboutBox.h"

#include "common/ApplicationTitle.h"
#include "common/LinkLabel.h"
#include "common/PxDialogs.h"
#include "common/PxUtils.h"
#include "platform/ProgramArguments.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace PxDialogs {

namespace {

QString dialogString(int entry)
{
    return QString::fromUtf16(DialogStrings[LangIndex][entry]);
}

template <typename Label = QLabel>
Label* addLabel(QDialog* box, const QString& text, QPoint position)
{
    auto* label = new Label(text, box);
    label->move(position);
    label->adjustSize();
    return label;
}

// The box's links are underlined besides.
LinkLabel* addLink(QDialog* box, const QString& text, QPoint position)
{
    auto* link = addLabel<LinkLabel>(box, text, position);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->adjustSize();
    return link;
}

void setLabelFont(QLabel* label, int points, bool bold)
{
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize();
}

} // namespace

TFAbout::TFAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setWindowTitle(dialogString(0) + QStringLiteral("..."));
    setFixedSize(264, 208);

    setLabelFont(addLabel(this, PxUtils::ApplicationTitle(), {64, 16}), 14, true);
    const QString programPath = platform::ProgramFilePath();
    const QString version = PxUtils::FileVersionString(programPath);
    setLabelFont(addLabel(this, version.isEmpty() ? QString() : dialogString(1) + u' ' + version, {64, 45}), 10, true);
    addLabel(this, dialogString(2), {64, 72});
    addLabel(this, dialogString(3) + u' ' + QString::number(CopyrightYear(programPath)), {64, 96});
    addLabel(this, dialogString(4) + u':', {64, 116});
    LinkLabel* web = addLink(this, QString::fromUtf16(MakerSite) + u'/' + PageName, {104, 116});
    connect(web, &LinkLabel::clicked, this, [this, web] { WebClick(web); });
    addLabel(this, dialogString(5) + u':', {64, 136});
    LinkLabel* email = addLink(this, QString::fromUtf16(MakerEmail), {104, 136});
    connect(email, &LinkLabel::clicked, this, [this, email] { EmailClick(email); });

    // Enter and Escape both close the box: the button is the default one, and Escape rejects the dialog.
    auto* ok = new QPushButton(dialogString(6), this);
    ok->setGeometry(96, 168, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* image = new QLabel(this);
    image->setGeometry(16, 16, 32, 32);
    image->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    // Centred over the owner, never above or left of the desktop's top-left corner.
    if (owner) {
        const QRect frame = owner->geometry();
        move(std::max(0, frame.left() + (frame.width() - width()) / 2),
             std::max(0, frame.top() + (frame.height() - height()) / 2));
    }
}

void TFAbout::WebClick(QLabel* sender)
{
    PxUtils::ShellOpen(sender->text());
}

void TFAbout::EmailClick(QLabel* sender)
{
    PxUtils::ShellOpen(QStringLiteral("mailto:") + sender->text());
}

int CopyrightYear(const QString& programPath, QDate today)
{
    const QDateTime modified = QFileInfo(programPath).lastModified();
    return modified.isValid() ? modified.toLocalTime().date().year() : today.year();
}

void ShowAbout()
{
    QWidget* owner = QApplication::activeWindow();
    TFAbout box(owner);
    box.exec();
}

} // namespace PxDialogs
