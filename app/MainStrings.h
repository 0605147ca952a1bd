#pragma once

#include "common/PxDialogs.h"

// Texts of the main window and the alert window, one row per language (PxDialogs::Language).
namespace F_Brev {

// 0 the Start button, 1 the Stop button, 2 the alert message, 3 the alert's OK button.
inline constexpr int MainStringCount = 4;
extern const char16_t *const MainStrings[PxDialogs::LanguageCount][MainStringCount];

// What the step buttons do, for their tooltips and the names a screen reader reads: 0 the step up (BBInc), 1 the
// step down (BBDec).
inline constexpr int StepStringCount = 2;
extern const char16_t *const StepStrings[PxDialogs::LanguageCount][StepStringCount];

// The tray item's texts: 0 the remaining time in its tooltip ("%1" stands for the time, mm:ss), 1 the menu entry
// that shows the main window.
inline constexpr int TrayStringCount = 2;
extern const char16_t *const TrayStrings[PxDialogs::LanguageCount][TrayStringCount];

// The names of the shipped teas, in the order of ShippedTeas (TeaList.h): green, white, oolong, black, rooibos and
// herbal tea.
inline constexpr int ShippedTeaNameCount = 6;
extern const char16_t *const ShippedTeaNames[PxDialogs::LanguageCount][ShippedTeaNameCount];

// Pause: 0 the mark of a paused time in the title and the tray ("Brevolo - [02:59] (paused)"), 1 the entry that
// pauses, 2 the entry that resumes.
inline constexpr int PauseStringCount = 3;
extern const char16_t *const PauseStrings[PxDialogs::LanguageCount][PauseStringCount];

// What the notification and the tray offer once the time is up, besides OK: 0 the same time again, 1 one minute.
inline constexpr int AnotherRunStringCount = 2;
extern const char16_t *const AnotherRunStrings[PxDialogs::LanguageCount][AnotherRunStringCount];

// The main window's context menu: 0 the menu's name, 1 save the time shown as a tea, 2 the submenu that removes a
// tea, 3 the question for the tea's name, 4 the reminder (the chime every minute while the alert is open).
inline constexpr int TeaMenuStringCount = 5;
extern const char16_t *const TeaMenuStrings[PxDialogs::LanguageCount][TeaMenuStringCount];

// Why the session should not end while a countdown runs, for the desktop to show when the user logs out.
extern const char16_t *const SessionEndReasons[PxDialogs::LanguageCount];

} // namespace F_Brev
