#pragma once
// The game's beep: the desktop's own bell sound, as GNOME and KDE play their
// event sounds, through libcanberra and the sound server. Where there is no
// sound server it falls back to the X bell (which Wayland lacks) from the
// first failed ring on. A ring returns at once: the sound plays in the
// server, never in the game loop.

#include <functional>

struct ca_context;

namespace ui {

class Bell {
public:
    // `fallback` rings when the sound theme cannot be played; the X bell by default.
    explicit Bell(std::function<void()> fallback = {});
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    void ring();

private:
    ca_context* context_ = nullptr;
    std::function<void()> fallback_;
};

}  // namespace ui
