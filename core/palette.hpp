#pragma once
// Block colours: codes 9..15 index the bright half of the classic 16-colour
// palette; 0 marks an empty cell.

#include <array>
#include <cstdint>

namespace core {

using ColourCode = std::int16_t;

constexpr ColourCode kEmpty = 0;
constexpr ColourCode kFirstCode = 9;
constexpr ColourCode kLastCode = 15;
constexpr int kMinColours = 3;
constexpr int kMaxColours = 7;

struct Rgb {
    std::uint8_t red, green, blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

constexpr bool isColourCode(int code) { return code >= kFirstCode && code <= kLastCode; }

// The colour of a code; black for anything that is no colour code.
constexpr Rgb rgbOf(int code)
{
    constexpr std::array<Rgb, 7> bright{{
        {0, 0, 255},     // 9 blue
        {0, 255, 0},     // 10 green
        {0, 255, 255},   // 11 cyan
        {255, 0, 0},     // 12 red
        {255, 0, 255},   // 13 magenta
        {255, 255, 0},   // 14 yellow
        {255, 255, 255}, // 15 white
    }};
    return isColourCode(code) ? bright[static_cast<std::size_t>(code - kFirstCode)] : Rgb{0, 0, 0};
}

}  // namespace core
