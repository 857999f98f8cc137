/*
 * Carries out Direct3D 8 calls through an OpenGL context. Drawing goes into one of two framebuffer
 * objects of the back buffer's size; Present copies it to the window, swaps and flips the index,
 * so the other one holds the picture last shown. Some setters change OpenGL at once, others only
 * store a value that the draw calls check and use. All devices share the record of whose context
 * is current, so makeCurrent has to come before OpenGL calls. Resources given to adopt are told
 * through orphan when the device goes.
 */
#include "platform/sdl/d3d8device.h"

#include "platform/sdl/d3d8draw.h"
#include "platform/sdl/d3d8hook.h"
#include "platform/sdl/d3d8resources.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/glcontexts.h"
#include "platform/sdl/kerneltime.h"
#include "platform/sdl/sdlwindow.h"

#include <algorithm>
#include <new>

namespace
{
// Must follow each context made, bound or deleted here, or makeCurrent would skip a switch that is
// needed.
Device* current = nullptr; // whose context is current
// Zero until a device has been set up; it outlives that device, so GetDeviceCaps can report it
// afterwards.
UINT maxTextureSize = 0;

std::int64_t counter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

std::int64_t frequency()
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

// The last stretch of a wait that spins: a sleep may end this much late.
constexpr std::int64_t SPIN_NANOSECONDS = 200000;

// Sleeps to a little before the deadline, then spins to it.
void waitUntil(std::int64_t deadline)
{
    // In counter ticks: at 10 MHz, 200000 * 10000000 / 1000000000 = 2000. Multiplying first keeps
    // the integer division from losing the value.
    const std::int64_t spin = SPIN_NANOSECONDS * frequency() / 1000000000;
    // A wait no longer than the spin skips the sleep, and a deadline already past returns at once.
    if (deadline - counter() > spin)
        sleepUntilCount(deadline - spin);
    while (counter() < deadline)
    {
    }
}

// False for a factor the device does not offer.
bool blendFactor(DWORD blend, GLenum* factor)
{
    // An unknown factor leaves the target untouched, so SetRenderState can pass its stored factor
    // directly and keep the old one on refusal.
    switch (blend)
    {
    case D3DBLEND_ZERO:
        *factor = GL_ZERO;
        return true;
    case D3DBLEND_ONE:
        *factor = GL_ONE;
        return true;
    case D3DBLEND_SRCALPHA:
        *factor = GL_SRC_ALPHA;
        return true;
    case D3DBLEND_INVSRCALPHA:
        *factor = GL_ONE_MINUS_SRC_ALPHA;
        return true;
    }
    return false;
}

GLenum drawMode(D3DPRIMITIVETYPE type)
{
    // In the order of the Direct3D types, which count from 1: a triangle list is 4 and finds
    // GL_TRIANGLES at index 3.
    static constexpr GLenum modes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                       GL_TRIANGLE_FAN};
    return modes[type - 1]; // a known type: its vertex count was not 0
}
} // namespace

// Settles the window's mode first, because the drawable size depends on it, then makes the
// context, the device and its OpenGL state. Once the mode is changed, a failure takes the window
// out of full screen again, and *device is written only on success.
HRESULT Device::create(HWND window, UINT adapter, bool fullScreen, UINT width, UINT height, D3DFORMAT format,
                       UINT presentRate, Device** device)
{
    SDL_Window* sdl = sdlWindowOf(window);
    if (sdl == nullptr)
        return D3DERR_INVALIDCALL;
    const int display = static_cast<int>(adapter);
    if (fullScreen && SDL_GetWindowDisplayIndex(sdl) != display) // covers the adapter's display
    {
        // The value itself names the display, so it serves for both coordinates. The move comes
        // first so that the window goes full screen on the adapter's display.
        const int centre = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        SDL_SetWindowPosition(sdl, centre, centre);
    }
    if (fullScreen)
        enterFullScreen(sdl);
    else
        leaveFullScreen(sdl);
    if (width == 0 || height == 0)
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdl, &w, &h);
        // At least one pixel, since showBackBuffer divides by the width and height.
        width = static_cast<UINT>(std::max(w, 1));
        height = static_cast<UINT>(std::max(h, 1));
    }
    // These apply to the next context created, so they must precede it. The compatibility profile
    // keeps the fixed-function calls and client arrays used here, which a core profile lacks.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (context == nullptr)
    {
        if (fullScreen)
            leaveFullScreen(sdl);
        return D3DERR_NOTAVAILABLE;
    }
    keepContext(context);
    Device* made = new (std::nothrow) Device(window, context, fullScreen, width, height, format, presentRate);
    if (made == nullptr)
    {
        // No destructor will run for a device that was not made, so the context is taken back
        // here, forgotten before it is deleted.
        forgetContext(context);
        SDL_GL_DeleteContext(context);
        if (fullScreen)
            leaveFullScreen(sdl);
        return E_OUTOFMEMORY;
    }
    current = made; // a new context is current
    // The entry points come first because setUp calls through them. setUp does not call
    // makeCurrent and relies on the context being current already.
    if (!made->gl.load() || !made->setUp())
    {
        // The destructor deletes the context, which leaves only the window's mode to undo.
        made->Release();
        if (fullScreen)
            leaveFullScreen(sdl);
        return D3DERR_NOTAVAILABLE;
    }
    *device = made;
    return D3D_OK;
}

UINT Device::driverMaxTextureSize()
{
    return maxTextureSize;
}

// The period is in counter ticks, rounded down: 60 presents a second on a 10 MHz counter give
// 166666. A rate of 0 gives 0, which turns pacing off.
Device::Device(HWND window, SDL_GLContext context, bool fullScreen, UINT width, UINT height, D3DFORMAT format,
               UINT presentRate)
    : window(window), context(context), fullScreen(fullScreen), width(width), height(height), format(format),
      period(presentRate ? frequency() / presentRate : 0)
{
}

Device::~Device()
{
    // The set is being walked, so orphan must not lead back to forget, which erases from it.
    for (Resource* resource : resources)
        resource->orphan();
    // The deletions act on whichever context is current, and that may be another device's.
    makeCurrent();
    // Null when loading the entry points failed, in which case no framebuffers were made either.
    if (gl.DeleteFramebuffers)
    {
        gl.DeleteFramebuffers(2, framebuffers);
        gl.DeleteRenderbuffers(2, renderbuffers);
    }
    SDL_GL_MakeCurrent(sdlWindow(), nullptr);
    forgetContext(context);
    SDL_GL_DeleteContext(context);
    // Makes the next makeCurrent of any device bind its own context.
    current = nullptr;
    // The window stays full screen: a device made again finds it covering the display.
}

SDL_Window* Device::sdlWindow() const
{
    return sdlWindowOf(window);
}

// Makes both framebuffers and sets the fixed state the other methods count on. On false, create
// releases the device, and the destructor frees what was made so far.
bool Device::setUp()
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    maxTextureSize = static_cast<UINT>(largest);

    gl.GenRenderbuffers(2, renderbuffers);
    gl.GenFramebuffers(2, framebuffers);
    for (int i = 0; i < 2; ++i)
    {
        gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers[i]);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[i]);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return false;
        // Both start opaque black, so GetFrontBuffer has a defined picture even before the first
        // Present.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffers[back]);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

    // Blending and texturing are switched on later by SetRenderState and applyTexture, and the
    // scissor test only inside clearBars. Culling and lighting stay off, as SetRenderState refuses
    // to enable them.
    for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_DITHER, GL_ALPHA_TEST, GL_FOG, GL_BLEND,
                              GL_TEXTURE_2D, GL_SCISSOR_TEST})
        glDisable(capability);
    glPointSize(1.0f);
    glLineWidth(1.0f);
    // Direct3D takes a flat-shaded primitive's colour from its first vertex, OpenGL by default
    // from the last. The call is skipped where the driver lacks it.
    if (gl.ProvokingVertex)
        gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(sourceBlend, destinationBlend);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Every vertex has a position, so this array stays on; prepareDraw switches colour and texture
    // coordinates for each draw.
    glEnableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Full screen, a swap waits for the display's refresh; in a window it does not wait.
    SDL_GL_SetSwapInterval(fullScreen ? 1 : 0);
    // OpenGL holds an error until it is asked, so this one check covers all the calls above.
    return glGetError() == GL_NO_ERROR;
}

void Device::makeCurrent()
{
    if (current != this)
    {
        SDL_GL_MakeCurrent(sdlWindow(), context);
        current = this;
    }
}

void Device::adopt(Resource* resource)
{
    resources.insert(resource);
}

// Drops each binding to the resource as well, so a later draw is refused instead of reading a
// buffer that is gone. The pointers are compared as Resource, because a base class may lie at
// another address than the whole object.
void Device::forget(Resource* resource)
{
    resources.erase(resource);
    if (resource == static_cast<Resource*>(texture))
        texture = nullptr;
    if (resource == static_cast<Resource*>(stream))
        stream = nullptr;
    if (resource == static_cast<Resource*>(indices))
        indices = nullptr;
}

// Puts the device's own texture back after another was bound in its place; name 0 leaves none
// bound. The device's context must be current already.
void Device::restoreTexture()
{
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name() : 0);
}

// Takes effect at the next look, which passes the flag on.
void Device::holdLoss(bool hold)
{
    lossHeld = hold;
}

ULONG Device::Release()
{
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

// Brings the loss state up to date for Present and TestCooperativeLevel. Clear and the draw calls
// do not look at the window themselves; they go by the state as it was left here.
HRESULT Device::look()
{
    // The window's state as the pump keeps it, so that the device is lost exactly when IsIconic says so.
    const WindowState state = windowStateOf(window);
    // The window may be gone already, in which case there is no display to follow.
    if (SDL_Window* sdl = sdlWindow(); fullScreen && sdl)
        followDisplay(sdl);
    return loss.look(fullScreen, state.minimised, state.focused, lossHeld);
}

HRESULT Device::TestCooperativeLevel()
{
    return look();
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture8** ppTexture)
{
    // One level of managed 32-bit colour with alpha is all that is offered. The size limit is the
    // driver's, read in setUp.
    if (ppTexture == nullptr || Width == 0 || Height == 0 || Width > maxTextureSize || Height > maxTextureSize ||
        Levels != 1 || Usage != 0 || Format != D3DFMT_A8R8G8B8 || Pool != D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    Texture* made = nullptr;
    // Caught here so that the caller gets a result code and no exception; the buffer methods below
    // do the same.
    try
    {
        made = new Texture(this, Width, Height);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    // OpenGL gave no texture name, so the object is released and the caller's pointer stays as it
    // was.
    if (made->name() == 0)
    {
        made->Release();
        return E_OUTOFMEMORY;
    }
    *ppTexture = made;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8** ppVertexBuffer)
{
    // A size of 0 marks a vertex format that is not supported. The usage flags are ignored.
    if (ppVertexBuffer == nullptr || vertexSize(FVF) == 0 || Pool != D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    try
    {
        *ppVertexBuffer = new VertexBuffer(this, Length, FVF);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer8** ppIndexBuffer)
{
    // An index takes two bytes, so an odd length would end in half an index.
    if (ppIndexBuffer == nullptr || Format != D3DFMT_INDEX16 || Pool != D3DPOOL_MANAGED || Length % 2 != 0)
        return D3DERR_INVALIDCALL;
    try
    {
        *ppIndexBuffer = new IndexBuffer(this, Length);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device::BeginScene()
{
    // Scenes do not nest, so the depth is 0 or 1. The draw calls do not check it.
    if (sceneDepth > 0)
        return D3DERR_INVALIDCALL;
    ++sceneDepth;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (sceneDepth == 0)
        return D3DERR_INVALIDCALL;
    --sceneDepth;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD Count, const D3DRECT*, DWORD Flags, D3DCOLOR Color, float, DWORD)
{
    // Only the whole target can be cleared, and only its colour: there is no depth or stencil
    // buffer.
    if (Count != 0 || Flags != D3DCLEAR_TARGET)
        return D3DERR_INVALIDCALL;
    // A lost device accepts the call and draws nothing, as the draw calls do; the loss is reported
    // by Present and TestCooperativeLevel.
    if (loss.isLost())
        return D3D_OK;
    makeCurrent();
    // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF0000 gives red
    // 1.0, green and blue 0 and alpha 128/255, about 0.5.
    glClearColor(static_cast<float>(Color >> 16 & 0xFF) / 255.0f, static_cast<float>(Color >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(Color & 0xFF) / 255.0f, static_cast<float>(Color >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return D3D_OK;
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                        const RGNDATA* pDirtyRegion)
{
    if (pSourceRect || pDestRect || hDestWindowOverride || pDirtyRegion)
        return D3DERR_INVALIDCALL;
    // Returns before the index flips, so the unshown picture stays the back buffer.
    if (look() != D3D_OK)
        return D3DERR_DEVICELOST;
    makeCurrent();
    showBackBuffer();
    if (period > 0)
    {
        glFinish(); // the picture is drawn before the wait, shown right after it
        pace();
    }
    SDL_GL_SwapWindow(sdlWindow());
    // The presented buffer is the front one now; the next frame draws into the other.
    back = 1 - back;
    // Needed even apart from the flip, since showBackBuffer left the window as the draw target.
    // This binds the next buffer for both drawing and reading.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffers[back]);
    return D3D_OK;
}

void Device::showBackBuffer()
{
    // Fit the picture onto the window keeping its aspect, black around it.
    const GLint w = static_cast<GLint>(width), h = static_cast<GLint>(height);
    int screenWidth = 0, screenHeight = 0;
    SDL_GL_GetDrawableSize(sdlWindow(), &screenWidth, &screenHeight);
    // The smaller ratio fits both ways. 640 by 480 on 1920 by 1080 gives 3 and 2.25, so the
    // picture becomes 1440 by 1080 with left 240 and bottom 0.
    const double scale = std::min(static_cast<double>(screenWidth) / w, static_cast<double>(screenHeight) / h);
    const GLint shownWidth = static_cast<GLint>(w * scale + 0.5), shownHeight = static_cast<GLint>(h * scale + 0.5);
    const GLint left = (screenWidth - shownWidth) / 2, bottom = (screenHeight - shownHeight) / 2;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[back]);
    // Framebuffer 0 is the window itself; clearBars and the blit both draw into it.
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Done for each frame, because the window's buffer has no dependable contents after a swap.
    clearBars(screenWidth, screenHeight, left, bottom, shownWidth, shownHeight);
    // Point sampled: each pixel of the picture stays sharp, and a software driver scales it in about
    // two thirds of the time that filtering takes.
    gl.BlitFramebuffer(0, 0, w, h, left, bottom, left + shownWidth, bottom + shownHeight, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
}

void Device::clearBars(GLint screenWidth, GLint screenHeight, GLint left, GLint bottom, GLint shownWidth,
                       GLint shownHeight)
{
    const GLint right = left + shownWidth, top = bottom + shownHeight;
    // Each bar is x, y, width, height. The side bars take the full height and the other two only
    // the width between, so none overlap. With left 240 and a picture of 1440 by 1080 on 1920 by
    // 1080, the side bars are 240 wide and the other two have no height.
    const GLint bars[4][4] = {{0, 0, left, screenHeight},
                              {right, 0, screenWidth - right, screenHeight},
                              {left, 0, shownWidth, bottom},
                              {left, top, shownWidth, screenHeight - top}};
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A clear ignores the viewport but keeps to the scissor rectangle, so this confines it to one
    // bar.
    glEnable(GL_SCISSOR_TEST);
    for (const auto& bar : bars)
        if (bar[2] > 0 && bar[3] > 0)
        {
            glScissor(bar[0], bar[1], bar[2], bar[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    // Left on, it would cut the blit that follows, and later drawing, to the last bar.
    glDisable(GL_SCISSOR_TEST);
}

void Device::pace()
{
    // Presents keep to a fixed beat; one more than a period behind starts the beat again from now.
    const std::int64_t now = counter();
    // Zero means no present has been timed yet. With a period of 100 and a present due at 1000,
    // arriving at 1050 goes on at once and the next is due at 1100; arriving at 1150 restarts the
    // beat, with the next due at 1250.
    if (nextPresent == 0 || now - nextPresent > period)
        nextPresent = now;
    else
        waitUntil(nextPresent);
    // Counted from the due time and not from the clock, so small delays do not add up.
    nextPresent += period;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    makeCurrent();
    switch (State)
    {
    case D3DRS_SHADEMODE:
        if (Value != D3DSHADE_FLAT && Value != D3DSHADE_GOURAUD)
            return D3DERR_INVALIDCALL;
        glShadeModel(Value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
        return D3D_OK;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        // Only the named factor changes; OpenGL takes the pair, so the other is sent again from
        // its stored value.
        if (!blendFactor(Value, State == D3DRS_SRCBLEND ? &sourceBlend : &destinationBlend))
            return D3DERR_INVALIDCALL;
        glBlendFunc(sourceBlend, destinationBlend);
        return D3D_OK;
    case D3DRS_ALPHABLENDENABLE:
        Value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        return D3D_OK;
    case D3DRS_CULLMODE: // both faces are always drawn
        return Value == D3DCULL_NONE ? D3D_OK : D3DERR_INVALIDCALL;
    case D3DRS_LIGHTING: // there are no lights
        return Value == FALSE ? D3D_OK : D3DERR_INVALIDCALL;
    // Any value will do, as it matters only with lighting, which stays off.
    case D3DRS_COLORVERTEX:
        return D3D_OK;
    case D3DRS_BLENDOP:
        return Value == D3DBLENDOP_ADD ? D3D_OK : D3DERR_INVALIDCALL;
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    if (Stage != 0)
        return D3DERR_INVALIDCALL;
    // Stage 0 modulates texel and diffuse colour, point sampled with wrapping addresses.
    DWORD offered = 0;
    // Only the colour operation can change anything. For the others the switch picks the single
    // value offered, and the last line accepts just that: point filtering passes, linear is
    // refused.
    switch (Type)
    {
    case D3DTSS_COLOROP:
        if (Value != D3DTOP_MODULATE && Value != D3DTOP_DISABLE)
            return D3DERR_INVALIDCALL;
        // Stored even when no texture is set, so that a later SetTexture finds it.
        colorOp = Value;
        applyTexture();
        return D3D_OK;
    case D3DTSS_ALPHAOP:
        offered = D3DTOP_MODULATE;
        break;
    case D3DTSS_COLORARG1:
    case D3DTSS_ALPHAARG1:
        offered = D3DTA_TEXTURE;
        break;
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG2:
        offered = D3DTA_DIFFUSE;
        break;
    case D3DTSS_MINFILTER:
    case D3DTSS_MAGFILTER:
        offered = D3DTEXF_POINT;
        break;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
        offered = D3DTADDRESS_WRAP;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    return Value == offered ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture)
{
    // The casts hold only for textures made by CreateTexture; null stays null.
    Texture* chosen = static_cast<Texture*>(static_cast<IDirect3DTexture8*>(pTexture));
    if (Stage != 0 || (chosen && chosen->device() != this))
        return D3DERR_INVALIDCALL;
    // No reference is taken here; forget clears the pointer when the texture leaves the device.
    texture = chosen;
    applyTexture();
    return D3D_OK;
}

void Device::applyTexture()
{
    makeCurrent();
    // Both are needed; without a texture or with the operation disabled, the vertex colour is
    // drawn alone.
    if (texture && colorOp == D3DTOP_MODULATE)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->name());
        // Sampling is a stage state here and a texture's in OpenGL: apply it at every bind.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    else
        glDisable(GL_TEXTURE_2D);
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    if (pMatrix == nullptr || (State != D3DTS_VIEW && State != D3DTS_PROJECTION))
        return D3DERR_INVALIDCALL;
    makeCurrent();
    // No world matrix is accepted, so the view matrix alone fills OpenGL's combined model and view
    // matrix.
    glMatrixMode(State == D3DTS_VIEW ? GL_MODELVIEW : GL_PROJECTION);
    // Direct3D stores rows for row vectors and OpenGL columns for column vectors, so no
    // transposing is needed.
    glLoadMatrixf(&pMatrix->_11); // the same memory order
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* pMaterial)
{
    return pMaterial ? D3D_OK : D3DERR_INVALIDCALL; // unlit: the material shows nowhere
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride)
{
    VertexBuffer* chosen = static_cast<VertexBuffer*>(pStreamData);
    if (StreamNumber != 0 || (chosen && chosen->device() != this))
        return D3DERR_INVALIDCALL;
    // The stride is not compared with the buffer's here but at each draw, so the stream and the
    // vertex format may be set in either order. Null is accepted and makes later draws fail.
    stream = chosen;
    stride = Stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex)
{
    IndexBuffer* chosen = static_cast<IndexBuffer*>(pIndexData);
    if (chosen && chosen->device() != this)
        return D3DERR_INVALIDCALL;
    indices = chosen;
    // Applied at the draw, where it shifts the start of the vertex arrays.
    baseVertexIndex = BaseVertexIndex;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD Handle)
{
    // The handle is read as a vertex format code; one without a known size is refused and the old
    // format stays.
    if (vertexSize(Handle) == 0)
        return D3DERR_INVALIDCALL;
    fvf = Handle;
    return D3D_OK;
}

// Checks the stream and points OpenGL's arrays at it. vertexEnd is one past the last vertex the
// draw reads, counted from the start of the stream and so including baseVertex.
bool Device::prepareDraw(UINT baseVertex, std::size_t vertexEnd)
{
    // The arrays are read straight from the buffer's memory with no bounds check by OpenGL, so a
    // draw past the end or with another layout has to stop here.
    if (stream == nullptr || stream->fvf != fvf || stride != stream->stride || vertexEnd > stream->vertexCount())
        return false;
    makeCurrent();
    // With base vertex 10 and a stride of 24 the arrays start 240 bytes in, and index 0 then means
    // vertex 10.
    const BYTE* vertices = stream->vertices() + std::size_t{baseVertex} * stride;
    const GLsizei step = static_cast<GLsizei>(stride);
    glVertexPointer(3, GL_FLOAT, step, vertices);
    if (fvf & D3DFVF_DIFFUSE)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        // The colour follows the position, three floats of 4 bytes each.
        glColorPointer(4, GL_UNSIGNED_BYTE, step, vertices + 12);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        // White leaves the texel unchanged when the two are multiplied. It is set each time
        // because drawing with a colour array leaves the current colour undefined.
        glColor4ub(255, 255, 255, 255);
    }
    if (fvf & D3DFVF_TEX1)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Behind the position at 12, or at 16 when a 4-byte colour lies between.
        glTexCoordPointer(2, GL_FLOAT, step, vertices + ((fvf & D3DFVF_DIFFUSE) ? 16 : 12));
    }
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    return true;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, INT PrimitiveCount)
{
    // Nothing to draw and a lost device both count as success, before any argument is checked.
    if (PrimitiveCount <= 0 || loss.isLost())
        return D3D_OK;
    const UINT count = primitiveVertexCount(PrimitiveType, PrimitiveCount);
    // The base is 0 because glDrawArrays adds the start itself. Starting at 4 with 6 vertices, the
    // stream must hold at least 10.
    if (count == 0 || !prepareDraw(0, std::size_t{StartVertex} + count))
        return D3DERR_INVALIDCALL;
    glDrawArrays(drawMode(PrimitiveType), static_cast<GLint>(StartVertex), static_cast<GLsizei>(count));
    return D3D_OK;
}

// The vertex range given by the caller is ignored; the real one is found from the indices.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT, UINT, UINT StartIndex,
                                     INT PrimitiveCount)
{
    if (PrimitiveCount <= 0 || loss.isLost())
        return D3D_OK;
    const UINT count = primitiveVertexCount(PrimitiveType, PrimitiveCount);
    // Added as std::size_t and checked before the indices are read below.
    if (count == 0 || indices == nullptr || std::size_t{StartIndex} + count > indices->indices().size())
        return D3DERR_INVALIDCALL;
    // Indices count from the base vertex; every one must name a vertex of the stream.
    const WORD* first = indices->indices().data() + StartIndex;
    // With base vertex 100 and a largest index of 35 the end is 136. The count is above 0 here, so
    // max_element has an element to point at.
    const std::size_t end = std::size_t{baseVertexIndex} + *std::max_element(first, first + count) + 1;
    if (!prepareDraw(baseVertexIndex, end))
        return D3DERR_INVALIDCALL;
    // The indices go in unchanged, since prepareDraw has already moved the arrays to the base
    // vertex.
    glDrawElements(drawMode(PrimitiveType), static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, first);
    return D3D_OK;
}

// Reads the picture last presented from its framebuffer, not from the window, so the size is the
// back buffer's and there are no bars.
HRESULT Device::GetFrontBuffer(UINT* pWidth, UINT* pHeight, std::vector<D3DCOLOR>* pPixels)
{
    if (!pWidth || !pHeight || !pPixels)
        return D3DERR_INVALIDCALL;
    makeCurrent();
    std::vector<D3DCOLOR> rows(std::size_t{width} * height);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[1 - back]);
    // This format and type pack a pixel as 0xAARRGGBB, the layout of D3DCOLOR. Four bytes a pixel
    // also fit the pack alignment, so rows have no padding.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // Puts the read binding back to the buffer being drawn, as Present leaves it.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[back]);
    pPixels->resize(rows.size());
    // The X format has no alpha, so whatever blending left in that byte is replaced by 0xFF; the A
    // format keeps its own.
    const D3DCOLOR opaque = format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
    for (UINT row = 0; row < height; ++row) // OpenGL's rows run bottom up
        for (UINT column = 0; column < width; ++column)
            (*pPixels)[std::size_t{row} * width + column] =
                rows[std::size_t{height - 1 - row} * width + column] | opaque;
    *pWidth = width;
    *pHeight = height;
    return D3D_OK;
}

void holdDeviceLoss(IDirect3DDevice8* device, bool hold)
{
    // Holds only for a device that came from Device::create.
    static_cast<Device*>(device)->holdLoss(hold);
}
