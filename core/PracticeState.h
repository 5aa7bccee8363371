#pragma once

#include <cstdint>
#include <string>

// Characters are single bytes of Windows-1252, the encoding of the settings file and of the
// operator signs; conversion to Unicode happens only where text is displayed.
inline constexpr char OperatorCharAdd = '+';
inline constexpr char OperatorCharSub = '-';
inline constexpr char OperatorCharMulDefault = '\xB7'; // middle dot
inline constexpr char OperatorCharDivDefault = ':';

// Operation numbers as they appear in Operation.
enum : int32_t { OperationAdd = 0, OperationSub = 1, OperationMul = 2, OperationDiv = 3 };

static_assert(sizeof(bool) == 1, "flags are one byte");

// The whole state of one practice session: settings, the exercise on screen, the running score
// series, two flags and the program's paths. One instance lives for the run; every component
// works on a reference to it.
struct PracticeState {
    // Settings, stored in the settings file under the same names. Each has its row, key and
    // default in the settings table (settings/SettingsSchema.h), which the load and the save walk.
    int32_t OperandRange = 0;
    int32_t ResultRange = 0;
    bool AddEnabled = false;
    bool SubEnabled = false;
    bool MulEnabled = false;
    bool DivEnabled = false;
    bool NegEnabled = false;
    bool SoundEnabled = false;
    bool ScoresEnabled = false;
    bool ShowSettings = false;
    char OperatorCharMul = OperatorCharMulDefault;
    char OperatorCharDiv = OperatorCharDivDefault;

    // The exercise on screen.
    int32_t Operation = OperationAdd;
    char OperatorChar = ' ';
    int32_t Operand1 = 0;
    int32_t Operand2 = 0;
    int32_t Operand2Max = 0;
    int32_t PrevOperand1 = 0;
    int32_t PrevOperand2 = 0;
    int32_t ExpectedResult = 0;
    int32_t EnteredResult = 0;

    // The current series of nine answers on the score board.
    int32_t SeriesAnswers = 0;
    int32_t SeriesCorrect = 0;
    int32_t SeriesWrong = 0;

    bool SoundAvailable = false;
    bool InputLocked = false;

    std::string ExeFileName;
    std::string ExeDir;
    std::string ExeBaseName;
    std::string IniFileName;
};
