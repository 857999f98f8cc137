/*
 * Walks the loaded modules and reopens those with "_dri.so" in their path, using flags that pin
 * them without loading anything new.
 */
#include "tests/platform/mesadriver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace testsupport
{
void keepTheDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
} // namespace testsupport
