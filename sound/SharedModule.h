#pragma once

#include <cstddef>
#include <memory>
#include <string>

// One shared module opened with the dynamic loader, closed when the last owner lets go.
class SharedModule {
public:
    SharedModule() = default;
    // Opens only an absolute path: a bare name would send the loader searching the library
    // path, where a file that is not ours may wait. Only a complete module file is handed to
    // the loader (see IsCompleteModuleFile), and the loader maps the very file that was checked.
    // All symbols are bound now, so a module with a missing library fails here and not in the
    // middle of a play; its symbols stay its own.
    explicit SharedModule(const std::string& path);

    bool IsOpen() const { return handle_ != nullptr; }
    // The address of the named function; null when the module is not open, lacks the name or
    // has something other than a function under it.
    void* Function(const char* name) const;
    // The address of the named data object of exactly that size; null otherwise.
    const void* Object(const char* name, std::size_t size) const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Closer> handle_;
};
