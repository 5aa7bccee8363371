#pragma once

#include <memory>
#include <string>

// One shared module opened with the dynamic loader, closed when the last owner lets go.
class SharedModule {
public:
    SharedModule() = default;
    // Opens only an absolute path: a bare name would send the loader searching the library
    // path, where a file that is not ours may wait. All symbols are bound now, so a module with
    // a missing library fails here and not in the middle of a play; its symbols stay its own.
    explicit SharedModule(const std::string& path);

    bool IsOpen() const { return handle_ != nullptr; }
    // The address of the named symbol; null when the module is not open or lacks it.
    void* Symbol(const char* name) const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Closer> handle_;
};
