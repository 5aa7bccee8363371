#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The settings file held in memory: sections of lines, most of them "key=value" entries. It
// keeps every section and entry it does not know at its place, so a save never drops what
// another version of the program or the user put there. Names match without regard to
// Windows-1252 letter case; of several sections or keys with one name the last one counts.
//
// The file's lines are held in the file's own bytes, each rewritten in place into the form in
// which it is written back (with LF for CR LF), and what the program writes is kept beside
// them. So memory stays at the file's size and four bytes a section however short its lines,
// a write costs no more than finding its entry, wherever the entry goes, and writing the
// document back is one pass over those bytes with the written entries spliced in.
class IniDocument {
public:
    // Windows-1252 bytes. Lines end at CR LF, CR or LF; a NUL ends the text. Comments, blank
    // lines and lines before the first section header are dropped. Throws std::bad_alloc when
    // memory runs out and std::length_error for a text of 4 GiB and more. The bytes are taken
    // over and become the document's text.
    static IniDocument Parse(std::string bytes);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // A value that is not a whole number in the syntax of TextToInteger gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // Any non-zero number is true; a value that is no number gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Replaces the entry in place, or appends it to the section, or appends the section to the
    // document; the names are spelled as given. Throws std::bad_alloc when memory runs out.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Every line ends with CR LF, and each section is followed by one empty line.
    std::string Serialize() const;

private:
    struct Entry {
        std::string Key;
        std::string Value;
    };
    // Where the entry of a key is: a line of the text (its start), or the entry at that index
    // of those appended to its section.
    struct Place {
        size_t Line;
        size_t Appended;
    };

    size_t SectionCount() const;
    // The section's lines in the text, its header excluded.
    size_t BodyStart(size_t section) const;
    size_t BodyEnd(size_t section) const;
    std::string_view LineAt(size_t start) const;
    // The number of the last section of the name, or npos.
    size_t FindSection(std::string_view name) const;
    Place FindEntry(size_t section, std::string_view key) const;

    // The kept lines of the file as they are written back, each ending with LF.
    std::string text_;
    // Where each section's header line starts in the text, in order.
    std::vector<uint32_t> headers_;
    // The names of the sections that writes added, in order, after those of the text.
    std::vector<std::string> addedSections_;
    // Lines of the text that writes replaced, by their start.
    std::map<uint32_t, Entry> replaced_;
    // Entries that writes appended to a section, by the section's number.
    std::map<size_t, std::vector<Entry>> appended_;
};
