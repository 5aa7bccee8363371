#pragma once

#include <string_view>

// Letter case of Windows-1252 text as a Western European user locale sees it: besides A to Z
// the accented letters, Š, Œ, Ž and Ÿ have a partner of the other case. ß and µ have none.
char UpperCase1252(char c);
char LowerCase1252(char c);

// Equal when upper-cased character by character, so "ä" matches "Ä".
bool SameText1252(std::string_view a, std::string_view b);
