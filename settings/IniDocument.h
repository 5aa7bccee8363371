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
    // lines and lines before the first section header are dropped.
    static IniDocument Parse(std::string_view bytes);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // A value that is not a whole number in the syntax of TextToInteger gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // Any non-zero number is true; a value that is no number gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Replaces the entry in place, or appends it to the section, or appends the section to the
    // document; the names are spelled as given.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Every line ends with CR LF, and each section is followed by one empty line.
    std::string Serialize() const;

private:
    struct Line {
        // The key of an entry, or the whole text of a line that is no entry.
        std::string Name;
        std::string Value;
        bool IsEntry = false;
    };
    struct Section {
        std::string Name;
        std::vector<Line> Lines;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    static const Line* FindEntry(const Section& section, std::string_view key);
    static Line* FindEntry(Section& section, std::string_view key);

    std::vector<Section> sections_;
};
