#include "ui/bell.hpp"

// Before Qt, whose "signals" keyword GLib's headers use as a name.
#include <gio/gio.h>

#include <QApplication>
#include <QMetaObject>

#include <canberra.h>

#include <algorithm>
#include <chrono>

namespace ui {
namespace {

constexpr const char* kBeepName = "bell-window-system";
// The passes of a chain sound this far apart, each a pass more.
constexpr auto kRepeatGap = std::chrono::milliseconds(110);
constexpr int kMostRepeats = 5;

}  // namespace

// GNOME's switch for event sounds.
class DesktopSoundSwitch {
public:
    // Null where its settings are not installed.
    static std::unique_ptr<DesktopSoundSwitch> find()
    {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema =
            source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE) : nullptr;
        if (!schema) return nullptr;
        std::unique_ptr<DesktopSoundSwitch> found;
        if (g_settings_schema_has_key(schema, "event-sounds"))
            found.reset(new DesktopSoundSwitch(g_settings_new_full(schema, nullptr, nullptr)));
        g_settings_schema_unref(schema);
        return found;
    }
    ~DesktopSoundSwitch() { g_object_unref(settings_); }
    DesktopSoundSwitch(const DesktopSoundSwitch&) = delete;
    DesktopSoundSwitch& operator=(const DesktopSoundSwitch&) = delete;

    bool on() const { return g_settings_get_boolean(settings_, "event-sounds") != FALSE; }

private:
    explicit DesktopSoundSwitch(GSettings* settings) : settings_(settings) {}
    GSettings* settings_;
};

const char* soundName(Sound sound)
{
    switch (sound) {
    case Sound::Landed: return "audio-volume-change";  // a short knock
    case Sound::Blocked: return "dialog-error";
    case Sound::Cleared: return "dialog-information";  // a short tick, once for each pass of the chain
    case Sound::GameOver: return "service-logout";
    }
    return "";
}

Bell::Bell(std::function<void()> fallback, Player player)
    : fallback_(std::move(fallback)), player_(std::move(player)), desktopSound_(DesktopSoundSwitch::find())
{
    if (!fallback_) fallback_ = [] { QApplication::beep(); };
    if (!player_) {
        if (ca_context_create(&context_) < 0) {
            context_ = nullptr;
            failed_ = true;
            return;
        }
        // Only the sound server: libcanberra's other back ends talk to the
        // sound card directly, and ALSA's prints its complaints on the terminal.
        ca_context_set_driver(context_, "pulse");
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Stakari", CA_PROP_APPLICATION_ID,
                                "io.github.stakari.Stakari", static_cast<const char*>(nullptr));
        player_ = [this](const char* name) {
            // Kept by the server after the first play, so the next ones need no upload.
            return ca_context_play(context_, 0, CA_PROP_EVENT_ID, name, CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                                   static_cast<const char*>(nullptr)) == CA_SUCCESS;
        };
    }
    thread_ = std::thread([this] { run(); });
}

Bell::~Bell()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (context_) ca_context_destroy(context_);
}

void Bell::ring()
{
    {
        const std::lock_guard lock(mutex_);
        if (!failed_) {
            pending_.push_back({nullptr, 1});
            wake_.notify_one();
            return;
        }
    }
    fallback_();
}

void Bell::play(Sound sound, int count)
{
    if (!eventSoundsOn()) return;
    const std::lock_guard lock(mutex_);
    if (failed_) return;  // no sound server
    pending_.push_back({soundName(sound), std::clamp(count, 1, kMostRepeats)});
    wake_.notify_one();
}

bool Bell::eventSoundsOn() const { return !desktopSound_ || desktopSound_->on(); }

void Bell::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) return;
        const Request request = pending_.front();
        pending_.pop_front();
        lock.unlock();
        bool played = true;
        if (!request.name) {
            played = player_(kBeepName);
        } else {
            for (int time = 0; time < request.count; ++time) {
                if (time > 0) std::this_thread::sleep_for(kRepeatGap);
                player_(request.name);  // a theme without it plays nothing
            }
        }
        lock.lock();
        if (!played) {
            // No sound server, or no bell in its theme: that will not change
            // during the game. This ring and every later one take the
            // fallback; the event sounds are left unheard.
            failed_ = true;
            int rings = 1;
            for (const Request& left : pending_) rings += left.name ? 0 : 1;
            for (int ring = 0; ring < rings; ++ring) fallBack();
            pending_.clear();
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
