#include "SharedModule.h"

#include "FileDescriptor.h"
#include "ModuleFileCheck.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>

namespace {

// The symbol table entry of the symbol that starts exactly at address; null for an address
// that lies inside a symbol or in no module at all.
const ElfW(Sym) * SymbolAt(void* address) {
    Dl_info info{};
    void* symbol = nullptr;
    if (address == nullptr || dladdr1(address, &info, &symbol, RTLD_DL_SYMENT) == 0 ||
        info.dli_saddr != address) {
        return nullptr;
    }
    return static_cast<const ElfW(Sym)*>(symbol);
}

} // namespace

SharedModule::SharedModule(const std::string& path) {
    if (!path.starts_with('/')) {
        return;
    }
    // Without blocking, so that a FIFO in the module's place cannot hold up the open. A link is
    // followed: it is the file behind it that is checked and then mapped.
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen() || !IsCompleteModuleFile(fd.Get())) {
        return;
    }
    // Through the descriptor, so that no file put in the path's place after the check is mapped.
    const std::string checked = "/proc/self/fd/" + std::to_string(fd.Get());
    handle_.reset(dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* SharedModule::Function(const char* name) const {
    void* address = handle_ ? dlsym(handle_.get(), name) : nullptr;
    const ElfW(Sym)* symbol = SymbolAt(address);
    return symbol != nullptr && ELF64_ST_TYPE(symbol->st_info) == STT_FUNC ? address : nullptr;
}

const void* SharedModule::Object(const char* name, std::size_t size) const {
    void* address = handle_ ? dlsym(handle_.get(), name) : nullptr;
    const ElfW(Sym)* symbol = SymbolAt(address);
    return symbol != nullptr && ELF64_ST_TYPE(symbol->st_info) == STT_OBJECT &&
                   symbol->st_size == size
               ? address
               : nullptr;
}

void SharedModule::Closer::operator()(void* handle) const {
    dlclose(handle);
}
