// Keeps the system's GL driver loaded until the process ends.
//
// Mesa unloads its driver when the last display connection closes, before the leak check runs, and
// what the driver still holds would then be reported from a module no one can name. Linked into a
// test program, this dlclose is found before the C library's: it leaves the driver's modules
// loaded, so their leaks carry their module's name and tests/lsan.supp can tell them from ours.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace
{
// The modules of the GL stack that a context loads: the DRI drivers, Gallium and the GLX/EGL vendors.
bool isGlDriver(void* handle)
{
    link_map* module = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0 || module == nullptr ||
        module->l_name == nullptr)
        return false;
    const char* slash = std::strrchr(module->l_name, '/');
    const char* name = slash ? slash + 1 : module->l_name;
    return std::strstr(name, "_dri.so") != nullptr || std::strncmp(name, "libgallium", 10) == 0 ||
           std::strncmp(name, "libGLX_mesa.so", 14) == 0 || std::strncmp(name, "libEGL_mesa.so", 14) == 0;
}
} // namespace

extern "C" int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    if (isGlDriver(handle))
        return 0;
    return next(handle);
}
