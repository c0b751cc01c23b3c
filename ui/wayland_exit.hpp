#pragma once
// The program's last exchange with a Wayland compositor, made just before
// the application and its connection go away.

namespace ui {

// Qt 6.4's Wayland connection can hang the program at its very end: when
// the main thread has just handed a read of the connection to Qt's event
// thread and the application is then destroyed at once, the event thread
// quits without giving that read back, and Qt's other reader of the
// connection waits for it for ever, as does the program joining them. One
// round trip to the compositor, made after the windows have gone, lets the
// event thread finish that read first, so that nothing is left half done
// when Qt stops its threads. Declared after the application and before the
// windows, its destructor runs between the two.
class WaylandExit {
public:
    WaylandExit() = default;
    WaylandExit(const WaylandExit&) = delete;
    WaylandExit& operator=(const WaylandExit&) = delete;
    ~WaylandExit();
};

}  // namespace ui
