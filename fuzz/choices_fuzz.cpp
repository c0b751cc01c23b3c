// Fuzzes the rules that turn a hand-edited number into a menu item: the
// number as Val reads it (or a raw double: NaN, infinities, subnormals), its
// rounding half to even under every rounding mode, and the item it names in
// the game's ranges and in arbitrary small ones.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/choices.hpp"
#include "settings/number.hpp"

namespace {

void require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Half to even by the hardware's own rounding, the default mode's: the
// reference the rule must agree with under any mode.
double nearestEven(double x)
{
    std::fesetround(FE_TONEAREST);
    return std::nearbyint(x);
}

void checkRounding(double x)
{
    const double expected = nearestEven(x);
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        const double rounded = settings::roundHalfEven(x);
        std::fesetround(FE_TONEAREST);
        require(std::isnan(x) ? std::isnan(rounded) : rounded == expected,
                "a number rounds half to even, whatever the rounding mode");
    }
}

void checkItem(double x, int first, int last, int fallback)
{
    const int item = settings::menuItem(x, first, last, fallback);
    require(item == fallback || (item >= first && item <= last), "a stored number gives an item or the fallback");
    if (item != fallback) require(std::fabs(item - x) <= 0.5, "an item is the stored number rounded");
    if (!(x > first - 1 && x < last + 1)) require(item == fallback, "a number far out of range gives the fallback");
    if (x == std::floor(x) && x >= first && x <= last) require(item == x, "an item's own number gives that item");
}

}  // namespace

// The first byte chooses how the rest is read: odd, its first eight bytes
// as a double; even, as a stored value's text. The next two, when there,
// give a range of their own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    double x = 0;
    if ((data[0] & 1) != 0) {
        if (rest.size() < sizeof x) return 0;
        std::memcpy(&x, rest.data(), sizeof x);
    } else {
        x = settings::val(rest);
        require(!std::isnan(x), "a stored number is never NaN");
    }
    checkRounding(x);
    const core::Choices defaults;
    checkItem(x, core::kMinColours, core::kMaxColours, defaults.colourCount);
    checkItem(x, core::kFirstPicture, core::kLastPicture, defaults.pictureMode);
    if (rest.size() >= 2) {
        const int first = static_cast<std::int8_t>(rest[0]);
        const int last = first + static_cast<std::uint8_t>(rest[1]) % 16;
        checkItem(x, first, last, first - 1);
    }
    return 0;
}
