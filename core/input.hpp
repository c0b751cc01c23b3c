#pragma once
// The keys the game answers to, whatever the keyboard layer calls them.

namespace core {

enum class Key {
    None,    // any other key: only ignored
    Escape,  // ends the program
    Space,   // the pause box
    Left,
    Up,  // cycles the piece's colours
    Right,
    Down,  // the fast drop
};

}  // namespace core
