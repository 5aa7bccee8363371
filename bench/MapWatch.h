#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

struct xcb_connection_t;

// Watches the X server named by $DISPLAY for top-level windows being mapped and first painted.
// The server sends its notifications as it carries out the client's requests, and the watch
// blocks on the connection until they come, so the times it reports lag the server by one
// wake-up of this process, well under a millisecond on an idle core.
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
    // Whether the server has the DAMAGE extension, without which WaitForPaint never succeeds.
    bool SeesPaint() const { return damageEvent_ != 0; }

    // Drops notifications of windows from earlier runs.
    void Forget();
    // The first window named exactly `name` that is mapped before `timeout` passes or
    // keepWaiting says no.
    std::optional<Mapped> WaitForMap(const std::string& name, Clock::duration timeout,
                                     const std::function<bool()>& keepWaiting);
    // When the first drawing into a mapped window after its map reached the server. Every
    // top-level window is watched for damage from its creation on, so no drawing is missed; a
    // window with no background (as Qt makes them) is damaged by its client's drawing only,
    // which for a toolkit is the flush of its backing store with the first complete frame.
    std::optional<Clock::time_point> WaitForPaint(uint32_t window, Clock::duration timeout,
                                                  const std::function<bool()>& keepWaiting);
    // Gives the window the keyboard focus, as a click into it would on a desktop; without a
    // window manager nothing else does, and a window without focus never blinks a cursor.
    void Focus(uint32_t window);
    bool HasFocus(uint32_t window);
    // Asks the window to close as the window manager's close button would.
    void RequestClose(uint32_t window);

private:
    // What the watch needs of an event: its type and the window it is about, if any.
    struct Event {
        uint8_t Type = 0;
        uint32_t Window = 0;
        Clock::time_point Arrived;
    };

    // The next event before the deadline, or nothing once it passes or keepWaiting says no.
    std::optional<Event> NextEvent(Clock::time_point deadline,
                                   const std::function<bool()>& keepWaiting);
    // The next event already received, if any.
    std::optional<Event> PollEvent();
    // Keeps the damage watch and the first paints up to date with one event.
    void Track(const Event& event);
    void WatchDamage(uint32_t window);
    uint32_t Atom(const char* name);
    std::string WindowName(uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint8_t damageEvent_ = 0;
    // The damage object of each watched window.
    std::map<uint32_t, uint32_t> damage_;
    std::set<uint32_t> mapped_;
    std::map<uint32_t, Clock::time_point> firstPaint_;
};
