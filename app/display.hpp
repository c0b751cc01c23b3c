#pragma once
// Which display the game opens, and a clear end when there is none. Qt
// aborts with a core dump when its platform cannot start; a player over ssh
// or a script without a desktop gets one line and status 1 instead.

#include <QStringList>

namespace cli {

// Whether the arguments (-platform, -display) or the environment
// (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, a Wayland session) name a
// display for Qt to open.
bool displayNamed(const QStringList& arguments);

// Where none is named, Qt can still take its own options out of the
// arguments on this platform, which needs no display.
constexpr char kNoDisplayPlatform[] = "minimal";

// The exit status when no display can be opened.
constexpr int kNoDisplay = 1;

// While it lives, Qt's messages are held back. A fatal one (Qt's platform
// failed to start, which would abort) ends the program with kNoDisplay and
// one line that gives Qt's own reasons. Once the
// platform is up, release() passes the held messages on in order.
class PlatformStart {
public:
    PlatformStart();
    ~PlatformStart() { release(); }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    void release();

private:
    bool released_ = false;
};

}  // namespace cli
