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
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace PxDialogs {

namespace {

QString dialogString(int entry)
{
    return QString::fromUtf16(DialogStrings[LangIndex][entry]);
}

template<typename Label = QLabel>
Label *addLabel(QDialog *box, const QString &text, QPoint position)
{
    auto *label = new Label(text, box);
    label->move(position);
    label->adjustSize();
    return label;
}

// The box's links are underlined besides.
LinkLabel *addLink(QDialog *box, const QString &text, QPoint position)
{
    auto *link = addLabel<LinkLabel>(box, text, position);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->adjustSize();
    return link;
}

void setLabelFont(QLabel *label, int points, bool bold)
{
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    label->adjustSize();
}

// The box at its design size; it grows where its texts need more room in the language and font it shows.
constexpr QSize DesignSize(264, 208);
// The OK button as designed, the least it takes: where its text needs more, it grows around its designed middle
// and downwards.
constexpr QRect DesignedButton(96, 168, 75, 25);

// The size a push button needs for its text in its font and style, and never less than `designed`. Not the size
// hint: Fusion hints no text button narrower than 80 pixels, which would widen the designed 75 at every font. The
// style's margins are what its contents rectangle leaves of the designed size.
QSize ButtonSizeForText(const QPushButton &button, QSize designed)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(QPoint(0, 0), designed);
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QSize margins = designed - contents.size();
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    return (text + margins).expandedTo(designed);
}
// Pixels kept between a caption ("Web:") and its link, and right of the widest row (as left of the icon).
constexpr int CaptionGap = 6;
constexpr int RightMargin = 16;
// Pixels kept at least between the last row and the button, and below the button as designed.
constexpr int ButtonTopGap = 8;
constexpr int ButtonBottomGap = 15;

// Places the rows from the top: each at its designed height unless the row above reaches lower, so that a large
// font pushes the rows down instead of piling them up. A row is the list of controls at one height.
int placeRows(const QList<QList<QWidget *>> &rows)
{
    int below = 0;
    for (const QList<QWidget *> &row : rows) {
        const int top = std::max(row.first()->y(), below);
        for (QWidget *control : row) {
            control->move(control->x(), top);
            below = std::max(below, top + control->height());
        }
    }
    return below;
}

} // namespace

TFAbout::TFAbout(QWidget *owner)
    // Only the hints given here: a title with the system menu and the close button, no minimising or maximising.
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(dialogString(0) + QStringLiteral("..."));

    QLabel *heading = addLabel(this, PxUtils::ApplicationTitle(), {64, 16});
    setLabelFont(heading, 14, true);
    const QString programPath = platform::ProgramFilePath();
    const QString version = PxUtils::FileVersionString(programPath);
    QLabel *versionRow = addLabel(this, version.isEmpty() ? QString() : dialogString(1) + u' ' + version, {64, 45});
    setLabelFont(versionRow, 10, true);
    QLabel *freeware = addLabel(this, dialogString(2), {64, 72});
    QLabel *copyright = addLabel(this, dialogString(3) + u' ' + QString::number(CopyrightYear(programPath)), {64, 96});
    QLabel *webCaption = addLabel(this, dialogString(4) + u':', {64, 116});
    LinkLabel *web = addLink(this, QString::fromUtf16(MakerSite) + u'/' + PageName, {104, 116});
    connect(web, &LinkLabel::clicked, this, [this, web] { WebClick(web); });
    QLabel *emailCaption = addLabel(this, dialogString(5) + u':', {64, 136});
    LinkLabel *email = addLink(this, QString::fromUtf16(MakerEmail), {104, 136});
    connect(email, &LinkLabel::clicked, this, [this, email] { EmailClick(email); });

    // Enter and Escape both close the box: the button is the default one, and Escape rejects the dialog.
    auto *ok = new QPushButton(dialogString(6), this);
    ok->setDefault(true);
    const QSize okSize = ButtonSizeForText(*ok, DesignedButton.size());
    ok->setGeometry(DesignedButton.x() - (okSize.width() - DesignedButton.width()) / 2, DesignedButton.y(),
                    okSize.width(), okSize.height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *image = new QLabel(this);
    image->setGeometry(16, 16, 32, 32);
    image->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    // The links start together, right of the wider caption with a gap, and never left of their designed place.
    const int linksLeft = std::max({web->x(), webCaption->geometry().right() + 1 + CaptionGap,
                                    emailCaption->geometry().right() + 1 + CaptionGap});
    web->move(linksLeft, web->y());
    email->move(linksLeft, email->y());
    const int rowsBottom =
            placeRows({{heading}, {versionRow}, {freeware}, {copyright}, {webCaption, web}, {emailCaption, email}});
    int textRight = 0;
    const std::initializer_list<const QLabel *> rowsEnds{heading, versionRow, freeware, copyright, web, email};
    for (const QLabel *row : rowsEnds)
        textRight = std::max(textRight, row->geometry().right() + 1);
    const int clientWidth = std::max(DesignSize.width(), textRight + RightMargin);
    // OK keeps its designed place in the middle of the box, and its gap below the rows.
    ok->move(ok->x() + (clientWidth - DesignSize.width()) / 2, std::max(ok->y(), rowsBottom + ButtonTopGap));
    setFixedSize(clientWidth, std::max(DesignSize.height(), ok->geometry().bottom() + 1 + ButtonBottomGap));

    // Centred over the owner frame over frame, never above or left of the desktop's top-left corner: move() places
    // the box's frame. Not framed yet, the box is taken to get the owner's frame margins from the same window
    // manager (with none, as on the offscreen platform, the frames are the windows themselves).
    if (owner) {
        const QRect ownerFrame = owner->frameGeometry();
        const QRect ownerInside = owner->geometry();
        const QMargins margins(ownerInside.left() - ownerFrame.left(), ownerInside.top() - ownerFrame.top(),
                               ownerFrame.right() - ownerInside.right(), ownerFrame.bottom() - ownerInside.bottom());
        const QSize frame = size().grownBy(margins);
        move(std::max(0, ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2),
             std::max(0, ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2));
    }
}

void TFAbout::WebClick(QLabel *sender)
{
    PxUtils::ShellOpen(sender->text());
}

void TFAbout::EmailClick(QLabel *sender)
{
    PxUtils::ShellOpen(QStringLiteral("mailto:") + sender->text());
}

int CopyrightYear(const QString &programPath, QDate today)
{
    const QDateTime modified = QFileInfo(programPath).lastModified();
    return modified.isValid() ? modified.toLocalTime().date().year() : today.year();
}

void ShowAbout()
{
    QWidget *owner = QApplication::activeWindow();
    TFAbout box(owner);
    box.exec();
}

} // namespace PxDialogs
