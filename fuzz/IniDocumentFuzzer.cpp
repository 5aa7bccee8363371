// The INI document alone: parse arbitrary bytes, write the program's values into it, serialise
// and parse again. The written values must read back, everything else must stay where it was,
// and serialising must be a fixed point.

#include "FuzzCheck.h"
#include "IniDocument.h"
#include "Windows1252.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct IntegerValue {
    std::string_view Section;
    std::string_view Key;
    int32_t Value;
};
struct FlagValue {
    std::string_view Key;
    bool Value;
};
struct CharacterValue {
    std::string_view Key;
    char Value;
};

// The fourteen values a save writes. Taken from the end of the input, so that a settings file
// at its start stays a settings file.
struct SavedValues {
    std::vector<IntegerValue> Integers;
    std::vector<FlagValue> Flags;
    std::vector<CharacterValue> Characters;
};

SavedValues ConsumeValues(FuzzedDataProvider& input) {
    SavedValues values;
    for (const std::string_view key : {"OperandRange", "ResultRange"}) {
        values.Integers.push_back({"General", key, input.ConsumeIntegral<int32_t>()});
    }
    for (const std::string_view key :
         {"AddEnabled", "SubEnabled", "MulEnabled", "DivEnabled", "NegEnabled", "SoundEnabled",
          "ScoresEnabled", "ShowSettings"}) {
        values.Flags.push_back({key, input.ConsumeBool()});
    }
    // A loaded sign is never a blank or a control character: loading trims them away.
    for (const std::string_view key : {"OperatorCharMul", "OperatorCharDiv"}) {
        values.Characters.push_back(
            {key, static_cast<char>(input.ConsumeIntegralInRange<unsigned char>(0x21, 0xFF))});
    }
    for (const std::string_view key : {"Left", "Top"}) {
        values.Integers.push_back({"FormMain", key, input.ConsumeIntegral<int32_t>()});
    }
    return values;
}

void Write(IniDocument& document, const SavedValues& values) {
    for (const IntegerValue& value : values.Integers) {
        document.WriteInteger(value.Section, value.Key, value.Value);
    }
    for (const FlagValue& value : values.Flags) {
        document.WriteBool("General", value.Key, value.Value);
    }
    for (const CharacterValue& value : values.Characters) {
        document.WriteString("General", value.Key, std::string(1, value.Value));
    }
}

void CheckReadsBack(const IniDocument& document, const SavedValues& values) {
    for (const IntegerValue& value : values.Integers) {
        Check(document.ReadInteger(value.Section, value.Key, ~value.Value) == value.Value,
              "a written integer reads back");
    }
    for (const FlagValue& value : values.Flags) {
        Check(document.ReadBool("General", value.Key, !value.Value) == value.Value,
              "a written flag reads back");
    }
    for (const CharacterValue& value : values.Characters) {
        Check(document.ReadString("General", value.Key, {}) == std::string(1, value.Value),
              "a written sign reads back as that one character");
    }
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        Check(end != std::string_view::npos, "every serialised line ends with CR LF");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

bool IsWrittenEntry(std::string_view line) {
    constexpr std::string_view keys[] = {
        "OperandRange",  "ResultRange",  "AddEnabled",      "SubEnabled",
        "MulEnabled",    "DivEnabled",   "NegEnabled",      "SoundEnabled",
        "ScoresEnabled", "ShowSettings", "OperatorCharMul", "OperatorCharDiv",
        "Left",          "Top"};
    const size_t equals = line.find('=');
    return equals != std::string_view::npos && std::ranges::any_of(keys, [&](std::string_view key) {
               return SameText1252(line.substr(0, equals), key);
           });
}

// The serialised lines without the entries a save writes: what a save must leave alone.
std::vector<std::string_view> ForeignLines(std::string_view text) {
    std::vector<std::string_view> lines = Lines(text);
    std::erase_if(lines, IsWrittenEntry);
    return lines;
}

bool IsAddedSectionLine(std::string_view line) {
    return line.empty() || line == "[General]" || line == "[FormMain]";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const SavedValues values = ConsumeValues(input);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    IniDocument document = IniDocument::Parse(bytes);
    const std::string before = document.Serialize();
    Check(IniDocument::Parse(before).Serialize() == before,
          "a serialised document parses back to the same text");

    Write(document, values);
    const std::string after = document.Serialize();
    IniDocument reread = IniDocument::Parse(after);
    CheckReadsBack(reread, values);
    Check(reread.Serialize() == after, "a written document parses back to the same text");

    // Foreign sections, entries and lines stay in order at their places; only the sections the
    // document lacked are added, after all the others.
    const std::vector<std::string_view> foreignBefore = ForeignLines(before);
    const std::vector<std::string_view> foreignAfter = ForeignLines(after);
    Check(foreignAfter.size() >= foreignBefore.size() &&
              std::equal(foreignBefore.begin(), foreignBefore.end(), foreignAfter.begin()),
          "a save keeps everything it does not write, at its place");
    Check(std::all_of(foreignAfter.begin() + static_cast<std::ptrdiff_t>(foreignBefore.size()),
                      foreignAfter.end(), IsAddedSectionLine),
          "a save adds nothing but its own sections");

    Write(reread, values);
    Check(reread.Serialize() == after, "writing the same values again changes nothing");
    return 0;
}
