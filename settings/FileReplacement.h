#pragma once

#include <string>
#include <string_view>

struct FileReplacementResult {
    enum class Failure {
        None,
        Create, // the file or its temporary cannot be created, or the file is not writable
        Write,  // fewer bytes reached the disk than the text holds
    };
    Failure failure = Failure::None;
    int error = 0; // the system's error code of the failed step
};

// Gives the file at a path new contents without ever leaving it half written: the text goes
// into a temporary file in the same folder, reaches the disk, and is renamed over the file.
// Whatever fails, the temporary file is removed and the old file stays as it was; temporary
// files that earlier saves of the same user, killed half-way, left behind are removed as well.
// Where the folder takes no new file, an existing writable file is rewritten in place, and its
// old bytes are put back if the new ones do not fit. A file-size limit fails the write instead
// of ending the process. A symbolic link stays a link and its target is replaced, as far as
// the link may be followed (see LinkRule.h). An existing file keeps its owner and permission
// bits where the file system has them. A path that names a folder, a device, a pipe or a
// socket is refused.
FileReplacementResult ReplaceFileContents(const std::string& path, std::string_view bytes);
