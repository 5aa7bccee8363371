#include "ModuleFileCheck.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sound module with its libraries' parts that it links in is a few megabytes; anything far
// beyond that is not ours.
constexpr off_t LargestModuleBytes = off_t{64} << 20;
// More headers than any linker writes for a module.
constexpr std::uint32_t MostHeaders = 1 << 16;

constexpr unsigned char NativeData =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
constexpr unsigned char NativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

template <typename T> bool ReadAt(int fd, std::uint64_t offset, T& value) {
    return pread(fd, &value, sizeof value, static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(sizeof value);
}

// Whether count entries of entrySize bytes from offset on end inside a file of fileSize bytes;
// the sizes are bounded, so nothing overflows.
bool TableFits(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize,
               std::uint64_t fileSize) {
    return offset <= fileSize && count <= MostHeaders && count * entrySize <= fileSize - offset;
}

bool RangeFits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

bool HeaderIsNative(const ElfW(Ehdr) & header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == NativeClass && header.e_ident[EI_DATA] == NativeData &&
           header.e_ident[EI_VERSION] == EV_CURRENT && header.e_type == ET_DYN &&
           header.e_version == EV_CURRENT && header.e_ehsize == sizeof(ElfW(Ehdr)) &&
           header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum > 0 &&
           header.e_phnum != PN_XNUM;
}

bool SegmentsFit(int fd, const ElfW(Ehdr) & header, std::uint64_t fileSize) {
    if (!TableFits(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), fileSize)) {
        return false;
    }
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!ReadAt(fd, header.e_phoff + i * sizeof segment, segment) ||
            !RangeFits(segment.p_offset, segment.p_filesz, fileSize)) {
            return false;
        }
    }
    return true;
}

// A file without section headers names none; with more than fit the header's count, the first
// section header holds the real count.
bool SectionHeadersFit(int fd, const ElfW(Ehdr) & header, std::uint64_t fileSize) {
    if (header.e_shoff == 0) {
        return header.e_shnum == 0;
    }
    if (header.e_shentsize != sizeof(ElfW(Shdr)) ||
        !TableFits(header.e_shoff, 1, sizeof(ElfW(Shdr)), fileSize)) {
        return false;
    }
    std::uint64_t count = header.e_shnum;
    if (count == 0) {
        ElfW(Shdr) first{};
        if (!ReadAt(fd, header.e_shoff, first)) {
            return false;
        }
        count = first.sh_size;
    }
    return TableFits(header.e_shoff, count, sizeof(ElfW(Shdr)), fileSize);
}

} // namespace

bool IsCompleteModuleFile(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < static_cast<off_t>(sizeof(ElfW(Ehdr))) ||
        status.st_size > LargestModuleBytes) {
        return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header{};
    return ReadAt(fd, 0, header) && HeaderIsNative(header) && SegmentsFit(fd, header, fileSize) &&
           SectionHeadersFit(fd, header, fileSize);
}
