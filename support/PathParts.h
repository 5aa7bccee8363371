#pragma once

#include <string>

// The two halves of a path at its last '/': the folder part keeps the '/' ("/opt/quiz/" for
// "/opt/quiz/quiz.exe"), so that folder part plus file name part is the path again. A path
// without '/' is all file name.
std::string FolderPart(const std::string& path);
std::string FileNamePart(const std::string& path);
