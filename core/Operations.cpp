#include "Operations.h"

#include <algorithm>

bool OperationEnabled(const PracticeState& state, int32_t operation) {
    return state.*OperationOf(operation).Enabled;
}

bool AnyOperationEnabled(const PracticeState& state) {
    return std::ranges::any_of(Operations,
                               [&state](const OperationRow& row) { return state.*row.Enabled; });
}

bool SwitchOperation(PracticeState& state, int32_t operation, bool enabled) {
    bool& flag = state.*OperationOf(operation).Enabled;
    const bool wasEnabled = flag;
    flag = enabled;
    if (!AnyOperationEnabled(state)) {
        flag = wasEnabled;
        return false;
    }
    return true;
}

char OperationSign(const PracticeState& state, int32_t operation) {
    const OperationRow& row = OperationOf(operation);
    return row.ChosenSign != nullptr ? state.*row.ChosenSign : row.DefaultSign;
}

bool ChooseSign(PracticeState& state, int32_t operation, char sign) {
    const OperationRow& row = OperationOf(operation);
    if (row.ChosenSign == nullptr || row.SignChoices.find(sign) == std::string_view::npos) {
        return false;
    }
    state.*row.ChosenSign = sign;
    return state.Operation == operation;
}
