#pragma once

#include "PracticeSettings.h"
#include "WindowPosition.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

// Where one stored value lives while the program runs, and what a file without it gives. The
// member's type says how the file holds it: an integer in decimal, a flag as "1" or "0", a
// character as a text of that one character.
template <typename Holder, typename Value> struct StoredMember {
    Value Holder::*Member;
    Value Default;
};

// One entry of the settings file: its section, its key and the member that holds its value.
struct StoredSetting {
    std::string_view Section;
    std::string_view Key;
    std::variant<StoredMember<PracticeSettings, int32_t>, StoredMember<PracticeSettings, bool>,
                 StoredMember<PracticeSettings, char>, StoredMember<WindowPosition, int32_t>>
        Value;
};

template <typename Holder, typename Value>
constexpr StoredSetting Stored(std::string_view section, std::string_view key,
                               Value Holder::*member, std::type_identity_t<Value> def) {
    return {section, key, StoredMember<Holder, Value>{member, def}};
}

// Everything the settings file holds, in the order in which the load reads it and the save
// writes it. A new setting is one more row here; the load, the save and their checks all
// walk this table.
inline constexpr std::array SettingsSchema = {
    Stored("General", "OperandRange", &PracticeSettings::OperandRange, 9),
    Stored("General", "ResultRange", &PracticeSettings::ResultRange, 10),
    Stored("General", "AddEnabled", &PracticeSettings::AddEnabled, true),
    Stored("General", "SubEnabled", &PracticeSettings::SubEnabled, false),
    Stored("General", "MulEnabled", &PracticeSettings::MulEnabled, false),
    Stored("General", "DivEnabled", &PracticeSettings::DivEnabled, false),
    Stored("General", "NegEnabled", &PracticeSettings::NegEnabled, false),
    Stored("General", "SoundEnabled", &PracticeSettings::SoundEnabled, true),
    Stored("General", "ScoresEnabled", &PracticeSettings::ScoresEnabled, true),
    Stored("General", "ShowSettings", &PracticeSettings::ShowSettings, true),
    Stored("General", "OperatorCharMul", &PracticeSettings::OperatorCharMul,
           OperatorCharMulDefault),
    Stored("General", "OperatorCharDiv", &PracticeSettings::OperatorCharDiv,
           OperatorCharDivDefault),
    Stored("FormMain", "Left", &WindowPosition::Left, 24),
    Stored("FormMain", "Top", &WindowPosition::Top, 24),
};

// The member a row names, in the settings or in the window position. Const holders give
// read-only members.
template <typename Value, typename Settings, typename Position>
auto& Place(const StoredMember<PracticeSettings, Value>& stored, Settings& settings, Position&) {
    return settings.*stored.Member;
}

template <typename Value, typename Settings, typename Position>
auto& Place(const StoredMember<WindowPosition, Value>& stored, Settings&, Position& position) {
    return position.*stored.Member;
}
