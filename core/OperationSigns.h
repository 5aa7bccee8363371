#pragma once

#include <cstdint>

// Characters are single bytes of Windows-1252, the encoding of the settings file and of the
// operator signs; conversion to Unicode happens only where text is displayed.
inline constexpr char OperatorCharAdd = '+';
inline constexpr char OperatorCharSub = '-';
inline constexpr char OperatorCharMulDefault = '\xB7'; // middle dot
inline constexpr char OperatorCharDivDefault = ':';

// Operation numbers as they appear in Exercise::Operation.
enum : int32_t { OperationAdd = 0, OperationSub = 1, OperationMul = 2, OperationDiv = 3 };
