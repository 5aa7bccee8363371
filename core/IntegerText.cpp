/*
 * Parses integer text from the answer field or the settings into a 32-bit signed value.
 * TextToInteger strips leading spaces and one sign, then chooses ReadHex or ReadDecimal by the
 * prefix. Each reader accumulates in 64 bits and gives nothing on an empty digit run, on the first
 * character that is not a digit, or as soon as the value passes its limit. The sign is applied
 * last, to the unsigned magnitude.
 */
#include "IntegerText.h"

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<uint32_t> ReadHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checking after each digit keeps the 64-bit accumulator far from overflowing; a ninth
        // nonzero hex digit already fails.
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

// Magnitude of a decimal number; at most 2^31 so that the negative limit fits.
std::optional<uint32_t> ReadDecimal(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // The negative side allows one more value: "-2147483648" reads, while "2147483648" does not.
    const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

} // namespace

std::optional<int32_t> TextToInteger(std::string_view text) {
    // Only spaces count as leading blanks; text made of blanks alone reads as nothing, and
    // trailing blanks make the digits fail.
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(pos);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    std::optional<uint32_t> magnitude;
    // The sign comes before the prefix, so "-$10" has magnitude 16 and reads as -16.
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        magnitude = ReadHex(text.substr(1));
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        magnitude = ReadHex(text.substr(2));
    } else {
        magnitude = ReadDecimal(text, negative);
    }
    if (!magnitude) {
        return std::nullopt;
    }
    // Unsigned negation wraps, which is exactly the two's-complement sign change; it also keeps
    // -2147483648 and negated hexadecimal patterns free of signed overflow.
    const uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    // Example: "0xFFFFFFFF" gives the pattern -1, and "-0xFFFFFFFF" gives 0 - 0xFFFFFFFF, which
    // wraps to 1.
    return static_cast<int32_t>(bits);
}
