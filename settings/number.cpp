#include "settings/number.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace settings {
namespace {

// Reads a text byte by byte, stepping over the bytes Val ignores.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // The next byte that counts; NUL at the end, which stops a number just as
    // a NUL in the text does.
    char peek()
    {
        while (pos_ < text_.size() && ignored(text_[pos_])) ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void next() { ++pos_; }
    // Takes the next byte when it is `c`, a capital, in either case.
    bool take(char c)
    {
        if (upper(peek()) != c) return false;
        next();
        return true;
    }

private:
    static bool ignored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

int digitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 99;
}

// The digits after &H or &O. Such a number is an Integer while it fits 16
// bits and a Long while it fits 32, both two's complement, so &HFFFF is -1
// and &H10000 is 65536; a wider one overflows.
double radixInteger(Cursor& in, int base)
{
    constexpr std::uint64_t longMax = 0xFFFF'FFFF;
    std::uint64_t value = 0;
    for (int d; (d = digitValue(in.peek())) < base; in.next())
        if (value <= longMax) value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (value > longMax) return HUGE_VAL;
    if (value <= 0xFFFF) return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
}

void appendDigits(Cursor& in, std::string& out)
{
    for (char c; (c = in.peek()) >= '0' && c <= '9'; in.next()) out += c;
}

// The exponent's digits, held at a bound far beyond any double so that a
// thousand-digit exponent cannot overflow.
long long exponentDigits(Cursor& in)
{
    long long value = 0;
    for (char c; (c = in.peek()) >= '0' && c <= '9'; in.next())
        if (value < 1'000'000'000) value = value * 10 + (c - '0');
    return value;
}

// The power of ten just above the magnitude of the mantissa `digits` (sign
// stripped, with or without a point) times 10^exponent; tells an overflow
// from an underflow when the conversion is out of range.
long long order(std::string_view digits, long long exponent)
{
    const auto point = std::min(digits.find('.'), digits.size());
    const auto first = digits.find_first_not_of("0.");
    if (first == std::string_view::npos) return 0;
    const auto shift = static_cast<long long>(point) - static_cast<long long>(first);
    return exponent + (first < point ? shift : shift + 1);
}

// Sign, digits, point, digits, exponent: gathered as plain text and converted
// by from_chars, which rounds correctly and ignores the locale's decimal point.
double decimal(Cursor& in)
{
    std::string text;
    if (in.take('-'))
        text += '-';
    else
        in.take('+');
    const auto mantissaStart = text.size();
    appendDigits(in, text);
    if (in.take('.')) {
        text += '.';
        appendDigits(in, text);
    }
    const std::string_view mantissa = std::string_view(text).substr(mantissaStart);
    if (mantissa.find_first_of("0123456789") == std::string_view::npos) return 0;

    long long exponent = 0;
    if (in.take('E') || in.take('D')) {
        const bool negative = in.take('-');
        if (!negative) in.take('+');
        exponent = negative ? -exponentDigits(in) : exponentDigits(in);
    }
    const long long magnitude = order(mantissa, exponent);
    text += 'e';
    text += std::to_string(exponent);

    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        value = std::copysign(magnitude > 0 ? HUGE_VAL : 0.0, text[0] == '-' ? -1.0 : 1.0);
    return value;
}

}  // namespace

double val(std::string_view text)
{
    Cursor in(text);
    if (!in.take('&')) return decimal(in);
    if (in.take('H')) return radixInteger(in, 16);
    if (in.take('O')) return radixInteger(in, 8);
    return 0;
}

double roundHalfEven(double x)
{
    const double down = std::floor(x);
    const double fraction = x - down;
    if (fraction != 0.5) return std::round(x);
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

int menuItem(double x, int first, int last, int fallback)
{
    if (!(x > first - 1 && x < last + 1)) return fallback;
    const double rounded = roundHalfEven(x);
    return rounded >= first && rounded <= last ? static_cast<int>(rounded) : fallback;
}

}  // namespace settings
