#pragma once
// The end of the desktop session (SIGTERM), a hang-up of the terminal
// (SIGHUP) or Ctrl+C in it (SIGINT) closes the game as its close box does,
// so that the choices of the run are saved and the program ends normally.
//
// A signal can arrive anywhere, deep inside a game's wait or a modal box, and
// a handler may do almost nothing safely: it writes one byte into a pipe and
// returns. The event loop that happens to be pumping reads the byte and
// emits requested(); the close and its save run there, never in the handler.
// The handlers stay for the rest of the process, so a second signal during
// the save is only another byte and cannot cut the save short.

#include <QObject>

class QSocketNotifier;

namespace ui {

class SessionEnd final : public QObject {
    Q_OBJECT

public:
    // Catches the three signals; one object per process.
    explicit SessionEnd(QObject* parent = nullptr);

signals:
    // One of the signals arrived: the program is to close.
    void requested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ui
