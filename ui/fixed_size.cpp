#include "ui/fixed_size.hpp"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <utility>

namespace ui {
namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The xdg_toplevel requests that leave the two states (their opcodes in
// xdg-shell.xml).
constexpr std::uint32_t kUnsetMaximized = 10;
constexpr std::uint32_t kUnsetFullscreen = 12;

// Qt's title bar on Wayland asks the compositor for the state itself, and
// Qt would ask back only once the compositor has granted it; weston checks
// the window's size in that state at the next frame and disconnects. Asked
// back right away, in the same batch of requests, the compositor never
// grants it.
void leaveOnWayland(QWindow& window, Qt::WindowStates states)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* toplevel =
        native ? static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", &window)) : nullptr;
    if (!toplevel) return;
    for (const auto& [state, opcode] :
         {std::pair{Qt::WindowMaximized, kUnsetMaximized}, std::pair{Qt::WindowFullScreen, kUnsetFullscreen}})
        if (states & state) wl_proxy_marshal_flags(toplevel, opcode, nullptr, wl_proxy_get_version(toplevel), 0);
}

// A compositor may also grant a state on its own (a command, a shortcut):
// Qt has then acknowledged it, and the next frame would make it the
// window's; KWin moves a window that took full screen to the corner and
// keeps it there. So the window draws no frame until the compositor has
// answered the request to leave the state, or for kAnswerWait at most.
// Qt exposes the window again right after acknowledging a configuration,
// before it tells of the new state: on Wayland that repaint is put off to
// the event loop, by when the state is known.
constexpr std::chrono::milliseconds kAnswerWait{500};

// Watches the window's QWindow, which tells of a new state at once, also of
// one that Qt's own title bar has just asked for (a state changed signal
// alone); one the platform reports comes as a state change event first.
class NormalStateKeeper final : public QObject {
public:
    explicit NormalStateKeeper(QWidget& window) : QObject(&window), window_(window)
    {
        answerWait_.setSingleShot(true);
        answerWait_.setInterval(kAnswerWait);
        // Unanswered, the window takes its normal state itself, as Qt's title bar would.
        connect(&answerWait_, &QTimer::timeout, this, [this] {
            if (QWindow* handle = window_.windowHandle())
                handle->setWindowStates(handle->windowStates() & ~kLargerStates);
            drawAgain();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* handle = window_.windowHandle();
        if (watched == &window_ && event->type() == QEvent::Show && handle) {
            connect(handle, &QWindow::windowStateChanged, this, &NormalStateKeeper::stateChanged, Qt::UniqueConnection);
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        } else if (watched == handle && event->type() == QEvent::WindowStateChange) {
            stateReported(*handle);
        } else if (watched == handle && event->type() == QEvent::Expose) {
            return putOffRepaint(*handle);
        }
        return false;
    }

private:
    // True when the expose of a window already shown is put off.
    bool putOffRepaint(const QWindow& handle)
    {
        const bool wasExposed = std::exchange(exposed_, handle.isExposed());
        if (!wasExposed || !exposed_ || QGuiApplication::platformName() != QLatin1String("wayland")) return false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (window_.updatesEnabled()) window_.update();
            },
            Qt::QueuedConnection);
        return true;
    }

    // Before the state changed signal of the same change.
    void stateReported(QWindow& handle)
    {
        granted_ = handle.windowStates() & kLargerStates;
        if (QGuiApplication::platformName() != QLatin1String("wayland")) granted_ = {};
        if (!granted_) return drawAgain();
        leaveOnWayland(handle, granted_);
        window_.setUpdatesEnabled(false);
        answerWait_.start();
    }

    void stateChanged(Qt::WindowState state)
    {
        QWindow& handle = *window_.windowHandle();
        const Qt::WindowStates larger = Qt::WindowStates(state) & kLargerStates;
        if (!larger || (larger & ~granted_) == Qt::WindowStates()) return;
        leaveOnWayland(handle, larger);
        handle.setWindowStates(handle.windowStates() & ~kLargerStates);
    }

    void drawAgain()
    {
        answerWait_.stop();
        granted_ = {};
        if (!window_.updatesEnabled()) window_.setUpdatesEnabled(true);
    }

    QWidget& window_;
    Qt::WindowStates granted_;  // granted by the compositor, not yet answered
    bool exposed_ = false;
    QTimer answerWait_;
};

}  // namespace

void keepNormalState(QWidget& window) { window.installEventFilter(new NormalStateKeeper(window)); }

}  // namespace ui
