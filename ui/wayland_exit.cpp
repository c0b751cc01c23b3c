#include "ui/wayland_exit.hpp"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#include <QGuiApplication>

namespace ui {

WaylandExit::~WaylandExit()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    // A connection the compositor has already dropped answers at once.
    if (display) wl_display_roundtrip(display);
}

}  // namespace ui
