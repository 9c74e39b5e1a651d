/*
 * Opens a library and finds its functions by name, keeping the reason for the first failure.
 */
#include "core/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* soname)
{
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* why = ::dlerror();
        error = why ? why : std::string(soname) + " cannot be loaded";
    }
}

void* SharedLibrary::Symbol(const char* name)
{
    if (!handle)
        return nullptr;
    void* symbol = ::dlsym(handle, name);
    if (!symbol && error.empty())
        error = std::string("the library has no ") + name;
    return symbol;
}
