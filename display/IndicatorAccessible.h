#pragma once

class QWidget;

// Screen readers read the segment display as the text it shows ("02:59"), as its name and as its value.
void InstallIndicatorAccessibility();

// Tells assistive technology that the shown text changed.
void NotifyIndicatorTextChanged(QWidget* indicator);
