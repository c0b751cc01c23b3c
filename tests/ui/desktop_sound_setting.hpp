#pragma once
// GNOME's switch for event sounds, set as the desktop would (in the tests'
// memory back end of GSettings).

namespace uitest {

void setDesktopEventSounds(bool on);

}  // namespace uitest
