#pragma once
// The game's beep: the desktop's own bell sound, as GNOME and KDE play their
// event sounds, through libcanberra and the sound server. Where there is no
// sound server it falls back to the X bell (which Wayland lacks) from the
// first failed ring on.
//
// Talking to the sound server takes round trips (milliseconds for the first
// sound, and longer if the server is slow), so the sounds are played by a
// thread of the bell's own: a ring never waits, whatever the server does.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct ca_context;

namespace ui {

class Bell {
public:
    // `fallback` rings on the user-interface thread when the sound theme
    // cannot be played; the X bell by default.
    explicit Bell(std::function<void()> fallback = {});
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    // Returns at once.
    void ring();

private:
    void play();  // the sound thread
    void fallBack();

    std::function<void()> fallback_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int pending_ = 0;  // rings the sound thread has yet to play
    bool failed_ = false;
    bool stopping_ = false;
    ca_context* context_ = nullptr;
    std::thread player_;
};

}  // namespace ui
