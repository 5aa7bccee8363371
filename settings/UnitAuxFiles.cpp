#include "UnitAuxFiles.h"

#include "FileBytes.h"
#include "FileDescriptor.h"
#include "PathParts.h"
#include "Windows1252.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool DirectoryExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool RegularFileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool FileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool HasVisibleCharacter(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x20) {
            return true;
        }
    }
    return false;
}

// Makes a folder present from the top down. Paths of fewer than three characters and paths
// that are their own folder part ("/" and the like) count as present; when a level cannot be
// made, the levels below it are not tried.
bool ForceDirectories(std::string path) {
    if (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    if (path.size() < 3 || DirectoryExists(path) || FolderPart(path) == path) {
        return true;
    }
    return ForceDirectories(FolderPart(path)) && ::mkdir(path.c_str(), 0777) == 0;
}

// Copies a file to a target that must not exist yet. A copy that breaks off is removed, so
// that a half-written settings file never takes the place of a missing one.
void CopyFileIfTargetMissing(const std::string& source, const std::string& target) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!in.IsOpen() || ::fstat(in.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    FileDescriptor out(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (!out.IsOpen()) {
        return;
    }
    bool copied = true;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(in.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            copied = count == 0;
            break;
        }
        if (WriteAll(out.Get(), std::string_view(buffer, static_cast<size_t>(count))) != 0) {
            copied = false;
            break;
        }
    }
    if (out.Close() != 0 || !copied) {
        ::unlink(target.c_str());
    }
}

} // namespace

ExePaths DeriveExePaths(const std::string& exeFileName) {
    ExePaths paths;
    paths.ExeFileName = exeFileName;
    paths.ExeDir = FolderPart(exeFileName);
    const std::string fileName = FileNamePart(exeFileName);
    paths.ExeBaseName = fileName.substr(0, fileName.rfind('.'));
    return paths;
}

std::string GetUserIniFileName(const std::string& MakerFolder, const std::string& ExeDir,
                               const std::string& ExeBaseName, bool CopyIfMissing,
                               const UserFolders& folders) {
    const std::string defaultPath = ExeDir + ExeBaseName + ".ini";

    // The configuration home is taken as it is; only the fallback variable must hold more
    // than blanks and control characters, and then it too is used untrimmed.
    std::string baseFolder = folders.ConfigurationHome();
    bool found = !baseFolder.empty();
    if (!found) {
        baseFolder = folders.AppDataVariable();
        found = HasVisibleCharacter(baseFolder);
    }
    if (!found) {
        return defaultPath;
    }

    const std::string userFolder = baseFolder + "/" + MakerFolder + "/" + ExeBaseName;
    if (!DirectoryExists(userFolder)) {
        ForceDirectories(userFolder);
    }
    if (!DirectoryExists(userFolder)) {
        return defaultPath;
    }
    const std::string result = userFolder + "/" + ExeBaseName + ".ini";

    if (CopyIfMissing && !SameText1252(result, defaultPath) && !FileExists(result) &&
        FileExists(defaultPath)) {
        CopyFileIfTargetMissing(defaultPath, result);
    }
    return result;
}

std::string GetPresetIniFileName(const std::string& MakerFolder, const std::string& ExeBaseName,
                                 const std::vector<std::string>& configurationDirs) {
    for (const std::string& folder : configurationDirs) {
        const std::string path =
            folder + "/" + MakerFolder + "/" + ExeBaseName + "/" + ExeBaseName + ".ini";
        if (RegularFileExists(path)) {
            return path;
        }
    }
    return {};
}
