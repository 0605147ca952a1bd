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

// Why the session should not end while a countdown runs, for the desktop to show when the user logs out.
extern const char16_t *const SessionEndReasons[PxDialogs::LanguageCount];

} // namespace F_Brev
