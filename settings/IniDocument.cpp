#include "IniDocument.h"

#include "IntegerText.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr size_t NotFound = std::numeric_limits<size_t>::max();
constexpr std::string_view LineEnd = "\r\n";
// Offsets into the text are 32 bits wide, which keeps the list of sections small.
constexpr size_t MaxBytes = std::numeric_limits<uint32_t>::max() - 1;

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

// Rewrites the text in place, front to back. A kept line never takes more room than it had
// with its line end, so what is written never overtakes what is still to be read.
class InPlaceWriter {
public:
    explicit InPlaceWriter(char* text) : text_(text) {}
    void Put(std::string_view part) {
        // Where nothing was dropped yet, the part is in its place already.
        if (part.data() != text_ + size_) {
            std::memmove(text_ + size_, part.data(), part.size());
        }
        size_ += part.size();
    }
    void Put(char c) { text_[size_++] = c; }
    size_t Size() const { return size_; }

private:
    char* text_;
    size_t size_ = 0;
};

// The last "=" in [start, end), or null. Where entries crowd, the next one is a few bytes
// back and a call of memrchr costs more than looking; where they are sparse, memrchr covers
// the distance at the speed of the memory.
const char* LastEquals(const char* start, const char* end) {
    constexpr ptrdiff_t NearBytes = 32;
    for (const char* near = std::max(start, end - NearBytes); end > near;) {
        if (*--end == '=') {
            return end;
        }
    }
    return static_cast<const char*>(::memrchr(start, '=', static_cast<size_t>(end - start)));
}

// Writes text into out, every LF as CR LF; returns the end of what was written.
char* PutLines(char* out, std::string_view text) {
    for (const char c : text) {
        if (c == '\n') {
            *out++ = '\r';
        }
        *out++ = c;
    }
    return out;
}

char* Put(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

char* PutEntry(char* out, std::string_view key, std::string_view value) {
    return Put(Put(Put(Put(out, key), "="), value), LineEnd);
}

} // namespace

IniDocument IniDocument::Parse(std::string bytes) {
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    if (bytes.size() > MaxBytes) {
        throw std::length_error("settings text too large");
    }
    // The last line gets a line end like every other.
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n') {
        bytes.push_back('\n');
    }

    IniDocument document;
    InPlaceWriter text(bytes.data());
    // Lines end at CR LF, lone CR and lone LF; lines before the first header are dropped.
    bool inSection = false;
    const char* const end = bytes.data() + bytes.size();
    for (const char* start = bytes.data(); start < end;) {
        const char* lineEnd = start;
        while (*lineEnd != '\r' && *lineEnd != '\n') {
            ++lineEnd;
        }
        const std::string_view line = Trim(std::string_view(start, lineEnd));
        start = lineEnd + ((lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n') ? 2 : 1);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (IsHeader(line)) {
            inSection = true;
            document.headers_.push_back(static_cast<uint32_t>(text.Size()));
            text.Put('[');
            text.Put(Trim(line.substr(1, line.size() - 2)));
            text.Put(']');
        } else if (!inSection) {
            continue;
        } else if (const size_t equals = line.find('='); equals == std::string_view::npos) {
            text.Put(line);
        } else {
            text.Put(Trim(line.substr(0, equals)));
            text.Put('=');
            text.Put(Trim(line.substr(equals + 1)));
        }
        text.Put('\n');
    }
    bytes.resize(text.Size());
    document.text_ = std::move(bytes);
    return document;
}

size_t IniDocument::SectionCount() const {
    return headers_.size() + addedSections_.size();
}

std::string_view IniDocument::LineAt(size_t start) const {
    const std::string_view text = text_;
    return text.substr(start, text.find('\n', start) - start);
}

size_t IniDocument::BodyStart(size_t section) const {
    return headers_[section] + LineAt(headers_[section]).size() + 1;
}

size_t IniDocument::BodyEnd(size_t section) const {
    return section + 1 < headers_.size() ? headers_[section + 1] : text_.size();
}

// Searching from the back makes the last of several equal names the one that counts.
size_t IniDocument::FindSection(std::string_view name) const {
    for (size_t added = addedSections_.size(); added-- > 0;) {
        if (SameText1252(addedSections_[added], name)) {
            return headers_.size() + added;
        }
    }
    // Only a header whose "]" and line end stand right behind a name of that length can hold
    // the name; the others are passed over without a comparison.
    const std::string_view text = text_;
    for (size_t section = headers_.size(); section-- > 0;) {
        const std::string_view header = text.substr(headers_[section], name.size() + 3);
        if (header.size() == name.size() + 3 && header.ends_with("]\n") &&
            SameText1252(header.substr(1, name.size()), name)) {
            return section;
        }
    }
    return NotFound;
}

IniDocument::Place IniDocument::FindEntry(size_t section, std::string_view key) const {
    if (const auto appended = appended_.find(section); appended != appended_.end()) {
        const std::vector<Entry>& entries = appended->second;
        for (size_t i = entries.size(); i-- > 0;) {
            if (SameText1252(entries[i].Key, key)) {
                return {NotFound, i};
            }
        }
    }
    // No line of the text holds a line end, so no key with one is there.
    if (section >= headers_.size() || key.find_first_of("\r\n") != std::string_view::npos) {
        return {NotFound, NotFound};
    }
    // Only entries hold a "=", so lines without one are passed over at the speed of memrchr;
    // of the entries, those whose first "=" does not stand where the key would end it are
    // passed over without a comparison.
    const char* const text = text_.data();
    const size_t start = BodyStart(section);
    size_t end = BodyEnd(section);
    while (end > start) {
        const char* const found = LastEquals(text + start, text + end);
        if (found == nullptr) {
            break;
        }
        const size_t equals = static_cast<size_t>(found - text);
        if (equals - start < key.size()) {
            break;
        }
        const size_t line = equals - key.size();
        if ((line == start || text[line - 1] == '\n') &&
            std::memchr(text + line, '=', key.size()) == nullptr &&
            SameText1252(std::string_view(text + line, key.size()), key)) {
            return {line, NotFound};
        }
        end = equals;
    }
    return {NotFound, NotFound};
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const size_t number = FindSection(section);
    if (number == NotFound) {
        return std::string(def);
    }
    const Place place = FindEntry(number, key);
    if (place.Appended != NotFound) {
        return appended_.at(number)[place.Appended].Value;
    }
    if (place.Line == NotFound) {
        return std::string(def);
    }
    if (const auto replaced = replaced_.find(static_cast<uint32_t>(place.Line));
        replaced != replaced_.end()) {
        return replaced->second.Value;
    }
    const std::string_view entry = LineAt(place.Line);
    return std::string(entry.substr(entry.find('=') + 1));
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
    size_t number = FindSection(section);
    if (number == NotFound) {
        addedSections_.emplace_back(section);
        number = SectionCount() - 1;
    }
    Entry entry{std::string(key), std::string(value)};
    const Place place = FindEntry(number, key);
    if (place.Appended != NotFound) {
        appended_[number][place.Appended] = std::move(entry);
    } else if (place.Line != NotFound) {
        replaced_.insert_or_assign(static_cast<uint32_t>(place.Line), std::move(entry));
    } else {
        appended_[number].push_back(std::move(entry));
    }
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniDocument::Serialize() const {
    const auto entrySize = [](const Entry& entry) {
        return entry.Key.size() + 1 + entry.Value.size() + LineEnd.size();
    };
    // At most: every LF becomes CR LF, and every section gets its empty line.
    size_t size = text_.size() + static_cast<size_t>(std::ranges::count(text_, '\n')) +
                  SectionCount() * LineEnd.size();
    for (const auto& [line, entry] : replaced_) {
        size += entrySize(entry);
    }
    for (const auto& [section, entries] : appended_) {
        for (const Entry& entry : entries) {
            size += entrySize(entry);
        }
    }
    for (const std::string& name : addedSections_) {
        size += name.size() + 2 + LineEnd.size();
    }

    std::string text(size, '\0');
    char* out = text.data();
    const std::string_view lines = text_;
    auto replaced = replaced_.begin();
    auto appended = appended_.begin();
    for (size_t section = 0; section < SectionCount(); ++section) {
        if (section < headers_.size()) {
            // The header and the lines, the replaced ones as they were written.
            size_t copied = headers_[section];
            const size_t end = BodyEnd(section);
            for (; replaced != replaced_.end() && replaced->first < end; ++replaced) {
                out = PutLines(out, lines.substr(copied, replaced->first - copied));
                out = PutEntry(out, replaced->second.Key, replaced->second.Value);
                copied = replaced->first + LineAt(replaced->first).size() + 1;
            }
            out = PutLines(out, lines.substr(copied, end - copied));
        } else {
            out = Put(Put(Put(Put(out, "["), addedSections_[section - headers_.size()]), "]"),
                      LineEnd);
        }
        if (appended != appended_.end() && appended->first == section) {
            for (const Entry& entry : appended->second) {
                out = PutEntry(out, entry.Key, entry.Value);
            }
            ++appended;
        }
        out = Put(out, LineEnd);
    }
    // A replaced line was counted as well as the entry that replaced it.
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}
