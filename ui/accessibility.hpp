#pragma once
// What screen readers learn of the window: the label buttons are buttons that
// can be pressed, and the score label reports the score as its value.

#include <QString>

class QLabel;

namespace ui {

// Installs the accessible interfaces once per program.
void installAccessibility();

// Tells assistive technology that the score label shows a new score.
void announceScore(QLabel* score);

}  // namespace ui
