#pragma once
// The state of a game as the rules tests set it up by hand: a running game
// outside the game loop, a well, a piece in a given place, a flag raised.

#include "core/game.hpp"

namespace core {

struct GameTestAccess {
    static Well& well(Game& game) { return game.well_; }
    static Piece& piece(Game& game) { return game.piece_; }
    static bool& running(Game& game) { return game.running_; }
    static bool& fastDrop(Game& game) { return game.fastDrop_; }
    static bool& clearing(Game& game) { return game.clearing_; }
    static std::int16_t& removedLastPass(Game& game) { return game.removedLastPass_; }
    static std::int32_t& score(Game& game) { return game.score_; }
};

}  // namespace core

namespace stakari_test {

using Access = core::GameTestAccess;

}  // namespace stakari_test
