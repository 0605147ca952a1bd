#pragma once

// How the program's two windows present themselves to assistive technology: the main window as a window named
// by its caption, the alert as an alert named by its message, so that a screen reader reads the message as soon
// as the alert appears.
namespace F_Brev {

void InstallWindowAccessibility();

} // namespace F_Brev
