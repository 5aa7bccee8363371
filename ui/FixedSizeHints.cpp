/*
 * Writes the Motif window manager hints onto the window's X11 window. The window then offers move,
 * minimize and close, but no resize or maximize. Its decorations are only a border, a title, a
 * menu and a minimize button.
 */
#include "FixedSizeHints.h"

#include "X11Connection.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// The window manager hints of the Motif toolkit, which window managers still read: which
// functions the window offers and which decorations it wants.
constexpr std::string_view HintsName = "_MOTIF_WM_HINTS";
constexpr uint32_t HintsFunctions = 1U << 0;
constexpr uint32_t HintsDecorations = 1U << 1;
constexpr uint32_t FunctionMove = 1U << 2;
constexpr uint32_t FunctionMinimize = 1U << 3;
constexpr uint32_t FunctionClose = 1U << 5;
constexpr uint32_t DecorationBorder = 1U << 1;
constexpr uint32_t DecorationTitle = 1U << 3;
constexpr uint32_t DecorationMenu = 1U << 4;
constexpr uint32_t DecorationMinimize = 1U << 5;

// The xcb reply is heap-allocated and must be released with free(), not delete.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

void AnnounceFixedSize(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    // Without an X connection nothing is sent.
    if (connection == nullptr) {
        return;
    }
    // winId() creates the native window if it does not exist yet, so the property has a target.
    const auto id = xcb_window_t(window.winId());
    // Passing 0 for only_if_exists creates the atom if the server lacks it. The reply call blocks
    // until the server answers.
    const std::unique_ptr<xcb_intern_atom_reply_t, ReplyFree> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(HintsName.size()), HintsName.data()),
        nullptr));
    if (!atom) {
        return;
    }
    // Flags, functions, decorations, input mode, status.
    const std::array<uint32_t, 5> hints = {
        HintsFunctions | HintsDecorations, FunctionMove | FunctionMinimize | FunctionClose,
        DecorationBorder | DecorationTitle | DecorationMenu | DecorationMinimize, 0, 0};
    // Replace mode overwrites any earlier hints. The property's type is the same atom, and it
    // holds five 32-bit items.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32,
                        uint32_t(hints.size()), hints.data());
    // Sends the request now rather than leaving it in the connection's buffer.
    xcb_flush(connection);
}
