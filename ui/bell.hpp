#pragma once
// The game's sounds: its beep, the desktop's own bell sound, and the short
// event sounds that tell what happens faster than words (a landing, a move
// the well refuses, each pass of a chain, the end of a game), all from the
// desktop's sound theme by their freedesktop names, as GNOME and KDE play
// their event sounds, through libcanberra and the sound server. The beep
// falls back to the X bell (which Wayland lacks) from the first failed ring
// on; an event sound that cannot be played is simply not heard. Event sounds
// follow the desktop's setting for them (GNOME's "event-sounds").
//
// Talking to the sound server takes round trips (milliseconds for the first
// sound, and longer if the server is slow), so the sounds are played by a
// thread of the bell's own: a ring or a play never waits, whatever the
// server does.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct ca_context;

namespace ui {

enum class Sound { Landed, Blocked, Cleared, GameOver };

// The theme's name of an event sound.
const char* soundName(Sound sound);

class DesktopSoundSwitch;

class Bell {
public:
    // Plays one sound of the theme by its name; true when it was played.
    using Player = std::function<bool(const char* name)>;

    // `fallback` rings on the user-interface thread when the beep cannot be
    // played; the X bell by default. `player` replaces libcanberra (tests).
    explicit Bell(std::function<void()> fallback = {}, Player player = {});
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    // Each returns at once. A clearing pass sounds `count` times, so that a
    // chain climbs pass by pass.
    void ring();
    void play(Sound sound, int count = 1);

private:
    struct Request {
        const char* name;  // null: the beep
        int count;
    };
    void run();  // the sound thread
    bool eventSoundsOn() const;
    void fallBack();

    std::function<void()> fallback_;
    Player player_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> pending_;  // what the sound thread has yet to play
    bool failed_ = false;          // no sound server: the beep takes the fallback
    bool stopping_ = false;
    ca_context* context_ = nullptr;
    std::unique_ptr<DesktopSoundSwitch> desktopSound_;  // GNOME's, where its settings are installed
    std::thread thread_;
};

}  // namespace ui
