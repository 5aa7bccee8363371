#pragma once

#include <string>
#include <string_view>

// Converts text from the named character set to Windows-1252, the character set of every text
// the window shows. Characters that Windows-1252 lacks are approximated or replaced by "?";
// text that does not convert is kept as it is.
std::string TextToWindows1252(std::string_view text, const char* codeset);

// A file or folder name as the file system gives it (UTF-8, as everywhere else in the program)
// in Windows-1252. A name that is no UTF-8 is kept byte for byte.
std::string FileNameToWindows1252(std::string_view name);

// A path for a message, converted like a file name, except that a byte that is no part of a
// UTF-8 character shows as "?" and leaves the rest of the path as it would be without it: one
// stray byte in a folder name must not garble every umlaut of the path.
std::string PathToWindows1252(std::string_view path);
