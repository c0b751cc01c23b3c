#include "ui/bell.hpp"

#include <QApplication>
#include <QMetaObject>

#include <canberra.h>

namespace ui {

Bell::Bell(std::function<void()> fallback) : fallback_(std::move(fallback))
{
    if (!fallback_) fallback_ = [] { QApplication::beep(); };
    if (ca_context_create(&context_) < 0) {
        context_ = nullptr;
        failed_ = true;
        return;
    }
    // Only the sound server: libcanberra's other back ends talk to the sound
    // card directly, and ALSA's prints its complaints on the terminal.
    ca_context_set_driver(context_, "pulse");
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Stakari", CA_PROP_APPLICATION_ID,
                            "io.github.stakari.Stakari", static_cast<const char*>(nullptr));
    player_ = std::thread([this] { play(); });
}

Bell::~Bell()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (player_.joinable()) player_.join();
    if (context_) ca_context_destroy(context_);
}

void Bell::ring()
{
    {
        const std::lock_guard lock(mutex_);
        if (!failed_) {
            ++pending_;
            wake_.notify_one();
            return;
        }
    }
    fallback_();
}

void Bell::play()
{
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || pending_ > 0; });
        if (stopping_) return;
        --pending_;
        lock.unlock();
        // Kept by the server after the first ring, so the next ones need no upload.
        const bool played = ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system",
                                            CA_PROP_EVENT_DESCRIPTION, "Beep", CA_PROP_CANBERRA_CACHE_CONTROL,
                                            "permanent", static_cast<const char*>(nullptr)) == CA_SUCCESS;
        lock.lock();
        if (!played) {
            // No sound server, or no bell in its theme: that will not change
            // during the game. This ring and every later one take the fallback.
            failed_ = true;
            for (int ring = 0; ring <= pending_; ++ring) fallBack();
            pending_ = 0;
            return;
        }
    }
}

void Bell::fallBack()
{
    // The X bell belongs to the user-interface thread's connection.
    QMetaObject::invokeMethod(qApp, fallback_, Qt::QueuedConnection);
}

}  // namespace ui
