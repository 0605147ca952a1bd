/*
 * Turns a TrayMoment into what the tray shows. CountdownTrayTexts builds the texts and
 * CountdownTrayPicture the pie picture. CountdownTrayFeed::Show hands both to the tray only when
 * the moment has changed, and rebuilds the picture only when its pie step's name changes. Hide
 * forgets the last moment, so the next Show always reaches the tray.
 */
#include "app/CountdownTrayFeed.h"

#include "app/Countdown.h"
#include "app/MainStrings.h"
#include "app/TimeText.h"
#include "common/PxDialogs.h"
#include "resources/CountdownPicture.h"

#include <algorithm>

namespace F_Brev {

namespace {

double passedShare(const TrayMoment &moment)
{
    // With the alert open the pie is full, whatever time remains.
    return moment.alertOpen ? 1.0 : PassedShare(moment.remainingSeconds, moment.presetSeconds);
}

} // namespace

platform::CountdownTrayState CountdownTrayTexts(const TrayMoment &moment, QChar timeSeparator, std::uint8_t language)
{
    // Clamped to the last row, so a larger index never reads past the string tables.
    language = std::min<std::uint8_t>(language, PxDialogs::LanguageCount - 1);
    platform::CountdownTrayState state;
    state.label = TimeText(moment.remainingSeconds, timeSeparator);
    // The longest time of the run with every digit a 0: no label of the run is wider.
    state.labelGuide = TimeText(std::max(moment.presetSeconds, moment.remainingSeconds), timeSeparator);
    for (QChar &c : state.labelGuide)
        if (c.isDigit())
            c = u'0';
    // The alert's message while it is open; otherwise the tray's text with the label put in by
    // arg().
    state.toolTip = moment.alertOpen ? QString::fromUtf16(MainStrings[language][2])
                                     : QString::fromUtf16(TrayStrings[language][0]).arg(state.label);
    state.needsAttention = moment.alertOpen;
    state.showWindowText = QString::fromUtf16(TrayStrings[language][1]);
    state.stopText = QString::fromUtf16(MainStrings[language][1]);
    // Once the time is up there is nothing left to stop: the alert ends the program.
    state.stopEnabled = !moment.alertOpen;
    return state;
}

platform::TrayPicture CountdownTrayPicture(double passedShare)
{
    const int step = CountdownPicture::PieStep(passedShare);
    return {CountdownPicture::Name(step), CountdownPicture::ColourSvg(step), CountdownPicture::SymbolicSvg(step)};
}

CountdownTrayFeed::CountdownTrayFeed(std::shared_ptr<platform::CountdownTray> tray, QChar timeSeparator)
    : m_tray(std::move(tray)), m_timeSeparator(timeSeparator)
{
}

void CountdownTrayFeed::Show(const TrayMoment &moment)
{
    // With no tray nothing is done, and a moment equal to the last one shown is dropped, which
    // filters the five ticks per second.
    if (!m_tray || m_shown == moment)
        return;
    m_shown = moment;
    platform::CountdownTrayState state = CountdownTrayTexts(moment, m_timeSeparator, PxDialogs::LangIndex);
    const double share = passedShare(moment);
    // The SVGs are rebuilt only when the step's name differs from the picture last drawn.
    if (m_picture.name != CountdownPicture::Name(CountdownPicture::PieStep(share)))
        m_picture = CountdownTrayPicture(share);
    state.picture = m_picture;
    m_tray->Show(state);
}

void CountdownTrayFeed::Hide()
{
    // Forgotten, so that showing the same moment after Hide reaches the tray again.
    m_shown.reset();
    if (m_tray)
        m_tray->Hide();
}

} // namespace F_Brev
