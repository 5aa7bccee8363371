#pragma once

#include <functional>

class QWidget;

// Runs task once, from the event loop, after the window's first frame has been painted and
// handed to the display server. Work that the first sight of the window does not need waits
// here, so that the learner sees the exercise as early as possible.
void RunAfterFirstFrame(QWidget& window, std::function<void()> task);
