#pragma once
// A game on the fake view. Its generator makes every piece blue, green, cyan
// from top to bottom, so pieces stacked in one column never clear: with no
// input the first four fill column 3 and the fifth ends the game.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/game.hpp"
#include "fake_view.hpp"
#include "game_access.hpp"

namespace stakari_test {

constexpr core::ColourCode kBlue = 9, kGreen = 10, kCyan = 11, kRed = 12, kMagenta = 13, kYellow = 14;

using core::Key;

// The Russian texts of the game-over and pause boxes.
const std::string kGameOver = "Вот и приплыли!";
const std::string kPauseBox = "         Пауза ! ";

class GameTest : public ::testing::Test {
protected:
    // The log starts after the game's construction, which seeds the draw.
    GameTest()
    {
        game.setColourCount(7);
        view.clearLog();
    }

    // A running game with its first piece just made, outside the game loop;
    // the log starts empty.
    void spawnFirstPiece()
    {
        Access::well(game).reset();
        Access::running(game) = true;
        game.drawNextColours();
        game.spawnPiece();
        view.clearLog();
    }

    // The calls from piece n's first addBlock up to the next piece's.
    std::vector<std::string> pieceLog(int piece) const
    {
        std::vector<std::string> entries;
        int addBlocks = 0;
        for (const std::string& entry : view.log()) {
            if (entry.rfind("AddBlock ", 0) == 0) ++addBlocks;
            const int current = (addBlocks + 2) / 3;
            if (current == piece) entries.push_back(entry);
            if (current > piece) break;
        }
        return entries;
    }

    FakeView view;
    ScriptedRandom random{drawsFor({kBlue, kGreen, kCyan}, 7)};
    core::Game game{view, view, view, random};
};

}  // namespace stakari_test
