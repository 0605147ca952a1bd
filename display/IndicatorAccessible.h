#pragma once

class QString;
class QWidget;

// Screen readers read the segment display as the text it shows ("02:59"), as its name and as its value.
void InstallIndicatorAccessibility();

// Tells assistive technology that the shown text changed: a new name and a new value.
void NotifyIndicatorTextChanged(QWidget* indicator, const QString& text);
