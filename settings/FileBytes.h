#pragma once

#include <string>
#include <string_view>

struct FileReadResult {
    enum class Outcome { Read, NoFile, Failed };
    Outcome outcome = Outcome::NoFile;
    std::string bytes;
    int error = 0; // the system's error code when the read failed
};

// Reads the regular file at a path whole. A missing path, a folder and anything else that is
// not a regular file (a pipe would block, a device never ends) count as no file. A symbolic
// link is not followed and fails the read with ELOOP: links are resolved first, by the rule of
// LinkRule.h, and one put in place after that is not read through. Throws
// std::bad_alloc when the file does not fit in memory.
FileReadResult ReadWholeFile(const std::string& path);

// Reads a regular file of at most maxBytes whole, through symbolic links. A missing path and
// anything that is not a regular file count as no file, as above; a larger file fails the read
// with EFBIG, and one that grows beyond the bound while it is read is not read further.
FileReadResult ReadSmallFile(const std::string& path, size_t maxBytes);

// Writes every byte, resuming after interruptions and short writes. Returns 0 or the error
// code of the write that failed; a write that makes no progress counts as running out of space.
int WriteAll(int fd, std::string_view bytes);
