#include "MapWatch.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

// Replies and events are malloc'ed by xcb and freed by the caller.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T> using XcbPointer = std::unique_ptr<T, FreeDeleter>;

constexpr uint8_t EventTypeMask = 0x7f;
constexpr int PollStepMs = 100;

} // namespace

MapWatch::MapWatch() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = 0; skip < screenNumber && screens.rem > 0; ++skip) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = screens.data->root;
    // Without a window manager every top-level window is a child of the root, and the root's
    // substructure notifications report its mapping.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    XcbPointer<xcb_generic_error_t> error(xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

MapWatch::~MapWatch() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void MapWatch::Forget() {
    while (XcbPointer<xcb_generic_event_t>(xcb_poll_for_event(connection_))) {
    }
}

std::optional<MapWatch::Mapped> MapWatch::WaitForMap(const std::string& name,
                                                     Clock::duration timeout,
                                                     const std::function<bool()>& keepWaiting) {
    const Clock::time_point deadline = Clock::now() + timeout;
    pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (Clock::now() < deadline && xcb_connection_has_error(connection_) == 0) {
        XcbPointer<xcb_generic_event_t> event(xcb_poll_for_event(connection_));
        if (!event) {
            if (!keepWaiting()) {
                return std::nullopt;
            }
            poll(&connection, 1, PollStepMs);
            continue;
        }
        const Clock::time_point arrived = Clock::now();
        if ((event->response_type & EventTypeMask) != XCB_MAP_NOTIFY) {
            continue;
        }
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (WindowName(map->window) == name) {
            return Mapped{map->window, arrived};
        }
    }
    return std::nullopt;
}

void MapWatch::Focus(uint32_t window) {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

void MapWatch::RequestClose(uint32_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

uint32_t MapWatch::Atom(const char* name) {
    XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t{XCB_ATOM_NONE};
}

// The UTF-8 name a toolkit sets, else the classic one.
std::string MapWatch::WindowName(uint32_t window) {
    for (const uint32_t property : {Atom("_NET_WM_NAME"), uint32_t{XCB_ATOM_WM_NAME}}) {
        XcbPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (reply && reply->format == 8) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
            const int length = xcb_get_property_value_length(reply.get());
            if (length > 0) {
                return std::string(bytes, static_cast<size_t>(length));
            }
        }
    }
    return {};
}
