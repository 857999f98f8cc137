/*
 * Fills the table of entry points from the current context. The context's version or its extension
 * list decides which names are looked up, because SDL can return a non-null address for a function
 * the driver lacks. A pointer that is not looked up stays null, which the final check reports for
 * framebuffers.
 */
#include "platform/sdl/d3d8gl.h"

#include <SDL.h>

#include <cstdio>

namespace
{
int glMajorVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    // No version string, or one that doesn't start with a number, gives 0 and leaves the decision
    // to the extension list; "4.6.0" gives 4.
    return version && std::sscanf(version, "%d", &major) == 1 ? major : 0;
}

template <class Function>
void load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}
} // namespace

bool GLFunctions::load()
{
    const int major = glMajorVersion();
    if (major >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
    {
        ::load(GenFramebuffers, "glGenFramebuffers");
        ::load(DeleteFramebuffers, "glDeleteFramebuffers");
        ::load(BindFramebuffer, "glBindFramebuffer");
        ::load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
        ::load(CheckFramebufferStatus, "glCheckFramebufferStatus");
        ::load(GenRenderbuffers, "glGenRenderbuffers");
        ::load(DeleteRenderbuffers, "glDeleteRenderbuffers");
        ::load(BindRenderbuffer, "glBindRenderbuffer");
        ::load(RenderbufferStorage, "glRenderbufferStorage");
        ::load(BlitFramebuffer, "glBlitFramebuffer");
    }
    if (major >= 4 || SDL_GL_ExtensionSupported("GL_ARB_provoking_vertex"))
        ::load(ProvokingVertex, "glProvokingVertex");
    else if (SDL_GL_ExtensionSupported("GL_EXT_provoking_vertex"))
        ::load(ProvokingVertex, "glProvokingVertexEXT");
    return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferRenderbuffer &&
           CheckFramebufferStatus && GenRenderbuffers && DeleteRenderbuffers && BindRenderbuffer &&
           RenderbufferStorage && BlitFramebuffer;
}
