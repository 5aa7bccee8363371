/*
 * Reads and changes PracticeSettings through the member pointers of the operation table, so each
 * operation's enabled flag and chosen sign are found by its number. OperationOf uses at, so a
 * number outside the table throws std::out_of_range.
 */
#include "Operations.h"

#include <algorithm>

bool OperationEnabled(const PracticeSettings& settings, int32_t operation) {
    return settings.*OperationOf(operation).Enabled;
}

bool AnyOperationEnabled(const PracticeSettings& settings) {
    return std::ranges::any_of(
        Operations, [&settings](const OperationRow& row) { return settings.*row.Enabled; });
}

bool SwitchOperation(PracticeSettings& settings, int32_t operation, bool enabled) {
    bool& flag = settings.*OperationOf(operation).Enabled;
    const bool wasEnabled = flag;
    // The flag is set first so that AnyOperationEnabled sees the new state, and it is restored
    // when no operation would be left on.
    flag = enabled;
    if (!AnyOperationEnabled(settings)) {
        flag = wasEnabled;
        return false;
    }
    return true;
}

char OperationSign(const PracticeSettings& settings, int32_t operation) {
    const OperationRow& row = OperationOf(operation);
    return row.ChosenSign != nullptr ? settings.*row.ChosenSign : row.DefaultSign;
}

bool ChooseSign(PracticeSettings& settings, const Exercise& shown, int32_t operation, char sign) {
    const OperationRow& row = OperationOf(operation);
    // A fixed-sign row has a null member pointer, which must not be dereferenced.
    if (row.ChosenSign == nullptr || row.SignChoices.find(sign) == std::string_view::npos) {
        return false;
    }
    settings.*row.ChosenSign = sign;
    return shown.Operation == operation;
}
