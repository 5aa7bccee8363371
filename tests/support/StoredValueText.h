#pragma once

#include <QByteArray>

#include <cstdint>

// A stored value as the settings file writes it: integers in decimal, flags as 1 or 0, a sign as
// its one byte.
inline QByteArray Text(int32_t value) {
    return QByteArray::number(value);
}
inline QByteArray Text(bool value) {
    return value ? "1" : "0";
}
inline QByteArray Text(char value) {
    return QByteArray(1, value);
}
