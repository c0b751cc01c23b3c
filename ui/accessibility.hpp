#pragma once
// What screen readers learn of the window: the label buttons are buttons that
// can be pressed, the score label's digits are its text and its value, and
// the client area lists only the controls it shows.

#include <QString>

class QLabel;

namespace ui {

// Installs the accessible interfaces once per program.
void installAccessibility();

// Tells assistive technology that the score label shows a new score, in
// place of `before`.
void announceScore(QLabel* score, const QString& before);

}  // namespace ui
