#pragma once

// The alert window: always on top, the program's icon, "Your tea is prepared" in the chosen language and OK. It
// plays the alert sound when shown and forces itself to the front; whichever way it is closed, the end of the
// countdown goes on and the program ends.

#include "platform/AlertNotification.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

namespace Ui {
class TFBrev2;
}
class QLabel;
class QPushButton;

namespace F_Brev2 {

// The program's picture beside the message, 32 logical pixels square, for a screen of pixel ratio `ratio`: the
// smallest of its 32, 48 and 64 pixel images that has a pixel for every pixel of the screen it covers (the
// 64-pixel image at ratio 2), so that it is drawn pixel for pixel or scaled down, and up only beyond ratio 2.
QPixmap AlertPicture(qreal ratio);

class TFBrev2 : public QDialog
{
    Q_OBJECT

public:
    // `mainWindow` gives the caption; the window starts hidden.
    explicit TFBrev2(QWidget *mainWindow, QWidget *parent = nullptr);
    ~TFBrev2() override;

    QLabel *Image() const;
    QLabel *LMessage() const;
    QPushButton *BBOK() const;

    // Whether the alert sound could be started the last time the window was shown (false: the beep sounded).
    bool soundStarted() const { return m_soundStarted; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(QWidget *mainWindow);
    void FormShow();
    bool playSound();
    // Gives the picture the resolution of the window's screen.
    void showPicture();

    std::unique_ptr<Ui::TFBrev2> m_ui;
    bool m_soundStarted = false;
    // Whether the picture follows the window to a screen of another pixel ratio already.
    bool m_pictureFollowsScreen = false;
    // The desktop notification that goes out with the window and is taken back when it closes.
    std::unique_ptr<platform::AlertNotification> m_notification = platform::DesktopAlertNotification();
};

// The program's alert window, while it exists.
inline TFBrev2 *FBrev2 = nullptr;

} // namespace F_Brev2
