#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct xcb_connection_t;

// Watches the X server named by $DISPLAY for top-level windows being mapped. The server sends
// the map notification as it carries out the client's map request, and the watch blocks on the
// connection until it comes, so the time it reports lags the map by one wake-up of this
// process, well under a millisecond on an idle core.
class MapWatch {
public:
    using Clock = std::chrono::steady_clock;

    struct Mapped {
        uint32_t Window = 0;
        Clock::time_point At;
    };

    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool Connected() const { return connection_ != nullptr; }

    // Drops notifications of windows from earlier runs.
    void Forget();
    // The first window named exactly `name` that is mapped before `timeout` passes or
    // keepWaiting says no.
    std::optional<Mapped> WaitForMap(const std::string& name, Clock::duration timeout,
                                     const std::function<bool()>& keepWaiting);
    // Gives the window the keyboard focus, as a click into it would on a desktop; without a
    // window manager nothing else does, and a window without focus never blinks a cursor.
    void Focus(uint32_t window);
    // Asks the window to close as the window manager's close button would.
    void RequestClose(uint32_t window);

private:
    uint32_t Atom(const char* name);
    std::string WindowName(uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};
