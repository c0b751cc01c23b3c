#pragma once
// A dropped-down menu holds the game as a modal box does: the pump that finds
// a menu of the menu bar open goes on handling events, blocking, until the
// menu has closed, so the piece stays where it was and keys go to the menu
// alone. A command chosen in the menu runs as the menu closes, inside this
// loop, as it would inside any pump; the wait then finds its time up.

namespace ui {

// Returns once no menu is open; whether one was.
bool holdWhileMenuOpen();

}  // namespace ui
