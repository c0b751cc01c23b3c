#pragma once
// The well: six columns by twelve rows of cells, with a floor row beneath.
// Both grids are indexed [column][row]; column 0 and 7 are walls that always
// read empty, row 13 is the floor that stops every piece.

#include <array>
#include <string>

#include "core/palette.hpp"

namespace core {

constexpr int kColumns = 6;
constexpr int kRows = 12;
constexpr int kFloorRow = kRows + 1;
constexpr int kEntryColumn = 3;
constexpr ColourCode kFloorMarker = 1;  // non-zero, yet no colour code

constexpr int kCellTwips = 500;

constexpr float cellLeft(int column) { return static_cast<float>((column - 1) * kCellTwips); }
constexpr float cellTop(int row) { return static_cast<float>((row - 1) * kCellTwips); }

struct Well {
    std::array<std::array<ColourCode, kFloorRow + 1>, kColumns + 2> cellColour{};
    std::array<std::array<std::string, kFloorRow + 1>, kColumns + 2> cellName{};

    // Empties every cell and lays the floor, as at the start of a game.
    void reset();
};

}  // namespace core
