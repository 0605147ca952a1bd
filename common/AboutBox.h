#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;

// The About box of PxDialogs: built in code each time it is shown, in the chosen language.
namespace PxDialogs {

class TFAbout : public QDialog
{
    Q_OBJECT

public:
    // Builds the box and its ten controls; `owner` is the window it is centred over (none: the screen).
    explicit TFAbout(QWidget *owner = nullptr);

public slots:
    void WebClick(QLabel *sender);
    void EmailClick(QLabel *sender);
};

// The year of the copyright line: the local-time year of the file's last modification (a symbolic link followed
// to its target), or today's year when the time cannot be read.
int CopyrightYear(const QString &programPath, QDate today = QDate::currentDate());

// Shows the About box modally over the main window and frees it when it is closed.
void ShowAbout();

} // namespace PxDialogs
