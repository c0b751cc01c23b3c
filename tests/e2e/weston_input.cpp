// A weston module that gives the headless compositor a keyboard and a mouse
// the end-to-end tests can type and click with. Weston's headless back end
// has no input devices at all, and a Wayland client takes input only from its
// compositor, so there is no way in from outside but through weston itself.
//
// The module adds a seat and reads the input commands
// (tests/e2e/input_commands.hpp) from the FIFO named by STAKARI_WESTON_INPUT.
// Load it with `weston --modules=/path/to/stakari_weston_input.so`.

#include <libweston/libweston.h>
#include <linux/input-event-codes.h>
#include <wayland-server-core.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "input_commands.hpp"

// Exported by libweston 10 for its back ends, but declared only in its
// private headers.
extern "C" {
void weston_seat_init(weston_seat* seat, weston_compositor* compositor, const char* name);
int weston_seat_init_keyboard(weston_seat* seat, xkb_keymap* keymap);
int weston_seat_init_pointer(weston_seat* seat);
void notify_key(weston_seat* seat, const timespec* time, uint32_t key, wl_keyboard_key_state state,
                weston_key_state_update update);
void notify_motion_absolute(weston_seat* seat, const timespec* time, double x, double y);
void notify_button(weston_seat* seat, const timespec* time, int32_t button, wl_pointer_button_state state);
void notify_pointer_frame(weston_seat* seat);
}

namespace {

struct Input {
    weston_seat seat{};
    int fifo = -1;
    std::string pending;  // a command line not yet complete
};

timespec now()
{
    timespec time{};
    weston_compositor_get_time(&time);
    return time;
}

void key(Input& input, uint32_t code, wl_keyboard_key_state state)
{
    const timespec time = now();
    notify_key(&input.seat, &time, code, state, STATE_UPDATE_AUTOMATIC);
}

void button(Input& input, wl_pointer_button_state state)
{
    const timespec time = now();
    notify_button(&input.seat, &time, BTN_LEFT, state);
    notify_pointer_frame(&input.seat);
}

void run(Input& input, const std::string& line)
{
    const bool done = runInputCommand(
        line,
        [&](uint32_t code, bool pressed) {
            key(input, code, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        },
        [&](double x, double y) {
            const timespec time = now();
            notify_motion_absolute(&input.seat, &time, x, y);
            notify_pointer_frame(&input.seat);
            return true;
        },
        [&] {
            button(input, WL_POINTER_BUTTON_STATE_PRESSED);
            button(input, WL_POINTER_BUTTON_STATE_RELEASED);
            return true;
        });
    if (!done) std::fprintf(stderr, "stakari-weston-input: unknown command: %s\n", line.c_str());
}

int readable(int fd, uint32_t /*mask*/, void* data)
{
    auto& input = *static_cast<Input*>(data);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) input.pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = input.pending.find('\n')) != std::string::npos;) {
        run(input, input.pending.substr(0, end));
        input.pending.erase(0, end + 1);
    }
    return 0;
}

}  // namespace

extern "C" WL_EXPORT int wet_module_init(weston_compositor* compositor, int* /*argc*/, char* /*argv*/[])
{
    const char* path = std::getenv("STAKARI_WESTON_INPUT");
    if (!path) {
        std::fprintf(stderr, "stakari-weston-input: STAKARI_WESTON_INPUT names no FIFO\n");
        return -1;
    }
    auto* input = new Input;  // lives as long as the compositor
    // Read and write: the FIFO never reads as closed between two writers.
    input->fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (input->fifo < 0) {
        std::perror("stakari-weston-input: cannot open the FIFO");
        return -1;
    }
    weston_seat_init(&input->seat, compositor, "stakari-test");
    weston_seat_init_keyboard(&input->seat, nullptr);
    weston_seat_init_pointer(&input->seat);
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), input->fifo, WL_EVENT_READABLE, readable,
                         input);
    return 0;
}
