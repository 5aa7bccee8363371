#pragma once

#include <string>
#include <string_view>

// Case changes of the ASCII letters alone. Names from the environment and file extensions are
// ASCII by nature, and folding them must not depend on the locale the program runs in; the
// Windows-1252 letters above 0x7F stay as they are.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
