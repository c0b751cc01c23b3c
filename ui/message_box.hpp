#pragma once
// The game's message boxes: an OK button, no icon, plain text, and a width
// that leaves the window manager room for the whole title. Qt sizes a box
// by its text alone, so a short text gave a box whose title bar, with its
// icon and buttons, showed only "S…".

#include <QString>

class QMessageBox;
class QWidget;

namespace ui {

// The least width of a box whose title bar shows `title` whole: the title in
// a bold title font, and room for the icon and three buttons beside it.
int widthForTitle(const QString& title, const QWidget& box);

// Shows the box modally; returns when it is closed, telling whether the
// program had the keyboard while it was open (the player was there). Opened
// while none of the program's windows is active, it does not take the
// keyboard. An empty title would let Qt put in the program's name: a title of
// one blank shows nothing.
// A screen reader reads `spoken` in place of the text, when one is given.
bool showMessage(QWidget* parent, const QString& title, const QString& text, const QString& spoken = {});

// Whether one of the program's boxes closed a moment ago: the desktop may
// then take a moment to hand the keyboard back to the main window.
bool boxJustClosed();

}  // namespace ui
