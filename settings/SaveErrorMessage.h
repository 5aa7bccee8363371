#pragma once

#include <string>
#include <string_view>

// The texts of a failed save, in Windows-1252 like every text the window shows; a byte of the
// path that is no UTF-8 shows as "?". The system's own words for an error are taken in the
// user's language where the system has them.

// The file cannot be created, or an existing one cannot be written.
std::string CreateErrorMessage(const std::string& path, int error);
// The existing file cannot be read; nothing has been written.
std::string OpenErrorMessage(const std::string& path, int error);
// Fewer bytes could be written than the text holds.
std::string StreamWriteErrorMessage();

// The text of the error box: the message with a closing "." unless it already ends in a
// character at or below "." (a blank, a quote, a full stop and the like).
std::string ErrorBoxText(std::string message);

// The system's text for an error code in the user's language, made fit to end a sentence of
// the message: see MessagePartFromSystemText.
std::string SystemErrorText(int error);

// Converts a system text from its character set to Windows-1252 (characters that Windows-1252
// lacks approximated or replaced by "?"; text that does not convert is kept as it is) and
// removes trailing blanks, control characters and full stops.
std::string MessagePartFromSystemText(std::string_view text, const char* codeset);
