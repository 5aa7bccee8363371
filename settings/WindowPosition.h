#pragma once

#include <cstdint>

// The main window's top-left corner in screen pixels, as the settings file keeps it. Its
// defaults are those of the settings table: a load always sets both.
struct WindowPosition {
    int32_t Left = 0;
    int32_t Top = 0;
};
