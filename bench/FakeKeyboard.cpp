/*
 * Types fake keys on the X server of $DISPLAY through its test extension. The constructor keeps a
 * connection only when the server offers that extension. Tap finds a keycode for the keysym in the
 * server's mapping, then sends a press and a release. Tap and its helpers use connection_ without
 * a check, so callers test Connected() first.
 */
#include "FakeKeyboard.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// Replies are malloc'ed by xcb and freed by the caller.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T> using XcbPointer = std::unique_ptr<T, FreeDeleter>;

} // namespace

FakeKeyboard::FakeKeyboard() {
    // A null display name means $DISPLAY. xcb_connect returns a connection object even when it
    // fails, so every path that does not keep it disconnects it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* test = xcb_connection_has_error(connection) == 0
                                                  ? xcb_get_extension_data(connection, &xcb_test_id)
                                                  : nullptr;
    if (test == nullptr || test->present == 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
}

FakeKeyboard::~FakeKeyboard() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

std::optional<FakeKeyboard::Clock::time_point> FakeKeyboard::Tap(uint32_t keysym) {
    const std::optional<uint8_t> keycode = KeycodeOf(keysym);
    if (!keycode) {
        return std::nullopt;
    }
    Send(XCB_KEY_PRESS, *keycode);
    // The time is read after the press is queued and before the flush writes it out.
    const Clock::time_point pressed = Clock::now();
    xcb_flush(connection_);
    Send(XCB_KEY_RELEASE, *keycode);
    xcb_flush(connection_);
    return pressed;
}

// The first keycode whose unshifted symbol is the keysym, in the server's current layout.
std::optional<uint8_t> FakeKeyboard::KeycodeOf(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const uint8_t first = setup->min_keycode;
    // For keycodes 8 to 255, this is 248.
    const auto count = static_cast<uint8_t>(setup->max_keycode - first + 1);
    XcbPointer<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, first, count), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0) {
        return std::nullopt;
    }
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int key = 0; key < count; ++key) {
        // Symbols come in rows of keysyms_per_keycode for each keycode, with the unshifted one
        // first; with 4 per row, key 2's row starts at index 8.
        if (symbols[key * mapping->keysyms_per_keycode] == keysym) {
            return static_cast<uint8_t>(first + key);
        }
    }
    return std::nullopt;
}

void FakeKeyboard::Send(uint8_t type, uint8_t keycode) {
    xcb_test_fake_input(connection_, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}
