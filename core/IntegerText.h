#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a 32-bit signed integer: leading blanks, one optional sign, then decimal digits within
// the signed 32-bit range, or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and hexadecimal
// digits up to FFFFFFFF taken as a two's-complement pattern before the sign is applied.
// Nothing may follow the digits. Shared by the answer field and the settings reader.
std::optional<int32_t> TextToInteger(std::string_view text);
