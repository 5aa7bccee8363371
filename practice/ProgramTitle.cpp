/*
 * The title reuses the derived base name; the caption cuts and lowers its own copy.
 */
#include "ProgramTitle.h"

#include "PathParts.h"
#include "UnitAuxFiles.h"
#include "Windows1252.h"

#include <algorithm>

std::string WindowTitle(const std::string& exeFileName) {
    return " " + DeriveExePaths(exeFileName).ExeBaseName;
}

std::string ApplicationTitle(const std::string& exeFileName) {
    std::string title = FileNameToWindows1252(FileNamePart(exeFileName));
    // Without a dot, find gives npos and substr keeps the whole name.
    title = title.substr(0, title.find('.'));
    if (title.size() > 1) {
        std::transform(title.begin() + 1, title.end(), title.begin() + 1, LowerCase1252);
    }
    return title;
}
