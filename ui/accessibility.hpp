#pragma once
// What screen readers learn of the window: the label buttons are buttons that
// can be pressed, the score label's digits are its text, the next piece reads
// as its colours and the well row by row, each block by its column and
// colour, always as the screen shows them now; the client area lists only the
// controls it shows; the game's news is shown to them as it comes.

class QLabel;
class QString;
class QWidget;

namespace ui {

// Installs the accessible interfaces once per program.
void installAccessibility();

// Tells assistive technology that the score label shows a new score, in
// place of `before`.
void announceScore(QLabel* score, const QString& before);

// Shows a piece of news to assistive technology, which speaks it wherever
// the focus is in `window`; news that `supersedes` what was told before
// (a new piece) cuts short what is still being said.
void showNews(QWidget& window, const QString& message, bool supersedes = false);
// Cuts short what is still being said of the game in `window`, without a word.
void hushNews(QWidget& window);

}  // namespace ui
