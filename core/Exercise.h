#pragma once

#include "OperationSigns.h"

#include <cstdint>

// The exercise on screen, the pair before it, and the answer last judged against it.
struct Exercise {
    int32_t Operation = OperationAdd;
    char OperatorChar = ' ';
    int32_t Operand1 = 0;
    int32_t Operand2 = 0;
    int32_t Operand2Max = 0;
    int32_t PrevOperand1 = 0;
    int32_t PrevOperand2 = 0;
    int32_t ExpectedResult = 0;
    int32_t EnteredResult = 0;
};
