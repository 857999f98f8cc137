// Preloaded into the program: notes the monotonic time after every buffer swap and writes the times,
// one a line in nanoseconds, to the file named by MURKWELL_SWAP_LOG when the process exits.

#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
struct Log
{
    std::vector<std::int64_t> times;
    Log() { times.reserve(1 << 20); }
    ~Log()
    {
        const char* path = std::getenv("MURKWELL_SWAP_LOG");
        std::FILE* file = path ? std::fopen(path, "w") : nullptr;
        if (!file)
            return;
        for (std::int64_t t : times)
            std::fprintf(file, "%lld\n", static_cast<long long>(t));
        std::fclose(file);
    }
};

Log& log()
{
    static Log instance;
    return instance;
}

std::int64_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

[[gnu::constructor]] void start()
{
    log(); // made before the program's own statics, so destroyed after them
}
} // namespace

extern "C" void SDL_GL_SwapWindow(void* window)
{
    using Swap = void (*)(void*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    log().times.push_back(now());
}
