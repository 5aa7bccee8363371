#include "SharedModule.h"

#include <dlfcn.h>

SharedModule::SharedModule(const std::string& path) {
    if (path.starts_with('/')) {
        handle_.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    }
}

void* SharedModule::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

void SharedModule::Closer::operator()(void* handle) const {
    dlclose(handle);
}
