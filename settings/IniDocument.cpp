#include "IniDocument.h"

#include "IntegerText.h"
#include "Windows1252Case.h"

#include <algorithm>

namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits at CR LF, lone CR and lone LF. A text that ends with a line break has no empty line
// after it; empty lines are dropped anyway.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, pos - start));
            pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            start = pos;
        } else {
            ++pos;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Searching from the back makes the last of several equal names the one that counts.
template <typename Range, typename Matches>
auto FindLast(Range& range, Matches matches) -> decltype(&*range.begin()) {
    const auto found = std::find_if(range.rbegin(), range.rend(), matches);
    return found == range.rend() ? nullptr : &*found;
}

} // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    const size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
    }

    IniDocument document;
    for (const std::string_view rawLine : SplitLines(bytes)) {
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            document.sections_.push_back(
                Section{std::string(Trim(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        if (document.sections_.empty()) {
            continue;
        }
        Section& section = document.sections_.back();
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            section.Lines.push_back(Line{std::string(line), {}, false});
        } else {
            section.Lines.push_back(Line{std::string(Trim(line.substr(0, equals))),
                                         std::string(Trim(line.substr(equals + 1))), true});
        }
    }
    return document;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    return FindLast(sections_, [name](const Section& s) { return SameText1252(s.Name, name); });
}

IniDocument::Section* IniDocument::FindSection(std::string_view name) {
    return FindLast(sections_, [name](const Section& s) { return SameText1252(s.Name, name); });
}

const IniDocument::Line* IniDocument::FindEntry(const Section& section, std::string_view key) {
    return FindLast(section.Lines,
                    [key](const Line& l) { return l.IsEntry && SameText1252(l.Name, key); });
}

IniDocument::Line* IniDocument::FindEntry(Section& section, std::string_view key) {
    return FindLast(section.Lines,
                    [key](const Line& l) { return l.IsEntry && SameText1252(l.Name, key); });
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const Section* found = FindSection(section);
    const Line* entry = found ? FindEntry(*found, key) : nullptr;
    return std::string(entry ? std::string_view(entry->Value) : def);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t def) const {
    return TextToInteger(ReadString(section, key, {})).value_or(def);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    Section* found = FindSection(section);
    if (!found) {
        found = &sections_.emplace_back(Section{std::string(section), {}});
    }
    Line line{std::string(key), std::string(value), true};
    if (Line* entry = FindEntry(*found, key)) {
        *entry = std::move(line);
    } else {
        found->Lines.push_back(std::move(line));
    }
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniDocument::Serialize() const {
    static constexpr std::string_view LineEnd = "\r\n";
    std::string text;
    for (const Section& section : sections_) {
        text.append("[").append(section.Name).append("]").append(LineEnd);
        for (const Line& line : section.Lines) {
            text.append(line.Name);
            if (line.IsEntry) {
                text.append("=").append(line.Value);
            }
            text.append(LineEnd);
        }
        text.append(LineEnd);
    }
    return text;
}
