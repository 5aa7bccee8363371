#pragma once

#include <string>
#include <string_view>

// Windows-1252, the one character set of every text the program keeps: the settings file, the
// operator signs, captions, hints and messages are single bytes of it. Here is all the program
// knows about it: how its bytes read as Unicode, how text of other character sets becomes it,
// and the case of its letters.

// Every byte as its Unicode character, 0x80-0x9F included, and back. Characters that
// Windows-1252 lacks become '?'.
std::u16string Windows1252ToUtf16(std::string_view bytes);
std::string Utf16ToWindows1252(std::u16string_view text);

// Converts text from the named character set to Windows-1252. Characters that Windows-1252
// lacks are approximated or replaced by "?"; text that does not convert is kept as it is.
std::string TextToWindows1252(std::string_view text, const char* codeset);

// A file or folder name as the file system gives it (UTF-8, as everywhere else in the program)
// in Windows-1252. A name that is no UTF-8 is kept byte for byte.
std::string FileNameToWindows1252(std::string_view name);

// A path for a message, converted like a file name, except that a byte that is no part of a
// UTF-8 character shows as "?" and leaves the rest of the path as it would be without it: one
// stray byte in a folder name must not garble every umlaut of the path.
std::string PathToWindows1252(std::string_view path);

// Letter case as a Western European user locale sees it: besides A to Z the accented letters,
// Š, Œ, Ž and Ÿ have a partner of the other case. ß and µ have none.
char UpperCase1252(char c);
char LowerCase1252(char c);

// Equal when upper-cased character by character, so "ä" matches "Ä".
bool SameText1252(std::string_view a, std::string_view b);

// Case changes of the ASCII letters alone. Names from the environment and file extensions are
// ASCII by nature, and folding them must not depend on the locale the program runs in; the
// letters above 0x7F stay as they are.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
