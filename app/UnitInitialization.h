#pragma once

namespace F_Brev {

// The start-up of the program's own unit, before the application object exists: picks the language of every
// text, names the About box's web page "brevolo" and captures the time separator of the user's locale into
// LocaleFormat. The program's entry calls it first, once.
void InitializeUnit();

} // namespace F_Brev
