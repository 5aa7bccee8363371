#include "IniDocument.h"

#include "IntegerText.h"
#include "Windows1252Case.h"

#include <limits>
#include <stdexcept>

namespace {

constexpr size_t NotFound = std::numeric_limits<size_t>::max();
// Offsets into the buffer are 32 bits wide, which keeps every line small.
constexpr size_t MaxBufferSize = std::numeric_limits<uint32_t>::max();
// Room for the program's own sections and entries, so that a save after loading a huge file
// does not move every line or every byte once more.
constexpr size_t WriteRoomLines = 32;
constexpr size_t WriteRoomBytes = 4096;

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

bool IsHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Calls keep with every trimmed line that the document keeps: not empty, no comment, not before
// the first section header. Lines end at CR LF, lone CR and lone LF.
template <typename Keep> void ForEachKeptLine(std::string_view text, Keep keep) {
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(start, end - start));
        start =
            end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        inSection = inSection || IsHeader(line);
        if (inSection) {
            keep(line);
        }
    }
}

} // namespace

IniDocument IniDocument::Parse(std::string bytes) {
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos) {
        bytes.resize(nul);
    }
    if (bytes.size() > MaxBufferSize - WriteRoomBytes) {
        throw std::length_error("settings text too large");
    }

    IniDocument document;
    document.buffer_ = std::move(bytes);
    document.buffer_.reserve(document.buffer_.size() + WriteRoomBytes);
    const std::string_view text = document.buffer_;
    size_t count = 0;
    ForEachKeptLine(text, [&count](std::string_view) { ++count; });
    document.lines_.reserve(count + WriteRoomLines);

    const auto spanOf = [&text](std::string_view part) {
        return Span{static_cast<uint32_t>(part.data() - text.data()),
                    static_cast<uint32_t>(part.size())};
    };
    ForEachKeptLine(text, [&](std::string_view line) {
        if (IsHeader(line)) {
            document.lines_.push_back(
                Line{spanOf(Trim(line.substr(1, line.size() - 2))), {}, Kind::Header});
            return;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            document.lines_.push_back(Line{spanOf(line), {}, Kind::Plain});
        } else {
            document.lines_.push_back(Line{spanOf(Trim(line.substr(0, equals))),
                                           spanOf(Trim(line.substr(equals + 1))), Kind::Entry});
        }
    });
    return document;
}

std::string_view IniDocument::Text(Span span) const {
    return std::string_view(buffer_).substr(span.Start, span.Length);
}

IniDocument::Span IniDocument::Append(std::string_view text) {
    if (text.size() > MaxBufferSize - buffer_.size()) {
        throw std::length_error("settings text too large");
    }
    const Span span{static_cast<uint32_t>(buffer_.size()), static_cast<uint32_t>(text.size())};
    buffer_.append(text);
    return span;
}

// Searching from the back makes the last of several equal names the one that counts.
size_t IniDocument::FindSection(std::string_view name) const {
    for (size_t i = lines_.size(); i-- > 0;) {
        if (lines_[i].Type == Kind::Header && SameText1252(Text(lines_[i].Name), name)) {
            return i;
        }
    }
    return NotFound;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t end = header + 1;
    while (end < lines_.size() && lines_[end].Type != Kind::Header) {
        ++end;
    }
    return end;
}

size_t IniDocument::FindEntry(size_t header, std::string_view key) const {
    for (size_t i = SectionEnd(header); --i > header;) {
        if (lines_[i].Type == Kind::Entry && SameText1252(Text(lines_[i].Name), key)) {
            return i;
        }
    }
    return NotFound;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const size_t header = FindSection(section);
    const size_t entry = header == NotFound ? NotFound : FindEntry(header, key);
    return std::string(entry == NotFound ? def : Text(lines_[entry].Value));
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
    size_t header = FindSection(section);
    if (header == NotFound) {
        lines_.push_back(Line{Append(section), {}, Kind::Header});
        header = lines_.size() - 1;
    }
    const Line line{Append(key), Append(value), Kind::Entry};
    const size_t entry = FindEntry(header, key);
    if (entry != NotFound) {
        lines_[entry] = line;
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)), line);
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
    // Measured first, so that the text of a huge document is allocated once.
    size_t size = 0;
    for (const Line& line : lines_) {
        size += line.Name.Length + LineEnd.size();
        switch (line.Type) {
        case Kind::Header:
            size += 2 + (&line == &lines_.front() ? 0 : LineEnd.size());
            break;
        case Kind::Entry:
            size += 1 + line.Value.Length;
            break;
        case Kind::Plain:
            break;
        }
    }
    size += lines_.empty() ? 0 : LineEnd.size();

    std::string text;
    text.reserve(size);
    for (const Line& line : lines_) {
        switch (line.Type) {
        case Kind::Header:
            // Each section is followed by one empty line.
            if (!text.empty()) {
                text.append(LineEnd);
            }
            text.append("[").append(Text(line.Name)).append("]");
            break;
        case Kind::Entry:
            text.append(Text(line.Name)).append("=").append(Text(line.Value));
            break;
        case Kind::Plain:
            text.append(Text(line.Name));
            break;
        }
        text.append(LineEnd);
    }
    if (!lines_.empty()) {
        text.append(LineEnd);
    }
    return text;
}
