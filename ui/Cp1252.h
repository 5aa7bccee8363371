#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program keeps its texts as Windows-1252 bytes (the settings file's encoding); these turn
// them into Qt strings for display and back. All 256 codes map, 0x80-0x9F included.
QString FromCp1252(std::string_view bytes);
// Characters outside Windows-1252 become '?'.
std::string ToCp1252(const QString& text);
