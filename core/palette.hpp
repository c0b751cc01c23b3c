#pragma once
// Block colours: codes 9..15 index the bright half of the classic 16-colour
// palette; 0 marks an empty cell.

#include <array>
#include <cstdint>

#include "core/choices.hpp"

namespace core {

using ColourCode = std::int16_t;

constexpr ColourCode kEmpty = 0;
constexpr ColourCode kFirstCode = 9;
constexpr ColourCode kLastCode = 15;

struct Rgb {
    std::uint8_t red, green, blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

constexpr bool isColourCode(int code) { return code >= kFirstCode && code <= kLastCode; }
constexpr ColourCode kYellow = 14;

// The codes a game of `colourCount` colours (kMinColours..kMaxColours) draws,
// one for each slot of the draw: the first colourCount codes, except that
// five colours play yellow in blue's slot.
struct CodesInPlay {
    std::array<ColourCode, kMaxColours> codes{};
    int count = 0;

    constexpr ColourCode operator[](int slot) const { return codes[static_cast<std::size_t>(slot)]; }
    // The slot of a code, or -1 for a code not in play.
    constexpr int slotOf(int code) const
    {
        for (int slot = 0; slot < count; ++slot)
            if ((*this)[slot] == code) return slot;
        return -1;
    }
    constexpr bool contains(int code) const { return slotOf(code) >= 0; }
};

constexpr CodesInPlay codesInPlay(int colourCount)
{
    CodesInPlay inPlay;
    inPlay.count = colourCount;
    for (int slot = 0; slot < colourCount; ++slot)
        inPlay.codes[static_cast<std::size_t>(slot)] = static_cast<ColourCode>(kFirstCode + slot);
    if (colourCount == 5) inPlay.codes[0] = kYellow;
    return inPlay;
}

// The colour of a code; black for anything that is no colour code.
constexpr Rgb rgbOf(int code)
{
    constexpr std::array<Rgb, 7> bright{{
        {0, 0, 255},      // 9 blue
        {0, 255, 0},      // 10 green
        {0, 255, 255},    // 11 cyan
        {255, 0, 0},      // 12 red
        {255, 0, 255},    // 13 magenta
        {255, 255, 0},    // 14 yellow
        {255, 255, 255},  // 15 white
    }};
    return isColourCode(code) ? bright[static_cast<std::size_t>(code - kFirstCode)] : Rgb{0, 0, 0};
}

}  // namespace core
