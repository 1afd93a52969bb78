/*
 * Opens a library through the dynamic loader and looks up its symbols, keeping the latest failure
 * as text.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

std::string lastLoaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

}  // namespace

// RTLD_NOW resolves the library's undefined functions here, so a missing one fails the opening,
// not a later call.
SharedLibrary::SharedLibrary(const std::string& name) : handle_(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) error_ = "cannot load " + name + ": " + lastLoaderError();
}

void* SharedLibrary::address(const char* symbol) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, symbol);
    if (!found) error_ = std::string("the library has no ") + symbol;
    return found;
}

}  // namespace engine
