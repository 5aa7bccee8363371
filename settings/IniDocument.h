#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings file held in memory: sections of lines, most of them "key=value" entries. It
// keeps every section and entry it does not know at its place, so a save never drops what
// another version of the program or the user put there. Names match without regard to
// Windows-1252 letter case; of several sections or keys with one name the last one counts.
class IniDocument {
public:
    // Windows-1252 bytes. Lines end at CR LF, CR or LF; a NUL ends the text. Comments, blank
    // lines and lines before the first section header are dropped. The document keeps the bytes
    // as its one buffer and only notes where each name and value lies in it, so a file of
    // millions of short lines costs little more than its own size. Throws std::bad_alloc when
    // memory runs out and std::length_error for a text of 4 GiB and more.
    static IniDocument Parse(std::string bytes);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // A value that is not a whole number in the syntax of TextToInteger gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // Any non-zero number is true; a value that is no number gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Replaces the entry in place, or appends it to the section, or appends the section to the
    // document; the names are spelled as given. Throws as Parse does.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Every line ends with CR LF, and each section is followed by one empty line.
    std::string Serialize() const;

private:
    // Where a name or a value lies in the buffer.
    struct Span {
        uint32_t Start = 0;
        uint32_t Length = 0;
    };
    enum class Kind : uint8_t { Header, Entry, Plain };
    // A section header (Name is the section's name), an entry, or a line that is neither (Name
    // is its whole text). Sections are the runs of lines from one header to the next.
    struct Line {
        Span Name;
        Span Value;
        Kind Type = Kind::Plain;
    };

    std::string_view Text(Span span) const;
    Span Append(std::string_view text);
    // The index of the header, or npos.
    size_t FindSection(std::string_view name) const;
    // The index of the section's line after its last one.
    size_t SectionEnd(size_t header) const;
    size_t FindEntry(size_t header, std::string_view key) const;

    std::string buffer_;
    std::vector<Line> lines_;
};
