/*
 * Writes GNOME's event-sounds key through a GSettings object that lives only for the call.
 */
#include "desktop_sound_setting.hpp"

#include <gio/gio.h>

namespace uitest {

void setDesktopEventSounds(bool on)
{
    GSettings* sound = g_settings_new("org.gnome.desktop.sound");
    g_settings_set_boolean(sound, "event-sounds", on ? TRUE : FALSE);
    g_object_unref(sound);
}

}  // namespace uitest
