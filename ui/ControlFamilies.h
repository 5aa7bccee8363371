#pragma once

#include "PracticeState.h"

#include <array>
#include <cstdint>
#include <string_view>

// The window's families of controls, one table each. Creation, the range coupling, the
// settings visibility and the tests all read these tables, so a family changes in one place.
// Texts are Windows-1252; a carriage return starts a new line of a hint. A control's spoken name
// says what it does in words, since a screen reader reads a bare sign or number poorly.

// A control's rectangle in the client area, in pixels.
struct ControlPlace {
    int Left;
    int Top;
    int Width;
    int Height;
};

// The settings columns stand in rows under the exercise row.
inline constexpr int SettingsRowTop = 48;
inline constexpr int SettingsRowPitch = 40;
inline constexpr int ButtonHeight = 32;

constexpr ControlPlace SettingsRowPlace(int left, int width, int row) {
    return {left, SettingsRowTop + row * SettingsRowPitch, width, ButtonHeight};
}

// A column of exclusive range buttons, one row per value. A button's name is the prefix
// followed by its value in four digits, its tag is the value, and its caption is the value
// right-aligned to the column's widest, so the numbers end flush in the monospaced font. Its
// spoken name is the column's followed by the value.
struct RangeColumn {
    std::string_view NamePrefix;
    int GroupIndex;
    int Left;
    int Width;
    std::string_view Hint;
    std::string_view SpokenName;
};

inline constexpr RangeColumn OperandRangeColumn{
    "SpeedButtonOperandRange",
    10,
    8,
    68,
    "Wertebereich der beiden Operanden (Addition und Multiplikation) bzw.\r"
    "Wertebereich des zweiten Operanden und des Ergebnisses (Subtraktion und Divison)",
    "Operandenbereich bis"};
inline constexpr auto OperandRangeValues = std::to_array<int32_t>({9, 19, 99, 999});

inline constexpr RangeColumn ResultRangeColumn{
    "SpeedButtonResultRange",
    30,
    240,
    96,
    "Wertebereich des Ergebnisses (Addition und Multiplikation) bzw.\r"
    "Wertebereich des ersten Operanden (Subtraktion und Divison)",
    "Ergebnisbereich bis"};
inline constexpr auto ResultRangeValues = std::to_array<int32_t>({10, 20, 100, 1000});

// The operator buttons, one toggle each in a group of its own, indexed by operation number.
// Tag and group are the row number counted from 1; the caption is the operation's sign. The
// button is spoken by the operation's name, the sign of an exercise by its word.
struct OperatorButtonRow {
    std::string_view Name;
    bool PracticeState::*Enabled;
    std::string_view Hint;
    std::string_view SpokenName;
    std::string_view SpokenSign;
};

inline constexpr int OperatorColumnLeft = 84;
inline constexpr int OperatorButtonWidth = 32;

inline constexpr auto OperatorButtonRows = std::to_array<OperatorButtonRow>({
    {"SpeedButtonOperatorAdd", &PracticeState::AddEnabled, "Addition", "Addition", "plus"},
    {"SpeedButtonOperatorSub", &PracticeState::SubEnabled, "Subtraktion", "Subtraktion", "minus"},
    {"SpeedButtonOperatorMul", &PracticeState::MulEnabled,
     "Multiplikation\r\rRechtsklick zum \xC4ndern\rdes Multiplikations-Zeichens", "Multiplikation",
     "mal"},
    {"SpeedButtonOperatorDiv", &PracticeState::DivEnabled,
     "Division\r\rRechtsklick zum \xC4ndern\rdes Divisions-Zeichens", "Division", "geteilt durch"},
});
static_assert(OperatorButtonRows.size() == OperationDiv + 1, "one button per operation");

// The keypad in tab order, after the result field. Backspace and Enter are told apart by their
// role; every other key types the first character of its caption.
enum class KeypadRole { Character, Backspace, Enter };

struct KeypadKey {
    std::string_view Name;
    std::string_view Caption;
    ControlPlace Place;
    KeypadRole Role;
    std::string_view Hint;
    std::string_view SpokenName;
};

inline constexpr auto KeypadKeys = std::to_array<KeypadKey>({
    {"ButtonCipher1", "1", {348, 8, 32, 32}, KeypadRole::Character, "", "Ziffer 1"},
    {"ButtonCipher2", "2", {388, 8, 32, 32}, KeypadRole::Character, "", "Ziffer 2"},
    {"ButtonCipher3", "3", {428, 8, 32, 32}, KeypadRole::Character, "", "Ziffer 3"},
    {"ButtonCipher4", "4", {348, 48, 32, 32}, KeypadRole::Character, "", "Ziffer 4"},
    {"ButtonCipher5", "5", {388, 48, 32, 32}, KeypadRole::Character, "", "Ziffer 5"},
    {"ButtonCipher6", "6", {428, 48, 32, 32}, KeypadRole::Character, "", "Ziffer 6"},
    {"ButtonCipher7", "7", {348, 88, 32, 32}, KeypadRole::Character, "", "Ziffer 7"},
    {"ButtonCipher8", "8", {388, 88, 32, 32}, KeypadRole::Character, "", "Ziffer 8"},
    {"ButtonCipher9", "9", {428, 88, 32, 32}, KeypadRole::Character, "", "Ziffer 9"},
    {"ButtonCipher0", "0", {388, 128, 32, 32}, KeypadRole::Character, "", "Ziffer 0"},
    {"ButtonNegative",
     "-",
     {348, 128, 32, 32},
     KeypadRole::Character,
     "Negatives Vorzeichen",
     "Minus"},
    {"ButtonBackspace",
     "<-",
     {428, 128, 32, 32},
     KeypadRole::Backspace,
     "Backspace\r(letztes Zeichen l\xF6schen)",
     "Zur\xFC"
     "ck"},
    {"ButtonEnter",
     "ENTER",
     {348, 168, 111, 32},
     KeypadRole::Enter,
     "Eingabe abschlie\xDF"
     "en",
     "Eingabe"},
});

// The two fields of the score board, each a row of ScoreBoxCount places (see ScoreBoxPosition).
// The hint is the verdict a box of the field stands for, and so also its spoken name.
struct ScoreField {
    bool Correct;
    int Tag;
    std::string_view Picture;
    std::string_view Hint;
};

inline constexpr auto ScoreFields = std::to_array<ScoreField>({
    {true, 0, ":/SMILEY_HAPPY", "richtig"},
    {false, 1, ":/SMILEY_SAD", "falsch"},
});

// The items of the two sign menus, in menu order; the tag is the item's place from 1.
struct SignItem {
    std::string_view Name;
    char Sign;
};

inline constexpr auto MulSignItems = std::to_array<SignItem>({
    {"PopupMenuOperatorCharMulDot", '\xB7'},
    {"PopupMenuOperatorCharMulAsterisk", '*'},
    {"PopupMenuOperatorCharMulCross", '\xD7'},
});
inline constexpr auto DivSignItems = std::to_array<SignItem>({
    {"PopupMenuOperatorCharDivColon", ':'},
    {"PopupMenuOperatorCharDivDivideBy", '\xF7'},
    {"PopupMenuOperatorCharDivSlash", '/'},
});
