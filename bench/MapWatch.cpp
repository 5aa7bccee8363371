/*
 * Connects to the X server of $DISPLAY, listens for the root window's substructure notifications,
 * and attaches a DAMAGE object to each window it sees created or mapped, so that the first drawing
 * after a map can be timed. Events reach the watch only through PollEvent, which reduces each one
 * to a type, a window and an arrival time and hands it to Track. Track keeps the damage objects,
 * the mapped windows and the first-paint times, which the waits share. NextEvent sleeps on the
 * connection between polls, and WaitForMap and WaitForPaint loop over it, so first paints are
 * recorded while waiting for anything at all.
 */
#include "MapWatch.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

// Replies and events are malloc'ed by xcb and freed by the caller.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T> using XcbPointer = std::unique_ptr<T, FreeDeleter>;

// Clears the high bit, which the server sets on events that a client sent with SendEvent, so such
// events compare equal to the server's own.
constexpr uint8_t EventTypeMask = 0x7f;
// Upper bound on one sleep in NextEvent, so a keepWaiting that turns false, such as a child that
// exited, is noticed within about 100 ms.
constexpr int PollStepMs = 100;

} // namespace

MapWatch::MapWatch() {
    int screenNumber = 0;
    // A null display name makes xcb read $DISPLAY and report the screen it names, for example 1
    // for ":0.1"; a failed connect still returns an object that must be disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // If the iterator runs out first, the display names a screen the server lacks, and the watch
    // stays unconnected.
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
    // substructure notifications report its creation and mapping.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that a refused event selection leaves the watch unconnected rather than
    // connected but deaf.
    XcbPointer<xcb_generic_error_t> error(xcb_request_check(
        connection_,
        xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask)));
    if (error) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    // The extension must be told the version this client speaks before it takes requests.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    // With no extension or a failed version query, damageEvent_ stays 0 and SeesPaint reports
    // false.
    XcbPointer<xcb_damage_query_version_reply_t> version(
        damage != nullptr && damage->present != 0
            ? xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_,
                                                                      XCB_DAMAGE_MAJOR_VERSION,
                                                                      XCB_DAMAGE_MINOR_VERSION),
                                             nullptr)
            : nullptr);
    if (version) {
        // Extension events are numbered from the extension's first_event base, with DamageNotify
        // at offset 0.
        damageEvent_ = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    }
}

MapWatch::~MapWatch() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void MapWatch::Forget() {
    // Each drained event still goes through Track, so damage objects are made for new windows;
    // damage_ is kept, so already watched windows are not watched twice.
    while (PollEvent()) {
    }
    mapped_.clear();
    firstPaint_.clear();
}

std::optional<MapWatch::Event> MapWatch::PollEvent() {
    XcbPointer<xcb_generic_event_t> received(xcb_poll_for_event(connection_));
    if (!received) {
        return std::nullopt;
    }
    // Window stays 0 for event types that are not decoded below.
    Event event{static_cast<uint8_t>(received->response_type & EventTypeMask), 0, Clock::now()};
    if (event.Type == XCB_CREATE_NOTIFY) {
        event.Window = reinterpret_cast<const xcb_create_notify_event_t*>(received.get())->window;
    } else if (event.Type == XCB_MAP_NOTIFY) {
        event.Window = reinterpret_cast<const xcb_map_notify_event_t*>(received.get())->window;
    } else if (event.Type == XCB_DESTROY_NOTIFY) {
        event.Window = reinterpret_cast<const xcb_destroy_notify_event_t*>(received.get())->window;
    } else if (damageEvent_ != 0 && event.Type == damageEvent_) {
        event.Window = reinterpret_cast<const xcb_damage_notify_event_t*>(received.get())->drawable;
    }
    Track(event);
    return event;
}

std::optional<MapWatch::Event> MapWatch::NextEvent(Clock::time_point deadline,
                                                   const std::function<bool()>& keepWaiting) {
    pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
    // Also stops on a broken connection, which would never deliver another event.
    while (Clock::now() < deadline && xcb_connection_has_error(connection_) == 0) {
        if (std::optional<Event> event = PollEvent()) {
            return event;
        }
        if (!keepWaiting()) {
            break;
        }
        // The result is ignored: the next pass polls xcb again, whether data arrived or the step
        // ran out.
        poll(&connection, 1, PollStepMs);
    }
    return std::nullopt;
}

void MapWatch::Track(const Event& event) {
    if (event.Type == XCB_CREATE_NOTIFY) {
        WatchDamage(event.Window);
    } else if (event.Type == XCB_MAP_NOTIFY) {
        // A window created before the watch began is watched from its map on.
        WatchDamage(event.Window);
        mapped_.insert(event.Window);
        // A window that is unmapped and mapped again is timed from its latest map.
        firstPaint_.erase(event.Window);
    } else if (event.Type == XCB_DESTROY_NOTIFY) {
        // The server frees a damage object together with its window.
        damage_.erase(event.Window);
        mapped_.erase(event.Window);
        firstPaint_.erase(event.Window);
    } else if (damageEvent_ != 0 && event.Type == damageEvent_ &&
               mapped_.count(event.Window) != 0) {
        // emplace keeps the earliest time, so later damage never moves it; damage before the map
        // is not counted, because the window is not yet in mapped_.
        firstPaint_.emplace(event.Window, event.Arrived);
    }
}

void MapWatch::WatchDamage(uint32_t window) {
    // Creation and map both call here, so the count check keeps one damage object per window.
    if (damageEvent_ == 0 || damage_.count(window) != 0) {
        return;
    }
    const uint32_t damage = xcb_generate_id(connection_);
    // Every rectangle drawn is reported, so the first one cannot hide behind an earlier report.
    xcb_damage_create(connection_, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // The request is flushed so that the server starts watching before the client can draw.
    xcb_flush(connection_);
    damage_.emplace(window, damage);
}

std::optional<MapWatch::Mapped> MapWatch::WaitForMap(const std::string& name,
                                                     Clock::duration timeout,
                                                     const std::function<bool()>& keepWaiting) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (const std::optional<Event> event = NextEvent(deadline, keepWaiting)) {
        // The name is fetched from the server for each map; events of other windows seen here are
        // still tracked.
        if (event->Type == XCB_MAP_NOTIFY && WindowName(event->Window) == name) {
            return Mapped{event->Window, event->Arrived};
        }
    }
    return std::nullopt;
}

std::optional<MapWatch::Clock::time_point>
MapWatch::WaitForPaint(uint32_t window, Clock::duration timeout,
                       const std::function<bool()>& keepWaiting) {
    const Clock::time_point deadline = Clock::now() + timeout;
    // A paint already recorded, for example while WaitForMap was waiting, returns at once.
    while (firstPaint_.count(window) == 0) {
        if (!NextEvent(deadline, keepWaiting)) {
            return std::nullopt;
        }
    }
    return firstPaint_.at(window);
}

void MapWatch::Focus(uint32_t window) {
    // Should the window vanish, the focus reverts to the pointer root.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

bool MapWatch::HasFocus(uint32_t window) {
    XcbPointer<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply && reply->focus == window;
}

void MapWatch::RequestClose(uint32_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, the event goes to the client that created the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

uint32_t MapWatch::Atom(const char* name) {
    XcbPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    // only_if_exists is 0, so the server creates an atom that does not exist yet.
    return reply ? reply->atom : uint32_t{XCB_ATOM_NONE};
}

// The UTF-8 name a toolkit sets, else the classic one.
std::string MapWatch::WindowName(uint32_t window) {
    // The length is counted in 32-bit units, so a name is cut at 1024 bytes; an empty or missing
    // _NET_WM_NAME falls through to WM_NAME.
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
