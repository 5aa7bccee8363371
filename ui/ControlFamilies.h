#pragma once

#include "AnswerEvaluation.h"
#include "Operations.h"
#include "Practice.h"
#include "PracticeSettings.h"
#include "Ranges.h"
#include "ScoreBoardLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The window's families of controls, one table each. Creation, the routing of events, the
// window's size and the tests all read these tables, so a family changes in one place.
// Texts are Windows-1252; a carriage return starts a new line of a hint. A control's spoken name
// says what it does in words, since a screen reader reads a bare sign or number poorly.

// A control's rectangle in the client area, in pixels.
struct ControlPlace {
    int Left;
    int Top;
    int Width;
    int Height;

    constexpr int Right() const { return Left + Width; }
    constexpr int Bottom() const { return Top + Height; }
};

// How a screen reader names the window.
inline constexpr std::string_view WindowSpokenName = "Kopfquiz";

// The exercise row: first operand, sign, second operand, equals sign and the result field.
struct ExerciseRowControl {
    std::string_view Name;
    ControlPlace Place;
    std::string_view Hint;
    std::string_view SpokenName;
};

inline constexpr ExerciseRowControl Operand1Control{
    "EditOperand1", {8, 8, 68, 32}, "Erster Operand", "Erster Operand"};
inline constexpr ExerciseRowControl OperatorControl{
    "LabelOperator", {89, 10, 24, 28}, "Operator", ""};
inline constexpr ExerciseRowControl Operand2Control{
    "EditOperand2", {124, 8, 68, 32}, "Zweiter Operand", "Zweiter Operand"};
inline constexpr ExerciseRowControl EqualControl{"LabelEqual", {204, 12, 24, 28}, "", "gleich"};
inline constexpr ExerciseRowControl ResultControl{
    "EditResult", {240, 8, 96, 32}, "Ergebnis", "Ergebnis"};
inline constexpr auto ExerciseRow =
    std::to_array({Operand1Control, OperatorControl, Operand2Control, EqualControl, ResultControl});

// The settings columns stand in rows under the exercise row.
inline constexpr int SettingsRowTop = 48;
inline constexpr int SettingsRowPitch = 40;
inline constexpr int ButtonHeight = 32;

constexpr ControlPlace SettingsRowPlace(int left, int width, int row) {
    return {left, SettingsRowTop + row * SettingsRowPitch, width, ButtonHeight};
}

// A column of exclusive range buttons, one row per value of its range (core/Ranges.h). A
// button's name is the prefix followed by its value in four digits, its tag is the value, and
// its caption is the value right-aligned to the column's widest, so the numbers end flush in the
// monospaced font. Its spoken name is the column's followed by the value. A click hands the
// button's row to the practice.
struct RangeColumn {
    std::string_view NamePrefix;
    int GroupIndex;
    int Left;
    int Width;
    std::string_view Hint;
    std::string_view SpokenName;
    std::span<const int32_t> Values;
    int32_t PracticeSettings::*Mirrors;
    void (Practice::*OnClick)(size_t row);
};

inline constexpr RangeColumn OperandRangeColumn{
    "SpeedButtonOperandRange",
    10,
    8,
    68,
    "Wertebereich der beiden Operanden (Addition und Multiplikation) bzw.\r"
    "Wertebereich des zweiten Operanden und des Ergebnisses (Subtraktion und Division)",
    "Operandenbereich bis",
    OperandRangeValues,
    &PracticeSettings::OperandRange,
    &Practice::ChooseOperandRange};

inline constexpr RangeColumn ResultRangeColumn{
    "SpeedButtonResultRange",
    30,
    240,
    96,
    "Wertebereich des Ergebnisses (Addition und Multiplikation) bzw.\r"
    "Wertebereich des ersten Operanden (Subtraktion und Division)",
    "Ergebnisbereich bis",
    ResultRangeValues,
    &PracticeSettings::ResultRange,
    &Practice::ChooseResultRange};
inline constexpr auto RangeColumns = std::to_array({OperandRangeColumn, ResultRangeColumn});

// The name of the button of a range column's row.
inline std::string RangeButtonName(const RangeColumn& column, size_t row) {
    constexpr size_t digits = 4;
    const std::string value = std::to_string(column.Values[row]);
    return std::string(column.NamePrefix) +
           std::string(digits - std::min(digits, value.size()), '0') + value;
}

// The operator buttons, one toggle each in a group of its own, indexed by operation number.
// Tag and group are the row number counted from 1; the caption is the operation's sign and the
// spoken name the operation's (core/Operations.h).
struct OperatorButtonRow {
    std::string_view Name;
    std::string_view Hint;
};

inline constexpr int OperatorColumnLeft = 84;
inline constexpr int OperatorButtonWidth = 32;

inline constexpr auto OperatorButtonRows = std::to_array<OperatorButtonRow>({
    {"SpeedButtonOperatorAdd", "Addition"},
    {"SpeedButtonOperatorSub", "Subtraktion"},
    {"SpeedButtonOperatorMul",
     "Multiplikation\r\rRechtsklick zum \xC4ndern\rdes Multiplikations-Zeichens"},
    {"SpeedButtonOperatorDiv", "Division\r\rRechtsklick zum \xC4ndern\rdes Divisions-Zeichens"},
});
static_assert(OperatorButtonRows.size() == Operations.size(), "one button per operation");

// The column of switches, each a toggle in a group of its own that mirrors one flag of the
// practice state and reports a click to the practice. A switch shows either a caption or a
// picture of the given size. Whether it shows at all is the practice's rule.
enum class SwitchShown { Always, WithSettings, WithSettingsAndSound };

struct SwitchButtonRow {
    std::string_view Name;
    int GroupIndex;
    std::string_view Caption;
    std::string_view Picture;
    int PictureSize;
    std::string_view Hint;
    std::string_view SpokenName;
    bool PracticeSettings::*Mirrors;
    void (Practice::*OnClick)(bool pressed);
    SwitchShown Shown;
};

inline constexpr int SwitchColumnLeft = 200;
inline constexpr int SwitchButtonWidth = 32;

enum SwitchRow : size_t {
    SwitchNegEnabled,
    SwitchSoundEnabled,
    SwitchScoresEnabled,
    SwitchSettings
};

inline constexpr auto SwitchButtonRows = std::to_array<SwitchButtonRow>({
    {"SpeedButtonNegEnabled", 6, "\xB1", "", 0, "auch negative Zahlen zulassen", "Negative Zahlen",
     &PracticeSettings::NegEnabled, &Practice::SwitchNegativeNumbers, SwitchShown::WithSettings},
    {"SpeedButtonSoundEnabled", 7, "", ":/GlyphSoundEnabled", 28, "Sound aktivieren", "Klang",
     &PracticeSettings::SoundEnabled, &Practice::SwitchSound, SwitchShown::WithSettingsAndSound},
    {"SpeedButtonScoresEnabled", 8, "", ":/GlyphScoresEnabled", 19, "Scores anzeigen",
     "Punktetafel", &PracticeSettings::ScoresEnabled, &Practice::SwitchScores,
     SwitchShown::WithSettings},
    {"SpeedButtonSettings", 9, "", ":/GlyphSettings", 28, "Einstellungen", "Einstellungen",
     &PracticeSettings::ShowSettings, &Practice::SwitchSettingsShown, SwitchShown::Always},
});

// The keypad in tab order, after the result field. A key types its character as the keyboard
// would: a digit, the minus (which starts the answer anew), Backspace or Enter.
struct KeypadKey {
    std::string_view Name;
    std::string_view Caption;
    char Character;
    ControlPlace Place;
    std::string_view Hint;
    std::string_view SpokenName;
};

inline constexpr auto KeypadKeys = std::to_array<KeypadKey>({
    {"ButtonCipher1", "1", '1', {348, 8, 32, 32}, "", "Ziffer 1"},
    {"ButtonCipher2", "2", '2', {388, 8, 32, 32}, "", "Ziffer 2"},
    {"ButtonCipher3", "3", '3', {428, 8, 32, 32}, "", "Ziffer 3"},
    {"ButtonCipher4", "4", '4', {348, 48, 32, 32}, "", "Ziffer 4"},
    {"ButtonCipher5", "5", '5', {388, 48, 32, 32}, "", "Ziffer 5"},
    {"ButtonCipher6", "6", '6', {428, 48, 32, 32}, "", "Ziffer 6"},
    {"ButtonCipher7", "7", '7', {348, 88, 32, 32}, "", "Ziffer 7"},
    {"ButtonCipher8", "8", '8', {388, 88, 32, 32}, "", "Ziffer 8"},
    {"ButtonCipher9", "9", '9', {428, 88, 32, 32}, "", "Ziffer 9"},
    {"ButtonCipher0", "0", '0', {388, 128, 32, 32}, "", "Ziffer 0"},
    {"ButtonNegative", "-", '-', {348, 128, 32, 32}, "Negatives Vorzeichen", "Minus"},
    {"ButtonBackspace",
     "<-",
     KeyBackspace,
     {428, 128, 32, 32},
     "Backspace\r(letztes Zeichen l\xF6schen)",
     "Zur\xFC"
     "ck"},
    {"ButtonEnter",
     "ENTER",
     KeyEnter,
     {348, 168, 111, 32},
     "Eingabe abschlie\xDF"
     "en",
     "Enter, Eingabe abschlie\xDF"
     "en"},
});

// The score board: the separator line, with the correct field above it and the wrong field
// below (see ScoreBoardLayout.h). The hint is the verdict a box of the field stands for, and so
// also its spoken name.
inline constexpr ControlPlace SeparatorPlace{124, 123, 68, 2};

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

// What a screen reader is told of each verdict, in the order of AnswerVerdict: a right answer, a
// wrong one, and Enter without one, which the result field shows as "ERROR".
inline constexpr auto VerdictWords =
    std::to_array<std::string_view>({"richtig", "falsch", "ERROR: keine Antwort"});

// The two sign menus, opened from the operator buttons of operations whose sign the learner
// chooses; one item per sign choice of the operation, in its order.
struct SignMenu {
    std::string_view Name;
    int32_t Operation;
    std::array<std::string_view, 3> ItemNames;
};

inline constexpr auto SignMenus = std::to_array<SignMenu>({
    {"PopupMenuOperatorCharMul",
     OperationMul,
     {"PopupMenuOperatorCharMulDot", "PopupMenuOperatorCharMulAsterisk",
      "PopupMenuOperatorCharMulCross"}},
    {"PopupMenuOperatorCharDiv",
     OperationDiv,
     {"PopupMenuOperatorCharDivColon", "PopupMenuOperatorCharDivDivideBy",
      "PopupMenuOperatorCharDivSlash"}},
});
static_assert(std::ranges::all_of(SignMenus,
                                  [](const SignMenu& menu) {
                                      return OperationOf(menu.Operation).SignChoices.size() ==
                                             menu.ItemNames.size();
                                  }),
              "a sign menu has one item per sign choice of its operation");

// The window's size follows from its controls: a margin right of and below the rightmost and
// lowest of them.
namespace layout {

inline constexpr int Margin = 7;

// The last button of each settings column.
inline constexpr auto ColumnEnds = std::to_array<ControlPlace>({
    SettingsRowPlace(OperandRangeColumn.Left, OperandRangeColumn.Width,
                     int(OperandRangeValues.size()) - 1),
    SettingsRowPlace(ResultRangeColumn.Left, ResultRangeColumn.Width,
                     int(ResultRangeValues.size()) - 1),
    SettingsRowPlace(OperatorColumnLeft, OperatorButtonWidth, int(OperatorButtonRows.size()) - 1),
    SettingsRowPlace(SwitchColumnLeft, SwitchButtonWidth, int(SwitchButtonRows.size()) - 1),
});

// The largest value of edge over every control of the window.
template <typename Edge> constexpr int Furthest(Edge edge) {
    int furthest = 0;
    for (const ControlPlace& place : ColumnEnds) {
        furthest = std::max(furthest, edge(place));
    }
    for (const ExerciseRowControl& control : ExerciseRow) {
        furthest = std::max(furthest, edge(control.Place));
    }
    for (const KeypadKey& key : KeypadKeys) {
        furthest = std::max(furthest, edge(key.Place));
    }
    return furthest;
}

// The board's outer edges: its last row lies furthest from the line on either side.
inline constexpr int BoardRows =
    (ScoreBoxCount + BoardLayout.BoxesPerRow - 1) / BoardLayout.BoxesPerRow;
inline constexpr int BoardColumns = std::min(ScoreBoxCount, BoardLayout.BoxesPerRow);
inline constexpr int LastRowFirstBox = (BoardRows - 1) * BoardLayout.BoxesPerRow + 1;
inline constexpr int BoardTop = ScoreBoxPosition(true, LastRowFirstBox, SeparatorPlace.Left,
                                                 SeparatorPlace.Top, SeparatorPlace.Height)
                                    .Top;
inline constexpr int BoardBottom = ScoreBoxPosition(false, LastRowFirstBox, SeparatorPlace.Left,
                                                    SeparatorPlace.Top, SeparatorPlace.Height)
                                       .Top +
                                   BoardLayout.BoxSize;
inline constexpr int BoardRight =
    SeparatorPlace.Left + (BoardColumns - 1) * BoardLayout.BoxSpacing + BoardLayout.BoxSize;

} // namespace layout

inline constexpr int ClientWidth =
    layout::Furthest([](const ControlPlace& place) { return place.Right(); }) + layout::Margin;
inline constexpr int ClientHeight =
    layout::Furthest([](const ControlPlace& place) { return place.Bottom(); }) + layout::Margin;

// The board has the room between the operator and the switch column, below the exercise row
// and above the window's lower margin; a board that needs more cannot be laid out.
static_assert(layout::BoardTop >= Operand2Control.Place.Bottom(),
              "the score board does not fit: its places above the separator reach into the "
              "exercise row (too many rows)");
static_assert(layout::BoardBottom <= ClientHeight - layout::Margin,
              "the score board does not fit: its places below the separator reach past the "
              "window's other controls (too many rows)");
static_assert(SeparatorPlace.Left >= OperatorColumnLeft + OperatorButtonWidth &&
                  layout::BoardRight <= SwitchColumnLeft,
              "the score board does not fit: its rows reach into the operator or the switch "
              "column (too many places in a row)");
