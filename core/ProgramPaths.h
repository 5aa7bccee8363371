#pragma once

#include <string>

// Where the program runs from and where its settings file lies.
struct ProgramPaths {
    std::string ExeFileName;
    std::string ExeDir;
    std::string ExeBaseName;
    std::string IniFileName;
};
