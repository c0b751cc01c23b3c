#pragma once
// Setting up a well for a test and checking that the grids and the sprites on
// the fake playfield agree.
//
// Wells are drawn as pictures of their bottom rows, the last line being row
// 12: '.' is an empty cell, 'A' to 'G' are the colour codes 9 to 15.

#include <set>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "fake_view.hpp"

namespace stakari_test {

using Picture = std::vector<std::string>;

core::ColourCode codeOf(char letter);

// A block and its sprite in its cell, made without a logged view call.
void putBlock(core::Game& game, FakeView& view, int column, int row, core::ColourCode code);
void putPicture(core::Game& game, FakeView& view, const Picture& rows);
// The bottom `rows` rows of the well as a picture.
Picture pictureOf(const core::Game& game, int rows);

struct WellCheck {
    std::set<std::string> otherSprites;  // live sprites that are no block of the well
    std::set<std::string> offCell;       // blocks whose sprites may be anywhere (a stopped piece)
    bool positions = true;               // every block's sprite 500 x 500 on its cell, in its colour
    bool settled = true;                 // nothing floats and no run of three is left
    bool exact = true;                   // one cell per sprite, and no sprite but those of the blocks and otherSprites
};

// The full check, with these sprites allowed besides the blocks.
inline WellCheck besides(std::set<std::string> others)
{
    WellCheck check;
    check.otherSprites = std::move(others);
    return check;
}

// What is wrong with the well and the playfield; empty when they agree.
std::vector<std::string> wellProblems(const core::Game& game, const FakeView& view, const WellCheck& check);

}  // namespace stakari_test
