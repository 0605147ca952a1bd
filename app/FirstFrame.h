#pragma once

#include <functional>

class QWidget;

namespace F_Brev {

// Calls `work` once, from the event loop, as soon as `window` has painted its first frame: for what is built at
// start-up but not shown in that frame, so that the window appears without waiting for it. Nothing is called when
// the window goes away before it has painted.
void AfterFirstFrame(QWidget *window, std::function<void()> work);

} // namespace F_Brev
