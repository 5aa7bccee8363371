#pragma once

#include "Windows1252.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The window's side of the program's Windows-1252 texts: Qt shows and edits QStrings. Only the
// wrapping lives here, since the layers below know no Qt; the character set is Windows1252.h's.
inline QString FromCp1252(std::string_view bytes) {
    return QString::fromStdU16String(Windows1252ToUtf16(bytes));
}

// Characters outside Windows-1252 become '?'.
inline std::string ToCp1252(QStringView text) {
    return Utf16ToWindows1252(std::u16string_view(text.utf16(), size_t(text.size())));
}
