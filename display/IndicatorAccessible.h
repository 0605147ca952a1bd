#pragma once

class QString;
class QWidget;

// Screen readers read the segment display as the text it shows ("02:59"): as its name, as its value, and as its
// text, which a screen reader can read a character at a time.
void InstallIndicatorAccessibility();

// Tells assistive technology that the shown text changed from `previous` to `text`: a new name (unless the
// program named the display) and the text's change, the events Qt's bridges pass on for a text that is not an
// editable value.
void NotifyIndicatorTextChanged(QWidget *indicator, const QString &previous, const QString &text);
