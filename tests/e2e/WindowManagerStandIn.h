#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

// What a window manager and other clients do to the program's window that no xdotool command
// does: cover it with another window, ask it to close (WM_DELETE_WINDOW) and ping it
// (_NET_WM_PING), on the X server named by display.
class WindowManagerStandIn {
public:
    explicit WindowManagerStandIn(const QString& display)
        : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
            // The pong goes to the root window with the redirect mask that only a window
            // manager selects: there is none on the test's server, so the stand-in takes it.
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
            xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection_);
        }
    }
    ~WindowManagerStandIn() { xcb_disconnect(connection_); }
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    bool IsValid() const { return root_ != 0; }

    // Maps a black window over area, leaves it there for a moment and takes it away again;
    // what was below has to be painted anew by its owner.
    void CoverAndUncover(const QRect& area, int coveredMs) {
        const xcb_window_t cover = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover, root_, int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, cover);
        Sync();
        Wait(coveredMs);
        xcb_destroy_window(connection_, cover);
        Sync();
    }

    // The close button of a window manager's title bar.
    void RequestClose(uint32_t window) {
        SendProtocolMessage(window, Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME);
    }

    // Pings the window and waits up to timeoutMs for its answer; true when it came.
    bool Ping(uint32_t window, int timeoutMs) {
        const xcb_atom_t ping = Atom("_NET_WM_PING");
        const uint32_t stamp = 4711;
        SendProtocolMessage(window, ping, stamp, window);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                bool pong = false;
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                    pong = message->data.data32[0] == ping && message->data.data32[1] == stamp &&
                           message->data.data32[2] == window;
                }
                std::free(event);
                if (pong) {
                    return true;
                }
            }
            Wait(10);
        }
        return false;
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void SendProtocolMessage(uint32_t window, xcb_atom_t protocol, uint32_t time,
                             uint32_t extra = 0) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = protocol;
        message.data.data32[1] = time;
        message.data.data32[2] = extra;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        Sync();
    }

    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};
