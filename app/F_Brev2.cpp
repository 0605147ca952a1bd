#include "app/F_Brev2.h"

#include "app/MainStrings.h"
#include "app/WindowAccessibility.h"
#include "app/WindowFonts.h"
#include "common/PxDialogs.h"
#include "common/PxUtils.h"
#include "platform/ResourceSound.h"
#include "resources/GlyphImages.h"
#include "resources/ImageFile.h"
#include "resources/ProgramResources.h"
#include "ui_F_Brev2.h"

#include <QApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <utility>

namespace F_Brev2 {

QPixmap AlertPicture(qreal ratio)
{
    constexpr int logicalPixels = 32;
    const std::pair<int, QString> images[] = {
            {32, ProgramResources::Picture32}, {48, ProgramResources::Picture48}, {64, ProgramResources::Picture64}};
    const auto *chosen = std::find_if(std::begin(images), std::end(images),
                                      [ratio](const auto &image) { return image.first >= logicalPixels * ratio; });
    // Beyond ratio 2 no image is large enough: the largest.
    if (chosen == std::end(images))
        chosen = std::prev(std::end(images));
    QImage picture = ReadImageFile(chosen->second);
    picture.setDevicePixelRatio(qreal(chosen->first) / logicalPixels);
    return QPixmap::fromImage(picture);
}

TFBrev2::TFBrev2(QWidget *mainWindow, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                      | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TFBrev2>())
{
    ProgramResources::Initialize();
    F_Brev::InstallWindowAccessibility();
    // Before the form builds the controls, as in the main window.
    setFont(F_Brev::TahomaPixels(11));
    m_ui->setupUi(this);
    showPicture();
    m_ui->LMessage->setFont(F_Brev::TahomaPixels(29));
    m_ui->BBOK->setFont(F_Brev::TahomaPixels(13, true));
    m_ui->BBOK->setIcon(glyphIcon(ProgramResources::GlyphCheck, 2));
    m_ui->BBOK->setIconSize({18, 18});
    m_ui->BBOK->setFocus();
    FormCreate(mainWindow);
}

TFBrev2::~TFBrev2() = default;

QLabel *TFBrev2::Image() const
{
    return m_ui->Image;
}
QLabel *TFBrev2::LMessage() const
{
    return m_ui->LMessage;
}
QPushButton *TFBrev2::BBOK() const
{
    return m_ui->BBOK;
}

void TFBrev2::FormCreate(QWidget *mainWindow)
{
    if (mainWindow)
        setWindowTitle(mainWindow->windowTitle());
    m_ui->LMessage->setText(QString::fromUtf16(F_Brev::MainStrings[PxDialogs::LangIndex][2]));
    m_ui->BBOK->setText(QString::fromUtf16(F_Brev::MainStrings[PxDialogs::LangIndex][3]));
    m_ui->LMessage->adjustSize();

    // 64 pixels left of the message (icon and gap), 32 right of it, and OK centred below.
    const int clientWidth = m_ui->LMessage->x() + m_ui->LMessage->width() + 2 * m_ui->Image->x();
    setFixedSize(clientWidth, 112);
    m_ui->BBOK->move((clientWidth - m_ui->BBOK->width()) / 2, m_ui->BBOK->y());
}

void TFBrev2::showPicture()
{
    m_ui->Image->setPixmap(AlertPicture(devicePixelRatioF()));
}

void TFBrev2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is on its screen now; it may move to one of another pixel ratio while it is open.
    if (QWindow *window = windowHandle(); window && !m_pictureFollowsScreen) {
        connect(window, &QWindow::screenChanged, this, &TFBrev2::showPicture);
        m_pictureFollowsScreen = true;
    }
    showPicture();
    if (!event->spontaneous()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        FormShow();
    }
}

void TFBrev2::FormShow()
{
    m_soundStarted = playSound();
    if (!m_soundStarted)
        QApplication::beep();
    PxUtils::ForceWindowToFront(this);
    // After the window, so that nothing on the bus can hold it up. The notification's action is a second OK button.
    m_notification->Show(m_ui->LMessage->text(), m_ui->BBOK->text(), [this] { m_ui->BBOK->click(); });
}

void TFBrev2::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Closed by OK, by the caption's button or with the program; not minimised by the window manager.
    if (!event->spontaneous())
        m_notification->Withdraw();
}

bool TFBrev2::playSound()
{
    // A sound that turns out to be unplayable only after it was started still gets the beep.
    return platform::PlayResourceSoundAsync(ProgramResources::AlertSound, this, [this] {
        m_soundStarted = false;
        QApplication::beep();
    });
}

void TFBrev2::keyPressEvent(QKeyEvent *event)
{
    // Escape does not dismiss the alert: only OK and the caption's close button do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace F_Brev2
