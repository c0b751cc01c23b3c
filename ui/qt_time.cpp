#include "ui/qt_time.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTime>

#include "ui/menu_hold.hpp"

#include <chrono>
#include <cmath>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace ui {
namespace {

// Timers wake up to about a millisecond late; aim that much early and sleep the rest.
constexpr double kTimerSlack = 0.0015;

}  // namespace

QtTime::QtTime() : midnightOffset_(QTime::currentTime().msecsSinceStartOfDay() / 1000.0)
{
    elapsed_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
#ifdef __linux__
    // Linux lets a sleeping thread wake up to 50 us late by default, to group
    // wake-ups; a wait ends on a sleep, so that lateness would come back on
    // every sub-step of the fall. Ask for wake-ups on time for this thread.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    // Qt deletes an object dropped with deleteLater only once control is back
    // in the event loop that dropped it, and its Wayland layer drops objects
    // outside any event handler. A game's waits and a box's loop both run
    // inside a handler, so what it dropped piled up until the game ended or
    // the box closed (a pause box left open for an evening grew without end).
    // Whenever the thread is about to wait for events nothing of the loop
    // that dropped them is still running, and they go.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &wake_,
                     [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
}

void QtTime::pumpEvents(double maxSeconds)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (holdWhileMenuOpen() || maxSeconds <= 0) return;
    // Whole milliseconds only: a zero timer would fire at once, and the
    // waits would spin through their last millisecond.
    const int timerMs = static_cast<int>((maxSeconds - kTimerSlack) * 1000.0);
    if (timerMs >= 1) {
        // Block until input arrives or the wake-up timer fires.
        wake_.start(timerMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake_.stop();
        holdWhileMenuOpen();
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(maxSeconds));
    }
}

void QtTime::holdFrame() { std::this_thread::sleep_for(std::chrono::duration<double>(core::kFrameSeconds)); }

double QtTime::clock()
{
    return std::fmod(midnightOffset_ + static_cast<double>(elapsed_.nsecsElapsed()) / 1e9, core::kSecondsPerDay);
}

}  // namespace ui
