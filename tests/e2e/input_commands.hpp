#pragma once
// The input commands of the end-to-end tests, one a line, as both input
// programs read them from their FIFO (the weston module and the Wayland
// client for sway and KWin):
//   key CODE...      press and release each evdev key code in turn
//   down CODE        press a key and hold it (a modifier)
//   up CODE          release it
//   move X Y         the pointer to a point of the desktop
//   click            a left click where the pointer is

#include <cstdint>
#include <sstream>
#include <string>

// Carries out one command line through the program's own devices:
// key(code, pressed), move(x, y) and click() (the last two say whether the
// program has a pointer). False for a line it cannot carry out.
template <typename Key, typename Move, typename Click>
bool runInputCommand(const std::string& line, Key key, Move move, Click click)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    uint32_t code = 0;
    if (command == "key") {
        while (words >> code) {
            key(code, true);
            key(code, false);
        }
        return true;
    }
    if (command == "down" && words >> code) return key(code, true), true;
    if (command == "up" && words >> code) return key(code, false), true;
    if (double x = 0, y = 0; command == "move" && words >> x >> y) return move(x, y);
    if (command == "click") return click();
    return command.empty();
}
