#include "ui/event_pump.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTime>

#include <chrono>
#include <cmath>
#include <thread>

namespace ui {
namespace {

// Timers wake up to about a millisecond late; aim that much early and sleep the rest.
constexpr double kTimerSlack = 0.0015;

}  // namespace

QtEventPump::QtEventPump() : midnightOffset_(QTime::currentTime().msecsSinceStartOfDay() / 1000.0)
{
    elapsed_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

void QtEventPump::pump(double maxSeconds)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (maxSeconds <= 0) return;
    if (maxSeconds > kTimerSlack) {
        // Block until input arrives or the wake-up timer fires.
        wake_.start(static_cast<int>((maxSeconds - kTimerSlack) * 1000.0));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake_.stop();
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(maxSeconds));
    }
}

double QtEventPump::clock()
{
    return std::fmod(midnightOffset_ + static_cast<double>(elapsed_.nsecsElapsed()) / 1e9, 86400.0);
}

}  // namespace ui
