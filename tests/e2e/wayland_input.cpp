// A Wayland client that types on a compositor's seat for the end-to-end
// tests, as a keyboard (and on KWin a mouse) would: through wlroots' virtual
// keyboard (sway) or KWin's fake input, whichever the compositor offers. It
// stays connected for the whole test: a virtual keyboard lives only as long
// as its client, and while none is left the seat has no keyboard, so the
// compositor takes the keyboard focus from every window.
//
// It reads the input commands (tests/e2e/input_commands.hpp) from the FIFO
// named on the command line; the pointer's only on KWin.
// It writes "ready" on standard output once the compositor has its device.

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "fake-input-client-protocol.h"
#include "input_commands.hpp"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

struct Devices {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto& devices = *static_cast<Devices*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !devices.seat)
        devices.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        devices.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        devices.fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{announced, withdrawn};

uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The virtual keyboard needs a keymap before its first key: the default one.
bool sendKeymap(zwp_virtual_keyboard_v1* keyboard)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool sent = false;
    if (text) {
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("stakari-keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
            zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
            sent = true;
        }
        if (fd >= 0) close(fd);
        std::free(text);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return sent;
}

void key(Devices& devices, uint32_t code, bool pressed)
{
    if (devices.keyboard)
        zwp_virtual_keyboard_v1_key(devices.keyboard, milliseconds(), code,
                                    pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    else
        org_kde_kwin_fake_input_keyboard_key(devices.fakeInput, code,
                                             pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

void run(Devices& devices, const std::string& line)
{
    auto* pointer = devices.fakeInput;
    const bool done = runInputCommand(
        line, [&](uint32_t code, bool pressed) { key(devices, code, pressed); },
        [&](double x, double y) {
            if (pointer)
                org_kde_kwin_fake_input_pointer_motion_absolute(pointer, wl_fixed_from_double(x),
                                                                wl_fixed_from_double(y));
            return pointer != nullptr;
        },
        [&] {
            if (pointer) {
                org_kde_kwin_fake_input_button(pointer, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
                org_kde_kwin_fake_input_button(pointer, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            }
            return pointer != nullptr;
        });
    if (!done) std::fprintf(stderr, "stakari-wayland-input: cannot do: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FIFO\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "stakari-wayland-input: no Wayland compositor to connect to\n");
        return 1;
    }
    Devices devices;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &devices);
    wl_display_roundtrip(display);
    if (devices.keyboards && devices.seat) {
        devices.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(devices.keyboards, devices.seat);
        if (!sendKeymap(devices.keyboard)) {
            std::fprintf(stderr, "stakari-wayland-input: no keymap for the virtual keyboard\n");
            return 1;
        }
    } else if (devices.fakeInput) {
        org_kde_kwin_fake_input_authenticate(devices.fakeInput, "stakari-tests", "end-to-end tests");
    } else {
        std::fprintf(stderr, "stakari-wayland-input: the compositor offers no virtual keyboard or fake input\n");
        return 1;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    // Read and write: the FIFO never reads as closed between two writers.
    const int fifo = open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        std::perror("stakari-wayland-input: cannot open the FIFO");
        return 1;
    }
    std::string pending;
    pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {fifo, POLLIN, 0}};
    for (;;) {
        wl_display_flush(display);
        if (poll(watched, 2, -1) < 0) continue;
        if (watched[0].revents & (POLLERR | POLLHUP)) return 0;  // the compositor has gone
        if ((watched[0].revents & POLLIN) && wl_display_dispatch(display) < 0) return 0;
        if (watched[1].revents & POLLIN) {
            char buffer[512];
            ssize_t got = 0;
            while ((got = read(fifo, buffer, sizeof buffer)) > 0) pending.append(buffer, static_cast<size_t>(got));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                run(devices, pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
    }
}
