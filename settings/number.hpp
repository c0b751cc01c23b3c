#pragma once

#include <string_view>

namespace settings {

// The leading number of a stored value, read the way BASIC's Val reads it, so
// that a hand-edited file loads as it always has: blanks, tabs and line feeds
// are skipped wherever they stand ("1 2" is 12); an optional sign, decimal
// point and exponent (E or D); &H and &O introduce hexadecimal and octal
// integers, 16-bit while they fit and then 32-bit, two's complement (&HFFFF
// is -1). Reading stops at the first byte that cannot continue the number;
// no number at all gives 0. Overflow gives an infinity, never an error.
double val(std::string_view text);

// x rounded to the nearest integer, a half to the even one, whatever the
// floating-point rounding mode is.
double roundHalfEven(double x);

// The stored number x as a menu item numbered first .. last. A hand-edited
// fraction strictly between first - 1 and last + 1 is rounded half to even;
// when that names no item the fallback is taken, so that the number kept and
// the check mark shown always agree.
int menuItem(double x, int first, int last, int fallback);

}  // namespace settings
