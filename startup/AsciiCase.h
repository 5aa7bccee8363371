#pragma once

#include <string>
#include <string_view>

// Case changes of the ASCII letters alone, so that reading a locale name does not depend on the
// locale the program runs in.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
