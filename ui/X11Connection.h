#pragma once

#include <xcb/xcb.h>

// The application's connection to the X server; nullptr on other platforms (Wayland, the
// offscreen platform of the tests).
xcb_connection_t* X11Connection();
