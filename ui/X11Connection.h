#pragma once

#include <xcb/xcb.h>

// The application's connection to the X server; nullptr on other platforms (Wayland, the
// offscreen platform of the tests).
xcb_connection_t* X11Connection();

// Returns once the X server has handled every request sent so far, such as a frame still in
// the connection's buffer: one round trip. At once on other platforms.
void AwaitXServer();
