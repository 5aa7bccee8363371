#include "QuietPulseLog.h"

#include <dlfcn.h>
#include <mutex>

namespace {

// The library's logging lives in libpulsecommon, which libpulse loads and which ships no
// header; only the pointer to a target passes through here.
struct pa_log_target;
using ParseTarget = pa_log_target* (*)(const char*);
using SetTarget = void (*)(pa_log_target*);
using FreeTarget = void (*)(pa_log_target*);

void SendPulseLogNowhere() {
    // libpulse is loaded by now (this code links it); the look-up searches its dependencies.
    void* pulse = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (pulse == nullptr) {
        return;
    }
    const auto parse = reinterpret_cast<ParseTarget>(dlsym(pulse, "pa_log_parse_target"));
    const auto set = reinterpret_cast<SetTarget>(dlsym(pulse, "pa_log_set_target"));
    const auto free = reinterpret_cast<FreeTarget>(dlsym(pulse, "pa_log_target_free"));
    // A library without them keeps its messages: they show, but nothing else is lost.
    if (parse != nullptr && set != nullptr && free != nullptr) {
        if (pa_log_target* nowhere = parse("null")) {
            // The library keeps a copy of the target.
            set(nowhere);
            free(nowhere);
        }
    }
    dlclose(pulse);
}

} // namespace

void QuietPulseLog() {
    static std::once_flag once;
    std::call_once(once, SendPulseLogNowhere);
}
