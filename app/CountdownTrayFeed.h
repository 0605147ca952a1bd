#pragma once

// What the desktop's tray shows of a countdown, from Start to the end of the alert: the cup with the pie of the
// time passed, "Brevolo" and the remaining time as its tooltip, the remaining time as its label, and a menu with
// the main window and Stop; once the time is up, the alert's message, and a request for the user's attention.

#include "platform/CountdownTray.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace F_Brev {

// The moment of a run the tray shows.
struct TrayMoment
{
    std::uint32_t remainingSeconds = 0;
    std::uint32_t presetSeconds = 0;
    // The time is up and the alert is open.
    bool alertOpen = false;
    bool operator==(const TrayMoment &) const = default;
};

// The tray's texts for `moment` in `language` (a row of the string tables), with `timeSeparator` between minutes
// and seconds; the picture is left empty.
platform::CountdownTrayState CountdownTrayTexts(const TrayMoment &moment, QChar timeSeparator, std::uint8_t language);

// The tray's picture for the share of the time passed (0 to 1).
platform::TrayPicture CountdownTrayPicture(double passedShare);

// Hands the tray what it shows, drawing a picture only when the pie moves on.
class CountdownTrayFeed
{
public:
    CountdownTrayFeed(std::shared_ptr<platform::CountdownTray> tray, QChar timeSeparator);

    // Shows `moment` in the program's language.
    void Show(const TrayMoment &moment);
    void Hide();

private:
    std::shared_ptr<platform::CountdownTray> m_tray;
    QChar m_timeSeparator;
    // The last picture drawn, and the moment last shown (the ticks repeat each second five times).
    platform::TrayPicture m_picture;
    std::optional<TrayMoment> m_shown;
};

} // namespace F_Brev
