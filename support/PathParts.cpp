/*
 * Both halves split at the index just after the last '/', or at 0 when there is none. For "a/"
 * that index is 2, so the file name part is empty.
 */
#include "PathParts.h"

namespace {

size_t FileNameStart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string FolderPart(const std::string& path) {
    return path.substr(0, FileNameStart(path));
}

std::string FileNamePart(const std::string& path) {
    return path.substr(FileNameStart(path));
}
