#include "ui/fixed_size.hpp"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdint>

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

// Watches the window's QWindow, which tells of a new state at once, also of
// one that Qt's own title bar has just asked for; the widget hears of it
// only once the compositor has granted it.
class NormalStateKeeper final : public QObject {
public:
    explicit NormalStateKeeper(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Show && window_.windowHandle())
            connect(window_.windowHandle(), &QWindow::windowStateChanged, this, &NormalStateKeeper::stateChanged,
                    Qt::UniqueConnection);
        return false;
    }

private:
    void stateChanged(Qt::WindowState state)
    {
        QWindow& handle = *window_.windowHandle();
        const Qt::WindowStates larger = Qt::WindowStates(state) & kLargerStates;
        if (!larger) return;
        leaveOnWayland(handle, larger);
        handle.setWindowStates(handle.windowStates() & ~kLargerStates);
    }

    QWidget& window_;
};

}  // namespace

void keepNormalState(QWidget& window) { window.installEventFilter(new NormalStateKeeper(window)); }

}  // namespace ui
