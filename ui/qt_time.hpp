#pragma once
// The clock and the event pump behind the game's waits.
//
// A wait must neither spin (a busy pump keeps a core at 100 %) nor end late
// (ten late sub-steps a row would slow the whole game). So the pump blocks in
// the event loop, woken by a precise timer a little before the time is up,
// and sleeps off the last fraction of a millisecond that timers cannot hit.
// While it lives, the objects Qt drops in a wait or a box nested in a
// handler are deleted whenever the thread is about to wait, as at the top.

#include <QElapsedTimer>
#include <QTimer>

#include "core/view.hpp"

namespace ui {

class QtTime final : public core::Time {
public:
    QtTime();
    void pumpEvents(double maxSeconds) override;
    double clock() override;
    void holdFrame() override;

private:
    QElapsedTimer elapsed_;  // monotonic: a wall-clock step cannot stretch a wait
    double midnightOffset_;  // seconds since midnight when elapsed_ started
    QTimer wake_;
};

}  // namespace ui
