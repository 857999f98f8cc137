/*
 * Checks the rules of the Direct3D 8 layer that can be tested without opening a window or creating
 * a device. The mode, format, vertex and capability tests compare plain results with expected
 * values. The DeviceLoss tests differ: the object remembers what it saw, so the calls on one
 * object form a sequence whose order matters.
 */
#include "platform/d3d8caps.h"
#include "platform/sdl/d3d8draw.h"
#include "platform/sdl/d3d8loss.h"
#include "platform/sdl/d3d8modes.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Stands in the global namespace with D3DDISPLAYMODE because the matchers find it by
// argument-dependent lookup, which would not search the unnamed namespace below.
static bool operator==(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate && a.Format == b.Format;
}

// GoogleTest calls this for failure messages; without it a mode would be printed as raw bytes.
static void PrintTo(const D3DDISPLAYMODE& mode, std::ostream* out)
{
    *out << mode.Width << "x" << mode.Height << "@" << mode.RefreshRate << "/" << mode.Format;
}

namespace
{
using testing::ElementsAre;

TEST(AdapterModes, ClassicModesThatFitThenTheDesktop)
{
    const D3DFORMAT x8 = D3DFMT_X8R8G8B8;
    // The desktop is itself one of the classic sizes here and must appear once, not twice.
    EXPECT_THAT(adapterModes({1024, 768, 0, x8}),
                ElementsAre(D3DDISPLAYMODE{640, 480, 0, x8}, D3DDISPLAYMODE{800, 600, 0, x8},
                            D3DDISPLAYMODE{1024, 768, 0, x8}));
    // 1600 x 1200 is left out because 1200 exceeds the height of 1080, although the width fits.
    // Each mode takes the desktop's refresh rate.
    EXPECT_THAT(adapterModes({1920, 1080, 60, x8}),
                ElementsAre(D3DDISPLAYMODE{640, 480, 60, x8}, D3DDISPLAYMODE{800, 600, 60, x8},
                            D3DDISPLAYMODE{1024, 768, 60, x8}, D3DDISPLAYMODE{1152, 864, 60, x8},
                            D3DDISPLAYMODE{1280, 960, 60, x8}, D3DDISPLAYMODE{1920, 1080, 60, x8}));
    // A 16-bit desktop still offers its modes in X8R8G8B8: they are drawn offscreen.
    EXPECT_THAT(adapterModes({2560, 1600, 75, D3DFMT_R5G6B5}),
                ElementsAre(D3DDISPLAYMODE{640, 480, 75, x8}, D3DDISPLAYMODE{800, 600, 75, x8},
                            D3DDISPLAYMODE{1024, 768, 75, x8}, D3DDISPLAYMODE{1152, 864, 75, x8},
                            D3DDISPLAYMODE{1280, 960, 75, x8}, D3DDISPLAYMODE{1600, 1200, 75, x8},
                            D3DDISPLAYMODE{2560, 1600, 75, x8}));
    // Both dimensions must fit: 640 x 480 is low enough but wider than 600, so only the desktop
    // remains.
    EXPECT_THAT(adapterModes({600, 800, 0, x8}), ElementsAre(D3DDISPLAYMODE{600, 800, 0, x8}));
}

TEST(AdapterModes, DesktopFormatOfSDLPixelFormats)
{
    // Alpha and 24-bit packing make no difference to the answer; of these four only the 16-bit
    // format is reported as such.
    EXPECT_EQ(desktopFormat(SDL_PIXELFORMAT_RGB888), D3DFMT_X8R8G8B8);
    EXPECT_EQ(desktopFormat(SDL_PIXELFORMAT_ARGB8888), D3DFMT_X8R8G8B8);
    EXPECT_EQ(desktopFormat(SDL_PIXELFORMAT_RGB24), D3DFMT_X8R8G8B8);
    EXPECT_EQ(desktopFormat(SDL_PIXELFORMAT_RGB565), D3DFMT_R5G6B5);
}

TEST(Draws, VerticesOfPrimitiveCounts)
{
    struct Case
    {
        D3DPRIMITIVETYPE type;
        INT primitives;
        UINT vertices;
    };
    // Lists need 1, 2 or 3 vertices for each primitive; a line strip needs n + 1, a triangle strip
    // or fan n + 2. Counts of zero or less must give 0: for a strip of -1 triangles the bare
    // formula would give 1. Types outside the enumeration give 0 too.
    const Case cases[] = {
        {D3DPT_POINTLIST, 7, 7},       {D3DPT_LINELIST, 3, 6},     {D3DPT_LINESTRIP, 6, 7},
        {D3DPT_TRIANGLELIST, 2, 6},    {D3DPT_TRIANGLESTRIP, 5, 7}, {D3DPT_TRIANGLEFAN, 5, 7},
        {D3DPT_TRIANGLELIST, 0, 0},    {D3DPT_TRIANGLESTRIP, -1, 0}, {D3DPT_LINESTRIP, -1, 0},
        {static_cast<D3DPRIMITIVETYPE>(7), 3, 0}, {static_cast<D3DPRIMITIVETYPE>(0), 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(primitiveVertexCount(c.type, c.primitives), c.vertices) << c.type << " x " << c.primitives;
}

TEST(Draws, VertexSizesOfTheOfferedFormats)
{
    // The position takes three floats, 12 bytes, the diffuse colour 4 and one pair of texture
    // coordinates 8, so all three make 24.
    EXPECT_EQ(vertexSize(D3DFVF_XYZ | D3DFVF_DIFFUSE), 16u);
    EXPECT_EQ(vertexSize(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), 24u);
    EXPECT_EQ(vertexSize(D3DFVF_XYZ), 12u);
    EXPECT_EQ(vertexSize(D3DFVF_XYZ | D3DFVF_TEX1), 20u);
    // Zero is the answer for a format that is not offered, so it must not be used as a stride.
    EXPECT_EQ(vertexSize(D3DFVF_DIFFUSE), 0u) << "no position";
    EXPECT_EQ(vertexSize(D3DFVF_XYZ | 0x10), 0u) << "normals are not offered";
}

TEST(DeviceLoss, FullScreenLosesWithTheWindowAndStaysNotResetUntilRemade)
{
    struct Look
    {
        bool minimised;
        bool focused;
        HRESULT answer;
    };
    // One object sees these rows in order. The first and third have the same input but different
    // answers, because missing focus counts as a loss only once focus has been seen.
    const Look looks[] = {
        {false, false, D3D_OK},                 // never focused: no window manager gave it the focus
        {false, true, D3D_OK},
        {false, false, D3DERR_DEVICELOST},      // focus lost
        {true, false, D3DERR_DEVICELOST},       // minimised
        {false, true, D3DERR_DEVICENOTRESET},   // back
        {false, true, D3DERR_DEVICENOTRESET},
    };
    DeviceLoss loss;
    for (const Look& look : looks)
        EXPECT_EQ(loss.look(true, look.minimised, look.focused, false), look.answer);
    // A device that waits for its reset still counts as lost, even with the window back in focus.
    EXPECT_TRUE(loss.isLost());

    // A new object has no remembered loss, so it answers D3D_OK at once where the old one would
    // keep asking for a reset.
    DeviceLoss remade;
    EXPECT_EQ(remade.look(true, false, true, false), D3D_OK);
    EXPECT_EQ(DeviceLoss{}.look(true, true, false, false), D3DERR_DEVICELOST) << "minimised from the start";
}

TEST(DeviceLoss, WindowedIsLostOnlyWhenHeld)
{
    DeviceLoss loss;
    // Neither minimising nor missing focus matters to a windowed device; only the last argument
    // can lose it.
    EXPECT_EQ(loss.look(false, true, false, false), D3D_OK);
    EXPECT_FALSE(loss.isLost());
    EXPECT_EQ(loss.look(false, false, true, true), D3DERR_DEVICELOST);
    // Letting go does not bring the device back by itself: it now asks for a reset.
    EXPECT_EQ(loss.look(false, false, true, false), D3DERR_DEVICENOTRESET);
}

TEST(Caps, TheHardwareDeviceMeetsEveryRequirementOfTheGraphicsLibrary)
{
    const D3DCAPS8 caps = d3d8HalCaps();
    // Demands every wanted bit; a plain test for non-zero would accept any one of them.
    auto has = [](DWORD flags, DWORD wanted) { return (flags & wanted) == wanted; };
    EXPECT_TRUE(has(caps.Caps2, D3DCAPS2_CANRENDERWINDOWED));
    EXPECT_TRUE(has(caps.PresentationIntervals, D3DPRESENT_INTERVAL_ONE));
    EXPECT_TRUE(has(caps.PrimitiveMiscCaps, D3DPMISCCAPS_BLENDOP));
    EXPECT_TRUE(has(caps.SrcBlendCaps, D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA));
    EXPECT_TRUE(has(caps.DestBlendCaps, D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_INVSRCALPHA));
    EXPECT_TRUE(has(caps.ShadeCaps, D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_COLORGOURAUDRGB));
    EXPECT_TRUE(has(caps.TextureCaps, D3DPTEXTURECAPS_ALPHA));
    EXPECT_TRUE(has(caps.TextureFilterCaps, D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT));
    EXPECT_TRUE(has(caps.TextureAddressCaps, D3DPTADDRESSCAPS_WRAP));
    EXPECT_TRUE(has(caps.LineCaps, D3DLINECAPS_BLEND | D3DLINECAPS_TEXTURE));
    EXPECT_GE(caps.MaxTextureWidth, 256u);
    EXPECT_GE(caps.MaxTextureHeight, 256u);
    // The count of texture coordinate sets shares this word with flags, so it is masked out before
    // the comparison.
    EXPECT_GE(caps.FVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK, 1u);
    EXPECT_TRUE(has(caps.TextureOpCaps, D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_MODULATE));
    EXPECT_GE(caps.MaxTextureBlendStages, 1u);
    EXPECT_GE(caps.MaxSimultaneousTextures, 1u);
    EXPECT_GE(caps.MaxPrimitiveCount, 65535u);
    EXPECT_GE(caps.MaxVertexIndex, 65535u);
    EXPECT_GE(caps.MaxStreams, 1u);
}
} // namespace
