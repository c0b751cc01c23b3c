#include "ui/bell.hpp"

#include <QApplication>

#include <canberra.h>

namespace ui {

Bell::Bell(std::function<void()> fallback) : fallback_(std::move(fallback))
{
    if (!fallback_) fallback_ = [] { QApplication::beep(); };
    if (ca_context_create(&context_) < 0) {
        context_ = nullptr;
        return;
    }
    // Only the sound server: libcanberra's other back ends talk to the sound
    // card directly, and ALSA's prints its complaints on the terminal.
    ca_context_set_driver(context_, "pulse");
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Stakari", CA_PROP_APPLICATION_ID,
                            "io.github.stakari.Stakari", static_cast<const char*>(nullptr));
}

Bell::~Bell()
{
    if (context_) ca_context_destroy(context_);
}

void Bell::ring()
{
    // A failed play means no sound server, or no bell in its theme: that will
    // not change during the game, and asking again costs some milliseconds.
    if (context_ && ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_EVENT_DESCRIPTION,
                                    "Beep", static_cast<const char*>(nullptr)) != CA_SUCCESS) {
        ca_context_destroy(context_);
        context_ = nullptr;
    }
    if (!context_) fallback_();
}

}  // namespace ui
