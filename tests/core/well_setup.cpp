/*
 * Turns letter pictures into blocks of a game's well and back, and checks the well's grids against
 * the sprites of a fake view. Placing a block writes its sprite, colour and name together, which
 * is the agreement wellProblems later tests; reading a picture back looks at the colours alone.
 * The checks add a line of text for each fault and carry on, so one call can report several.
 */
#include "well_setup.hpp"

#include "game_access.hpp"

#include <array>
#include <map>

namespace stakari_test {

using core::kColumns;
using core::kFloorRow;
using core::kRows;

// 'A' is the first code, so 'C' gives 9 + 2 = 11. The letter is not range-checked: the caller must
// keep to the picture alphabet.
core::ColourCode codeOf(char letter)
{
    return letter == '.' ? core::kEmpty : static_cast<core::ColourCode>(core::kFirstCode + (letter - 'A'));
}

void putBlock(core::Game& game, FakeView& view, int column, int row, core::ColourCode code)
{
    // Static, so names keep counting up across games and tests in one process and no two placed
    // blocks share a sprite name.
    static int made = 0;
    const std::string name = "lbw" + std::to_string(++made);
    view.placeSprite(name, core::cellLeft(column), core::cellTop(row), code);
    Access::well(game).cellColour[column][row] = code;
    Access::well(game).cellName[column][row] = name;
}

void putPicture(core::Game& game, FakeView& view, const Picture& rows)
{
    // Aligns the picture with the bottom of the well: two lines give 12 - 2 + 1 = 11, so they fill
    // rows 11 and 12. A picture may have at most kRows lines.
    const int top = kRows - static_cast<int>(rows.size()) + 1;
    for (int line = 0; line < static_cast<int>(rows.size()); ++line)
        for (int column = 1; column <= kColumns; ++column) {
            // Grid columns start at 1 and string positions at 0. Each line needs at least kColumns
            // characters, as the index is unchecked. A '.' writes nothing, so a block already in
            // that cell stays.
            const char letter = rows[line][column - 1];
            if (letter != '.') putBlock(game, view, column, top + line, codeOf(letter));
        }
}

Picture pictureOf(const core::Game& game, int rows)
{
    Picture picture;
    for (int row = kRows - rows + 1; row <= kRows; ++row) {
        std::string line;
        for (int column = 1; column <= kColumns; ++column) {
            const core::ColourCode code = game.well().cellColour[column][row];
            line += code == core::kEmpty ? '.' : static_cast<char>('A' + (code - core::kFirstCode));
        }
        picture.push_back(line);
    }
    return picture;
}

namespace {

std::string cell(int column, int row) { return "(" + std::to_string(column) + "," + std::to_string(row) + ")"; }

// The grids have a border around the playing cells. Side walls and row 0 must stay zero and
// nameless.
void checkBorders(const core::Well& well, std::vector<std::string>& problems)
{
    for (int row = 0; row <= kFloorRow; ++row)
        for (const int column : {0, kColumns + 1})
            if (well.cellColour[column][row] != 0 || !well.cellName[column][row].empty())
                problems.push_back("wall cell " + cell(column, row) + " written");
    for (int column = 1; column <= kColumns; ++column) {
        if (well.cellColour[column][0] != 0 || !well.cellName[column][0].empty())
            problems.push_back("row 0 cell " + cell(column, 0) + " written");
        // The floor must be nonzero, yet no colour code, so it counts as filled without passing
        // for a block.
        const core::ColourCode floor = well.cellColour[column][kFloorRow];
        if (floor == 0 || core::isColourCode(floor) || !well.cellName[column][kFloorRow].empty())
            problems.push_back("floor cell " + cell(column, kFloorRow) + " holds " + std::to_string(floor));
    }
}

// Runs of three or more, followed in all four directions from every block.
bool hasRun(const core::Well& well)
{
    // Down, down-right, down-left and right are enough: the opposite directions would find the
    // same runs from their other end. No step goes up, so the loop below needs no lower bound on
    // the row.
    constexpr std::array<std::array<int, 2>, 4> directions{{{0, 1}, {1, 1}, {-1, 1}, {1, 0}}};
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const core::ColourCode code = well.cellColour[column][row];
            if (code == 0) continue;
            for (const auto& [dc, dr] : directions) {
                int length = 1;
                int c = column + dc;
                int r = row + dr;
                // The bounds are tested before the cell is read, and counting stops at three
                // because longer runs change nothing.
                while (length < 3 && c >= 1 && c <= kColumns && r <= kRows && well.cellColour[c][r] == code) {
                    ++length;
                    c += dc;
                    r += dr;
                }
                if (length >= 3) return true;
            }
        }
    return false;
}

bool floats(const core::Well& well)
{
    // The bottom row is left out since it rests on the floor. Elsewhere a filled cell directly
    // above an empty one is enough.
    for (int column = 1; column <= kColumns; ++column)
        for (int row = 1; row < kRows; ++row)
            if (well.cellColour[column][row] != 0 && well.cellColour[column][row + 1] == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> wellProblems(const core::Game& game, const FakeView& view, const WellCheck& check)
{
    std::vector<std::string> problems;
    const core::Well& well = game.well();
    checkBorders(well, problems);

    std::map<std::string, int> uses;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const core::ColourCode code = well.cellColour[column][row];
            const std::string& name = well.cellName[column][row];
            if ((code == 0) != name.empty()) problems.push_back("colour and name disagree at " + cell(column, row));
            if (code != 0 && !core::isColourCode(code)) problems.push_back("no colour code at " + cell(column, row));
            if (name.empty()) continue;
            // Counted before the sprite lookup, so a name used twice is noticed even when its
            // sprite is missing.
            ++uses[name];
            const Sprite* sprite = view.find(name);
            if (!sprite) {
                problems.push_back("no sprite " + name + " for " + cell(column, row));
                continue;
            }
            const core::Rect home{core::cellLeft(column), core::cellTop(row), 500, 500};
            // A block listed in offCell skips the colour comparison as well as the position, but
            // its sprite must still exist.
            if (!check.positions || check.offCell.count(name) != 0) continue;
            if (!(sprite->rect == home)) problems.push_back(name + " is off its cell " + cell(column, row));
            if (sprite->code != code) problems.push_back(name + " shows another colour");
        }
    if (check.exact) {
        // The cells were checked for sprites above; this goes the other way, finding names shared
        // by cells and sprites that belong to none.
        for (const auto& [name, count] : uses)
            if (count > 1) problems.push_back(name + " names " + std::to_string(count) + " cells");
        for (const Sprite& sprite : view.sprites())
            if (uses.count(sprite.name) == 0 && check.otherSprites.count(sprite.name) == 0)
                problems.push_back("stray sprite " + sprite.name);
    }
    if (check.settled && floats(well)) problems.push_back("a block floats");
    if (check.settled && hasRun(well)) problems.push_back("a run is left");
    return problems;
}

}  // namespace stakari_test
