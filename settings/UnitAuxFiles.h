#pragma once

#include "UserFolders.h"

#include <string>
#include <vector>

// The three paths derived from the running program's file name. '/' separates folders.
struct ExePaths {
    std::string ExeFileName;
    std::string ExeDir;      // up to and including the last '/'; empty when there is none
    std::string ExeBaseName; // the file name without its last extension
};

ExePaths DeriveExePaths(const std::string& exeFileName);

// The settings file's full path: <application-data folder>/<MakerFolder>/<ExeBaseName>/
// <ExeBaseName>.ini when an application-data folder is known and that folder exists or can be
// created, otherwise <ExeDir><ExeBaseName>.ini beside the program. With CopyIfMissing a file
// beside the program is copied to a per-user location that has none yet. Reports nothing.
std::string GetUserIniFileName(const std::string& MakerFolder, const std::string& ExeDir,
                               const std::string& ExeBaseName, bool CopyIfMissing,
                               const UserFolders& folders);

// The administrator's preset of the settings: <folder>/<MakerFolder>/<ExeBaseName>/
// <ExeBaseName>.ini, the same path below a system configuration folder as the user's file
// below the user's, in the first of the folders where that path leads to a regular file.
// Folders where it is missing, a folder itself or a pipe, device or broken link do not hold a
// preset, and the next one is asked. Empty when none holds one. Creates and writes nothing.
std::string GetPresetIniFileName(const std::string& MakerFolder, const std::string& ExeBaseName,
                                 const std::vector<std::string>& configurationDirs);
