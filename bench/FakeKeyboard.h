#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

// Types on the X server named by $DISPLAY through its test extension, so that the keys reach
// the focused window exactly as a keyboard's would, through the server and the toolkit.
class FakeKeyboard {
public:
    using Clock = std::chrono::steady_clock;

    FakeKeyboard();
    ~FakeKeyboard();
    FakeKeyboard(const FakeKeyboard&) = delete;
    FakeKeyboard& operator=(const FakeKeyboard&) = delete;

    // Whether the server takes fake input.
    bool Connected() const { return connection_ != nullptr; }

    // Presses and releases the key that carries the keysym (such as '1' or 0xff0d, Return)
    // and returns when the press was handed to the server; nothing when no key carries it.
    std::optional<Clock::time_point> Tap(uint32_t keysym);

private:
    std::optional<uint8_t> KeycodeOf(uint32_t keysym);
    void Send(uint8_t type, uint8_t keycode);

    xcb_connection_t* connection_ = nullptr;
};
