/*
 * Drives the Direct3D 8 interface that is drawn through SDL and OpenGL on a real X display and
 * judges it by the pixels that come back. The fixture opens a window and makes a full-screen 800 x
 * 600 device; a typical test fills buffers and textures, begins a frame, sets its states, draws,
 * and presents, which also copies the front buffer into a picture for comparison. Other tests
 * compare the window's rectangle on the server and pixels of the screen itself, through device
 * loss, remaking, resizing and windowed use. Resources must go before the device, and the device
 * before Direct3D.
 */
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/sdl/d3d8hook.h"
#include "platform/sdl/sdlwindow.h"
#include "tests/platform/displayfixture.h"
#include "tests/platform/fullscreenparameters.h"
#include "tests/platform/nearcolour.h"
#include "tests/platform/screenshot.h"
#include "tests/platform/screensize.h"
#include "tests/platform/windowwatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// After the test framework: Xlib's macros (None, Bool) would break its headers.
#include "platform/sdl/xplacement.h"

namespace
{
using testsupport::near;

// The members lie in the order that colorFormat promises, position then diffuse colour, 16 bytes
// in all. Both the format and the stride in useStream have to change along with this layout.
struct ColorVertex
{
    float x, y, z;
    D3DCOLOR color;
};

// The texture coordinates follow the colour, as the flexible vertex format orders them, which
// makes 24 bytes.
struct TexturedVertex
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

constexpr DWORD colorFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr DWORD texturedFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr D3DCOLOR background = 0xFF202040;

// left, top, right, bottom
std::array<LONG, 4> corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}
const std::array<LONG, 4> screen{0, 0, 1024, 768};

// A blend of one channel of the source over the destination, as the blend factors give it.
D3DCOLOR blend(D3DCOLOR source, D3DCOLOR destination, bool additive)
{
    // Red 0x80FF0000 over 0xFF202040 has alpha 128/255, about 0.502. Its red becomes 128 + 15.9,
    // rounded to 144, green 16 and blue 32: 0xFF901020. Additive green 0x8000FF00 keeps the whole
    // destination and gives 0xFF20A040.
    const double alpha = (source >> 24) / 255.0;
    D3DCOLOR result = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const double s = source >> shift & 0xFF, d = destination >> shift & 0xFF;
        const double mixed = s * alpha + d * (additive ? 1.0 : 1.0 - alpha);
        // Adding 0.5 before the cut rounds to the nearest value, and the limit of 255 keeps a
        // bright additive sum from spilling into the next channel.
        result |= static_cast<D3DCOLOR>(std::min(255.0, mixed + 0.5)) << shift;
    }
    return result;
}

// A full-screen 800 x 600 device on a window of the private display. The world is the back buffer's
// pixels, y up: the pixel (column c, row r from the top) has its centre at (c + 0.5, 599.5 - r).
class D3D8Display : public testsupport::DisplayTest
{
protected:
    void SetUp() override
    {
        // The window starts at 320 x 200 and the device then makes it cover the display. The
        // windowed tests count on this first size coming back.
        window = openWindow("Murkwell", 0, 0, 320, 200);
        ASSERT_NE(window, nullptr);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        ASSERT_EQ(createDevice(), D3D_OK);
    }

    void TearDown() override
    {
        releaseResources();
        // This also runs after a SetUp that stopped halfway and after tests that released the
        // device themselves, so either pointer may be null. A count other than zero means that a
        // reference was left behind.
        if (device)
        {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d)
        {
            EXPECT_EQ(d3d->Release(), 0u);
        }
        testsupport::DisplayTest::TearDown();
    }

    HRESULT createDevice()
    {
        D3DPRESENT_PARAMETERS pp = testsupport::fullScreenParameters(window, D3DPRESENT_INTERVAL_ONE);
        return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &pp,
                                 &device);
    }

    void releaseResources()
    {
        // A texture or buffer may still be bound to the device at this point, and its count is
        // expected to reach zero all the same: a binding must not show in the count that Release
        // returns.
        for (IUnknown* resource : resources)
            EXPECT_EQ(resource->Release(), 0u);
        resources.clear();
    }

    template <class Vertex>
    IDirect3DVertexBuffer8* vertexBuffer(const std::vector<Vertex>& vertices, DWORD fvf)
    {
        IDirect3DVertexBuffer8* buffer = nullptr;
        const UINT length = static_cast<UINT>(vertices.size() * sizeof(Vertex));
        // These helpers return a value, and the fatal ASSERT macros work only in functions
        // returning void, hence EXPECT.
        EXPECT_EQ(device->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &buffer), D3D_OK);
        BYTE* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, length, &data, D3DLOCK_DISCARD), D3D_OK);
        // The data pointer of an empty vector may be null, which memcpy does not allow even for a
        // length of zero.
        if (length)
            std::memcpy(data, vertices.data(), length);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
        resources.push_back(buffer);
        return buffer;
    }

    IDirect3DIndexBuffer8* indexBuffer(const std::vector<WORD>& indices)
    {
        IDirect3DIndexBuffer8* buffer = nullptr;
        // Indices are 16 bits wide, so each takes 2 bytes.
        const UINT length = static_cast<UINT>(indices.size() * 2);
        EXPECT_EQ(device->CreateIndexBuffer(length, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer),
                  D3D_OK);
        BYTE* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, length, &data, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(data, indices.data(), length);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
        resources.push_back(buffer);
        return buffer;
    }

    // A square texture of the 0xAARRGGBB words, row 0 first, written at the reported pitch.
    IDirect3DTexture8* texture(UINT size, const std::vector<D3DCOLOR>& texels)
    {
        IDirect3DTexture8* made = nullptr;
        EXPECT_EQ(device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(made->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT row = 0; row < size; ++row)
            for (UINT column = 0; column < size; ++column)
            {
                const D3DCOLOR c = texels[row * size + column];
                // A8R8G8B8 lies in memory with blue first: 0x80FF8040 is written as 40, 80, FF,
                // 80. Spelling out the bytes keeps this independent of the machine's byte order.
                const BYTE bytes[4] = {BYTE(c), BYTE(c >> 8), BYTE(c >> 16), BYTE(c >> 24)};
                // The pitch is the distance between rows in bytes and may be larger than 4 * size,
                // so rows cannot be copied as one block.
                std::memcpy(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch + 4 * column, bytes, 4);
            }
        EXPECT_EQ(made->UnlockRect(0), D3D_OK);
        resources.push_back(made);
        return made;
    }

    void beginFrame(D3DCOLOR clear)
    {
        D3DMATRIX projection, view;
        // With this projection and an unmoved view, one unit is one pixel of the back buffer and
        // whole numbers fall on pixel edges, so a quad from 100 to 104 covers exactly columns 100
        // to 103.
        D3DXMatrixOrthoOffCenterLH(&projection, 0, 800, 0, 600, -1, 1);
        D3DXMatrixTranslation(&view, 0, 0, 0);
        ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
        ASSERT_EQ(device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
        // Without culling the winding of a quad does not matter, and without lighting the vertex
        // colour is used as it stands.
        ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT), D3D_OK);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 0.0f, 0), D3D_OK);
    }

    void useStream(IDirect3DVertexBuffer8* buffer, DWORD fvf)
    {
        // The strides are the sizes of the two vertex structs. Any format other than
        // texturedFormat is taken to be colorFormat.
        ASSERT_EQ(device->SetStreamSource(0, buffer, fvf == texturedFormat ? 24 : 16), D3D_OK);
        // Direct3D 8 takes a vertex format code in place of a shader handle here, which selects
        // the fixed vertex processing.
        ASSERT_EQ(device->SetVertexShader(fvf), D3D_OK);
    }

    void setBlending(DWORD source, DWORD destination, BOOL enabled)
    {
        ASSERT_EQ(device->SetRenderState(D3DRS_SRCBLEND, source), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_DESTBLEND, destination), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, enabled), D3D_OK);
    }

    // Ends the scene, presents it and reads it back.
    void present()
    {
        // A fatal failure in this helper leaves only the helper, and the calling test goes on with
        // the picture as it was.
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        UINT width = 0, height = 0;
        ASSERT_EQ(device->GetFrontBuffer(&width, &height, &picture), D3D_OK);
        // The size is checked because pixel() takes rows of 800 for granted.
        ASSERT_EQ(width, 800u);
        ASSERT_EQ(height, 600u);
    }

    D3DCOLOR pixel(int column, int row) const
    {
        // The bounds check of at() covers the whole picture and not the single row: a column of
        // 800 would read the first pixel of the next row.
        return picture.at(static_cast<std::size_t>(row) * 800 + static_cast<std::size_t>(column));
    }

    // Two triangles of a strip covering the pixels [left, left + width) x [top, top + height).
    static std::vector<ColorVertex> quad(float left, float top, float width, float height, D3DCOLOR color)
    {
        // The top is counted in rows from above while the world's y points up, so top 100 becomes
        // y 500. The corners go top left, top right, bottom left, bottom right, the order a strip
        // needs to fill the rectangle.
        const float y = 600 - top;
        return {{left, y, 0, color}, {left + width, y, 0, color}, {left, y - height, 0, color},
                {left + width, y - height, 0, color}};
    }

    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    // Holds the one reference to each resource a test makes. Empty it before releasing the device;
    // the pointers handed out to tests are dead from then on.
    std::vector<IUnknown*> resources;
    // The last front buffer read, row by row from the top left. Windowed tests fill it with other
    // sizes and therefore do not use pixel().
    std::vector<D3DCOLOR> picture;
};

TEST_F(D3D8Display, TheAdapterOffersTheDesktopAndTheClassicModesInsideIt)
{
    ASSERT_GE(d3d->GetAdapterCount(), 1u);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Width, 1024u);
    EXPECT_EQ(desktop.Height, 768u);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    std::vector<std::string> modes;
    for (UINT i = 0; i < d3d->GetAdapterModeCount(0); ++i)
    {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(d3d->EnumAdapterModes(0, i, &mode), D3D_OK);
        EXPECT_EQ(mode.RefreshRate, desktop.RefreshRate);
        EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
        modes.push_back(std::to_string(mode.Width) + "x" + std::to_string(mode.Height));
    }
    // The order matters as well as the content, smallest mode first. The desktop is 1024 x 768, so
    // no larger mode may appear.
    EXPECT_THAT(modes, testing::ElementsAre("640x480", "800x600", "1024x768"));

    D3DADAPTER_IDENTIFIER8 identifier{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_THAT(identifier.Description, testing::EndsWith(" (OpenGL)"));

    D3DCAPS8 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_GE(caps.MaxTextureWidth, 256u);
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3D_OK);
    // The struct still holds the values of the hardware device from the call before, so the zeros
    // show that the call overwrote them.
    EXPECT_EQ(caps.Caps2, 0u) << "no reference rasteriser";
    EXPECT_EQ(caps.MaxTextureWidth, 0u);

    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, TRUE), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &desktop), D3DERR_INVALIDCALL);
}

TEST_F(D3D8Display, CreateDeviceRefusesWhatItCannotDraw)
{
    // One set of parameters is changed step by step, so each refusal has one cause: first a mode
    // larger than the desktop, then a valid mode on the reference device, then a depth buffer on
    // the hardware device.
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 1280;
    pp.BackBufferHeight = 1024;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.hDeviceWindow = window;
    IDirect3DDevice8* other = nullptr;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &other), D3DERR_INVALIDCALL) << "no such mode";
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, window, 0x80, &pp, &other), D3DERR_NOTAVAILABLE);
    pp.EnableAutoDepthStencil = TRUE;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &other), D3DERR_INVALIDCALL) << "no depth";
    // A refused call leaves the output pointer null, so nothing has to be released.
    EXPECT_EQ(other, nullptr);
}

TEST_F(D3D8Display, AnOpaqueTexturedQuadShowsEachTexelOnceAtOneToOne)
{
    // The texels all differ, so a flipped, shifted or transposed picture fails. Number 5, for
    // example, has red 80, green 175 and blue 80.
    std::vector<D3DCOLOR> texels(16);
    for (UINT i = 0; i < 16; ++i)
        texels[i] = 0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i % 4) * 80;
    IDirect3DTexture8* image = texture(4, texels);
    // Addresses run from the centre of the first texel to the centre of the last; the second quad's are
    // one texture further on and wrap.
    std::vector<TexturedVertex> vertices;
    for (float shift : {0.0f, 1.0f})
    {
        // The addresses sit at the quad's corners, so pixel centres fall slightly inside the
        // range: column 0 reads 0.125 + 0.125 * 0.75 = 0.21875, still in the first texel, which
        // ends at 0.25, and column 3 reads 0.78125 in the last. With the shift these become
        // 1.21875 and 1.78125 and wrap to the same texels.
        const float left = shift ? 200 : 100, y = 500, lo = 0.125f + shift, hi = 0.875f + shift;
        for (TexturedVertex v : {TexturedVertex{left, y, 0, 0xFFFFFFFF, lo, lo}, {left + 4, y, 0, 0xFFFFFFFF, hi, lo},
                                 {left, y - 4, 0, 0xFFFFFFFF, lo, hi}, {left + 4, y - 4, 0, 0xFFFFFFFF, hi, hi}})
            vertices.push_back(v);
    }
    IDirect3DVertexBuffer8* buffer = vertexBuffer(vertices, texturedFormat);

    beginFrame(background);
    useStream(buffer, texturedFormat);
    setBlending(D3DBLEND_ONE, D3DBLEND_ZERO, FALSE);
    ASSERT_EQ(device->SetTexture(0, image), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // The second argument is the first vertex. A strip of two triangles reads four vertices, so
    // the second quad starts at 4.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    present();

    for (int left : {100, 200})
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_TRUE(near(pixel(left + column, 100 + row), texels[row * 4 + column]))
                    << "texel " << column << ", " << row << " of the quad at " << left;
    // The neighbours just left, right and below must be untouched, which catches a quad that is
    // one pixel too large or moved.
    EXPECT_TRUE(near(pixel(99, 100), background));
    EXPECT_TRUE(near(pixel(104, 103), background));
    EXPECT_TRUE(near(pixel(100, 104), background));
}

TEST_F(D3D8Display, TextureAndVertexColourModulateAndTheNullTextureLeavesTheVertexColour)
{
    IDirect3DTexture8* image = texture(1, {0x80FF8040});
    IDirect3DVertexBuffer8* buffer = vertexBuffer(
        std::vector<TexturedVertex>{{10, 590, 0, 0xFF808080, 0.5f, 0.5f}, {20, 590, 0, 0xFF808080, 0.5f, 0.5f},
                                    {10, 580, 0, 0xFF808080, 0.5f, 0.5f}, {20, 580, 0, 0xFF808080, 0.5f, 0.5f}},
        texturedFormat);
    beginFrame(background);
    useStream(buffer, texturedFormat);
    setBlending(D3DBLEND_ONE, D3DBLEND_ZERO, FALSE);
    ASSERT_EQ(device->SetTexture(0, image), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    present();
    // Each channel is texture times vertex colour over 255: red 255 * 128 gives 128, green 128 *
    // 128 gives 64 and blue 64 * 128 gives 32, which is 0x804020.
    EXPECT_TRUE(near(pixel(15, 15), 0xFF804020));

    beginFrame(background);
    // Only the texture binding changes for this frame; the stream and the vertex format set for
    // the first one still apply.
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    present();
    EXPECT_TRUE(near(pixel(15, 15), 0xFF808080));
}

TEST_F(D3D8Display, AlphaBlendedAndAdditiveQuadsOverTheClearedColour)
{
    // Alpha is about a half for the two blended quads. The third has alpha 0x40, so it would look
    // different if blending were still on when it is drawn.
    const D3DCOLOR red = 0x80FF0000, green = 0x8000FF00, opaque = 0x40123456;
    std::vector<ColorVertex> vertices = quad(100, 100, 50, 50, red);
    for (const auto& more : {quad(200, 100, 50, 50, green), quad(300, 100, 50, 50, opaque)})
        vertices.insert(vertices.end(), more.begin(), more.end());
    IDirect3DVertexBuffer8* buffer = vertexBuffer(vertices, colorFormat);

    beginFrame(background);
    useStream(buffer, colorFormat);
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    setBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    setBlending(D3DBLEND_SRCALPHA, D3DBLEND_ONE, TRUE);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    // Only the switch goes off. The additive factors stay set and must have no effect, or the
    // third quad would pick up the background.
    ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 8, 2), D3D_OK);
    present();

    EXPECT_TRUE(near(pixel(125, 125), blend(red, background, false)));
    EXPECT_TRUE(near(pixel(225, 125), blend(green, background, true)));
    EXPECT_TRUE(near(pixel(325, 125), 0xFF123456)) << "no blending: the source as it is";
    EXPECT_TRUE(near(pixel(175, 125), background));
}

TEST_F(D3D8Display, LineListLineStripAndPointList)
{
    const D3DCOLOR white = 0xFFFFFFFF, yellow = 0xFFFFFF00, cyan = 0xFF00FFFF;
    // Lines run along pixel centres: row 300 (y 299.5) from column 200 to 259; the strip goes down
    // column 400 (x 400.5) from row 100 to row 159, then right along row 160 (y 439.5).
    IDirect3DVertexBuffer8* buffer = vertexBuffer(
        std::vector<ColorVertex>{{200, 299.5f, 0, white}, {260, 299.5f, 0, white},
                                 {400.5f, 500, 0, yellow}, {400.5f, 439.5f, 0, yellow}, {460, 439.5f, 0, yellow},
                                 {10.5f, 9.5f, 0, cyan}, {12.5f, 9.5f, 0, cyan}, {790.5f, 589.5f, 0, cyan}},
        colorFormat);
    beginFrame(background);
    useStream(buffer, colorFormat);
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    setBlending(D3DBLEND_ONE, D3DBLEND_ZERO, FALSE);
    // The vertices are shared out by start index: one line takes 0 and 1, the strip's two segments
    // take 2 to 4, and the three points take 5 to 7.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_LINELIST, 0, 1), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_LINESTRIP, 2, 2), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_POINTLIST, 5, 3), D3D_OK);
    present();

    // The columns checked stay off the two ends, where the rules for drawing lines decide whether
    // the last pixel is set.
    for (int column : {201, 230, 258})
        EXPECT_TRUE(near(pixel(column, 300), white)) << column;
    // The rows next to the line stay clear, so it is one pixel thick and not smeared over two
    // rows.
    EXPECT_TRUE(near(pixel(230, 299), background));
    EXPECT_TRUE(near(pixel(230, 301), background));
    EXPECT_TRUE(near(pixel(400, 130), yellow));
    EXPECT_TRUE(near(pixel(430, 160), yellow));
    EXPECT_TRUE(near(pixel(401, 130), background));
    // A point at y 9.5 lands in row 599.5 - 9.5 = 590, and one at 589.5 in row 10.
    EXPECT_TRUE(near(pixel(10, 590), cyan));
    EXPECT_TRUE(near(pixel(12, 590), cyan));
    EXPECT_TRUE(near(pixel(11, 590), background));
    EXPECT_TRUE(near(pixel(790, 10), cyan));
}

TEST_F(D3D8Display, IndexedTriangleList)
{
    const D3DCOLOR orange = 0xFFFF8000;
    // Two quads of one vertex buffer; the indices draw the second only, from start index 6.
    std::vector<ColorVertex> vertices = quad(50, 50, 10, 10, 0xFF0000FF);
    for (const ColorVertex& v : quad(500, 200, 100, 80, orange))
        vertices.push_back(v);
    IDirect3DVertexBuffer8* buffer = vertexBuffer(vertices, colorFormat);
    IDirect3DIndexBuffer8* indices = indexBuffer({0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6});

    beginFrame(background);
    useStream(buffer, colorFormat);
    ASSERT_EQ(device->SetIndices(indices, 0), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    setBlending(D3DBLEND_ONE, D3DBLEND_ZERO, FALSE);
    // Starting at index 6, two triangles read 4, 5, 6 and 5, 7, 6, all corners of the second quad.
    // The 8 is the number of vertices the indices may refer to.
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 8, 6, 2), D3D_OK);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 8, 12, 0), D3D_OK) << "nothing to draw";
    // Three triangles from index 6 need indices up to 14, but the buffer holds 12. Starting at 12
    // with no triangles, as just before, stays within bounds.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 8, 6, 3), D3DERR_INVALIDCALL) << "past the end";
    present();

    // The quad covers columns 500 to 599 and rows 200 to 279; the points include its first and
    // last pixel.
    for (auto [column, row] : {std::pair{510, 210}, {590, 270}, {550, 240}, {599, 279}, {500, 200}})
        EXPECT_TRUE(near(pixel(column, row), orange)) << column << ", " << row;
    EXPECT_TRUE(near(pixel(600, 240), background));
    EXPECT_TRUE(near(pixel(550, 280), background));
    EXPECT_TRUE(near(pixel(55, 55), background)) << "the first quad is not indexed";
}

TEST_F(D3D8Display, AnEmptyVertexBufferLocksAndDrawsNothing)
{
    IDirect3DVertexBuffer8* empty = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(0, D3DUSAGE_WRITEONLY, texturedFormat, D3DPOOL_MANAGED, &empty), D3D_OK);
    resources.push_back(empty);
    BYTE* data = nullptr;
    ASSERT_EQ(empty->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    // Locking zero bytes still gives a usable address, so a caller that fills buffers needs no
    // special case for an empty one.
    EXPECT_NE(data, nullptr);
    ASSERT_EQ(empty->Unlock(), D3D_OK);
    beginFrame(background);
    useStream(empty, texturedFormat);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);
    // A count of zero or below is accepted and draws nothing, even without vertices. One triangle,
    // however, would need three vertices and is refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, -2), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 1), D3DERR_INVALIDCALL) << "no vertices to read";
    present();
    EXPECT_TRUE(near(pixel(400, 300), background));
}

TEST_F(D3D8Display, AfterAForcedLossTheRemadeDeviceDrawsTheSamePictureFromMainMemory)
{
    // What the graphics library keeps in main memory.
    std::vector<D3DCOLOR> texels(64);
    // The multiplication may carry from one channel into the next, but the largest product, for
    // 63, is 0xBE3CB9. It stays within 24 bits, so alpha remains FF and the 64 colours differ.
    for (UINT i = 0; i < 64; ++i)
        texels[i] = 0xFF000000 | i * 0x030507;
    const std::vector<TexturedVertex> vertices{{300, 400, 0, 0xFFFFFFFF, 0.0625f, 0.0625f},
                                               {308, 400, 0, 0xFFFFFFFF, 0.9375f, 0.0625f},
                                               {300, 392, 0, 0xFFFFFFFF, 0.0625f, 0.9375f},
                                               {308, 392, 0, 0xFFFFFFFF, 0.9375f, 0.9375f}};
    // The texture and the buffer are made anew on each call from the vectors above, because those
    // of the first device do not outlive it.
    auto draw = [&] {
        IDirect3DTexture8* image = texture(8, texels);
        IDirect3DVertexBuffer8* buffer = vertexBuffer(vertices, texturedFormat);
        beginFrame(background);
        useStream(buffer, texturedFormat);
        setBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE);
        ASSERT_EQ(device->SetTexture(0, image), D3D_OK);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        present();
    };
    draw();
    const std::vector<D3DCOLOR> before = picture;
    // The quad's last pixel shows the last texel: it starts at column 300 and row 200 and is 8
    // pixels wide and high.
    EXPECT_TRUE(near(pixel(307, 207), texels[63]));

    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // While the loss is held the device reports itself lost. Letting go does not heal it: it
    // reports that it has to be reset, and asking twice shows that the answer does not wear off.
    holdDeviceLoss(device, true);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // Drawing calls still succeed on a lost device, so a frame already begun can run to its end.
    // Present is where the loss comes out.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 0.0f, 0), D3D_OK) << "a lost frame runs on";
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    holdDeviceLoss(device, false);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    releaseResources();
    ASSERT_EQ(device->Release(), 0u);
    // Cleared at once, so that TearDown does not release the old device a second time if making
    // the new one fails.
    device = nullptr;
    ASSERT_EQ(createDevice(), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    draw();
    // The two pictures are compared exactly, without the tolerance of near, since the same input
    // went through the same steps.
    EXPECT_TRUE(picture == before);
}

// 1024 x 768 holds 800 x 600 scaled by 1.28 exactly: the picture fills the screen, no bars.
TEST_F(D3D8Display, AFullScreenDeviceCoversTheDisplay)
{
    EXPECT_EQ(corners(testsupport::serverRectangle(window)), screen);

    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF306090, 0.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The centre and all four corners have the cleared colour, so there is no bar on any side.
    for (auto [x, y] : {std::pair{512, 384}, {0, 0}, {1023, 0}, {0, 767}, {1023, 767}})
        EXPECT_TRUE(near(testsupport::screenPixel(x, y), 0xFF306090)) << x << ", " << y;
    // Reading back gives the device's own 800 x 600 pixels and not the scaled picture on the
    // screen.
    UINT width = 0, height = 0;
    ASSERT_EQ(device->GetFrontBuffer(&width, &height, &picture), D3D_OK);
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    EXPECT_TRUE(near(picture.at(0), 0xFF306090));
}

// Only a windowed device ends full screen: it puts the window back where it was, or where the program
// moved it while no device was on it.
TEST_F(D3D8Display, AReleasedFullScreenDeviceLeavesTheWindowCoveringTheDisplayUntilAWindowedOneIsMade)
{
    struct Case
    {
        const char* name;
        bool moved;
        RECT windowed;
    };
    for (const Case& c : {Case{"back where it was", false, RECT{0, 0, 320, 200}},
                          Case{"where it was moved", true, RECT{40, 30, 840, 630}}})
    {
        SCOPED_TRACE(c.name);
        // The first pass starts with the fixture's device; the second finds none, because each
        // pass ends with its device released.
        if (!device)
        {
            ASSERT_EQ(createDevice(), D3D_OK);
        }
        ASSERT_EQ(device->Release(), 0u);
        device = nullptr;
        EXPECT_EQ(corners(testsupport::serverRectangle(window)), screen);
        if (c.moved)
        {
            const RECT& r = c.windowed;
            // The move is accepted but not carried out yet: the window goes on covering the
            // display, and the new rectangle takes effect when the windowed device is made.
            ASSERT_TRUE(MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE));
            EXPECT_EQ(corners(testsupport::serverRectangle(window)), screen);
        }
        D3DPRESENT_PARAMETERS pp = testsupport::windowedParameters(window, D3DFMT_X8R8G8B8);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &device), D3D_OK);
        EXPECT_EQ(corners(testsupport::serverRectangle(window)), corners(c.windowed));
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        UINT width = 0, height = 0;
        ASSERT_EQ(device->GetFrontBuffer(&width, &height, &picture), D3D_OK);
        // The windowed back buffer takes the size of the window, so the second case reads 840 - 40
        // = 800 by 630 - 30 = 600.
        EXPECT_EQ(width, static_cast<UINT>(c.windowed.right - c.windowed.left));
        EXPECT_EQ(height, static_cast<UINT>(c.windowed.bottom - c.windowed.top));
        ASSERT_EQ(device->Release(), 0u);
        device = nullptr;
    }
}

// As the graphics library does it on a lost device: the device and Direct3D released, both made again.
// A second client watches the window the whole time: the server never moves or sizes it.
TEST_F(D3D8Display, ALostFullScreenDeviceMadeAgainKeepsTheWindowCoveringTheDisplay)
{
    // The watch starts before the first step, so that it also sees a change that is undone before
    // a step ends.
    testsupport::WindowWatch watch(window);
    ASSERT_TRUE(watch.watching());
    // The steps are kept as a table of functions so that the same two checks follow each one. They
    // build on each other and have to run in this order.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"minimised", [&] {
             ASSERT_TRUE(minimise(window));
             EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
         }},
        {"restored", [&] {
             ASSERT_TRUE(restore(window));
             EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
         }},
        {"device released", [&] {
             ASSERT_EQ(device->Release(), 0u);
             device = nullptr;
         }},
        {"Direct3D released", [&] {
             ASSERT_EQ(d3d->Release(), 0u);
             d3d = nullptr;
         }},
        {"Direct3D made again", [&] { ASSERT_NE(d3d = Direct3DCreate8(D3D_SDK_VERSION), nullptr); }},
        {"device made again", [&] { ASSERT_EQ(createDevice(), D3D_OK); }},
        {"presented", [&] {
             ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF306090, 0.0f, 0), D3D_OK);
             ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
             EXPECT_TRUE(near(testsupport::screenPixel(1023, 767), 0xFF306090));
         }},
    };
    for (const auto& [name, step] : steps)
    {
        SCOPED_TRACE(name);
        step();
        // A fatal failure inside a step leaves only its lambda. Without this return the next step
        // could call through a device or Direct3D pointer that is null.
        if (HasFatalFailure())
            return;
        // The rectangle shows where the window ended up, and the list of changes shows whether it
        // moved in between.
        EXPECT_EQ(corners(testsupport::serverRectangle(window)), screen);
        EXPECT_THAT(watch.changes(), testing::IsEmpty());
    }
}

// The screen changes size as xrandr changes it, without a window manager: the full-screen window follows
// (a device looks at most half a second behind), the adapter lists the new desktop and a device made
// after the change covers it at once. A marker in the picture's bottom right corner shows that the
// whole picture is on the screen.
TEST_F(D3D8Display, AFullScreenWindowFollowsAChangeOfTheScreenSize)
{
    testsupport::ScreenSize screenSize;
    const D3DCOLOR marker = 0xFFFFC000;
    IDirect3DVertexBuffer8* corner = nullptr;
    // Hides the fixture's helper of the same name and leaves out the reading back. It captures by
    // reference, so it draws the corner buffer of the current pass.
    auto present = [&] {
        beginFrame(background);
        useStream(corner, colorFormat);
        setBlending(D3DBLEND_ONE, D3DBLEND_ZERO, FALSE);
        ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    };
    struct Size
    {
        int width, height;
        std::vector<std::string> modes;
    };
    // Shrinking comes first and growing second, so the last pass brings the screen back to 1024 x
    // 768.
    for (const Size& size :
         {Size{800, 600, {"640x480", "800x600"}}, Size{1024, 768, {"640x480", "800x600", "1024x768"}}})
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::array<LONG, 4> bounds{0, 0, size.width, size.height};
        // Columns 784 to 799 and rows 584 to 599 are the last ones of the picture. The buffer
        // belongs to the current device, which is replaced at the end of each pass, so it is made
        // anew.
        corner = vertexBuffer(quad(784, 584, 16, 16, marker), colorFormat);
        ASSERT_TRUE(screenSize.set(size.width, size.height));
        // Frames have to keep coming while waiting, because the device looks at the size as it
        // runs. The window on the server and the drawable may change at different moments, so both
        // must have arrived.
        EXPECT_TRUE(pumpUntil([&] {
            present();
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(sdlWindowOf(window), &width, &height);
            return corners(testsupport::serverRectangle(window)) == bounds && width == size.width &&
                   height == size.height;
        }));
        // One more frame after the sizes agree, so that the pixels read next come from a picture
        // drawn at the new size.
        present();
        EXPECT_TRUE(near(testsupport::screenPixel(size.width - 1, size.height - 1), marker));
        EXPECT_TRUE(near(testsupport::screenPixel(size.width / 2, size.height / 2), background));

        D3DDISPLAYMODE desktop{};
        ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
        EXPECT_EQ(desktop.Width, static_cast<UINT>(size.width));
        EXPECT_EQ(desktop.Height, static_cast<UINT>(size.height));
        std::vector<std::string> modes;
        for (UINT i = 0; i < d3d->GetAdapterModeCount(0); ++i)
        {
            D3DDISPLAYMODE mode{};
            ASSERT_EQ(d3d->EnumAdapterModes(0, i, &mode), D3D_OK);
            modes.push_back(std::to_string(mode.Width) + "x" + std::to_string(mode.Height));
        }
        EXPECT_EQ(modes, size.modes);

        releaseResources();
        ASSERT_EQ(device->Release(), 0u);
        device = nullptr;
        ASSERT_EQ(createDevice(), D3D_OK);
        // No waiting here: the new device has to cover the changed screen by the time CreateDevice
        // returns.
        EXPECT_EQ(corners(testsupport::serverRectangle(window)), bounds);
    }
}

// An X error in the placement, such as a window gone from the server gives, is kept and told by the
// placement, and the process carries on; errors of earlier requests still reach the handler before,
// which is back in place afterwards.
TEST_F(D3D8Display, AnXErrorOfThePlacementIsKeptAndThePlacementCarriesOn)
{
    Display* display = nullptr;
    Window own = 0;
    ASSERT_TRUE(xWindowOf(sdlWindowOf(window), &display, &own));
    // Making a window and destroying it gives an identifier that the server is known to reject.
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);

    // The handler must convert to a plain function pointer, so its lambda cannot capture and the
    // counter has to be static. It is set to zero again by hand because a static keeps its value
    // when the test is repeated in one process.
    static int errorsBefore = 0;
    errorsBefore = 0;
    auto before = [](Display*, XErrorEvent*) {
        ++errorsBefore;
        return 0;
    };
    const XErrorHandler previous = XSetErrorHandler(before);
    const SDL_Rect place{0, 0, 640, 480};
    // The same missing window gives two error codes: BadWindow from a request that takes a window,
    // BadDrawable from one that takes any drawable.
    EXPECT_EQ(placeXWindow(display, gone, place), BadWindow);
    SDL_Rect where{};
    EXPECT_EQ(xWindowPlace(display, gone, &where), BadDrawable);
    // Neither error reached the handler installed by the test, so the placement caught both
    // itself.
    EXPECT_EQ(errorsBefore, 0);

    // Xlib sends requests and receives errors with a delay, so this error is still on its way when
    // the next placement begins. It has to reach the earlier handler, and the placement still
    // reports success.
    XMapWindow(display, gone); // before the placement: not the placement's error
    EXPECT_EQ(placeXWindow(display, own, place), Success);
    EXPECT_EQ(errorsBefore, 1);
    ASSERT_EQ(xWindowPlace(display, own, &where), Success);
    EXPECT_TRUE(SDL_RectEquals(&where, &place));
    // Setting a handler returns the one in place, so this restores the old handler and checks in
    // one step that the placement had put the test's handler back.
    EXPECT_EQ(XSetErrorHandler(previous), before);
}

TEST_F(D3D8Display, TheFrontBufferIsTheLastPresentedPictureWhileTheNextFrameDraws)
{
    beginFrame(0xFF804020);
    present();
    EXPECT_TRUE(near(pixel(0, 0), 0xFF804020));
    EXPECT_TRUE(near(pixel(799, 599), 0xFF804020));

    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2040C0, 0.0f, 0), D3D_OK);
    UINT width = 0, height = 0;
    // Read in the middle of a scene, after the clear but before Present, so a front buffer taken
    // from the drawing target would already show the new colour.
    ASSERT_EQ(device->GetFrontBuffer(&width, &height, &picture), D3D_OK);
    EXPECT_TRUE(near(pixel(400, 300), 0xFF804020)) << "the frame being drawn is not shown yet";
    // The screen's centre corresponds to the picture's centre at (400, 300), as the picture is
    // scaled to fill the display.
    EXPECT_TRUE(near(testsupport::screenPixel(512, 384), 0xFF804020));

    // Ends the scene begun above, which is why no beginFrame comes before it.
    present();
    EXPECT_TRUE(near(pixel(400, 300), 0xFF2040C0));
    EXPECT_TRUE(near(testsupport::screenPixel(512, 384), 0xFF2040C0));
    // And the one before is back in turn.
    beginFrame(0xFF10A010);
    present();
    EXPECT_TRUE(near(pixel(400, 300), 0xFF10A010));
}

// A windowed device whose window grows keeps its picture's size and aspect, centred between black bars.
TEST_F(D3D8Display, AGrownWindowShowsThePictureBetweenBlackBars)
{
    // A windowed device first: until one is made, the window keeps covering the display.
    ASSERT_EQ(device->Release(), 0u);
    D3DPRESENT_PARAMETERS pp = testsupport::windowedParameters(window, D3DFMT_X8R8G8B8);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &device), D3D_OK);
    struct Case
    {
        int width, height;             // the window's new size
        std::pair<int, int> bar, shown; // a point of a bar and of the picture, in the window
    };
    // The picture stays 320 x 200. In a window 400 wide that leaves 80 columns, 40 on each side,
    // so column 20 is bar and 45 is picture. In one 300 high it leaves 50 rows above and below, so
    // row 20 is bar and 55 is picture.
    for (const Case& c : {Case{400, 200, {20, 100}, {45, 100}}, Case{320, 300, {160, 20}, {160, 55}}})
    {
        // The device's back buffer takes the window's size of its making: 320 x 200.
        ASSERT_TRUE(MoveWindow(window, 0, 0, 320, 200, TRUE));
        // The window may take its size some time after the request, and the device made next takes
        // its back buffer's size from it, so the test waits for the server to agree.
        ASSERT_TRUE(pumpUntil([&] {
            const RECT r = testsupport::serverRectangle(window);
            return r.right - r.left == 320 && r.bottom - r.top == 200;
        }));
        ASSERT_EQ(device->Release(), 0u);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &device), D3D_OK);
        // A white frame goes first, so white left over in the bars after the resize would fail the
        // check for black.
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 0.0f, 0), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

        ASSERT_TRUE(MoveWindow(window, 0, 0, c.width, c.height, TRUE));
        ASSERT_TRUE(pumpUntil([&] {
            const RECT r = testsupport::serverRectangle(window);
            return r.right - r.left == c.width && r.bottom - r.top == c.height;
        }));
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3080C0, 0.0f, 0), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        const RECT r = testsupport::serverRectangle(window);
        // The points of the cases are relative to the window, while screenPixel reads the whole
        // screen.
        auto shows = [&](std::pair<int, int> at) { return testsupport::screenPixel(r.left + at.first, r.top + at.second); };
        EXPECT_EQ(shows(c.bar), 0xFF000000u) << c.width << " x " << c.height;
        EXPECT_TRUE(near(shows(c.shown), 0xFF3080C0)) << c.width << " x " << c.height;
        // The far bar and the far edge of the picture, mirrored.
        EXPECT_EQ(shows({c.width - 1 - c.bar.first, c.height - 1 - c.bar.second}), 0xFF000000u);
        EXPECT_TRUE(near(shows({c.width - 1 - c.shown.first, c.height - 1 - c.shown.second}), 0xFF3080C0));
    }
}

TEST_F(D3D8Display, AMinimisedFullScreenDeviceIsLostUntilItIsMadeAgain)
{
    ASSERT_EQ(device->TestCooperativeLevel(), D3D_OK);
    ASSERT_TRUE(minimise(window));
    // Minimising takes the same course as a forced loss: lost while the window is down, then
    // waiting for a reset once it is back, until a new device is made.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_TRUE(restore(window));
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(device->Release(), 0u);
    device = nullptr;
    ASSERT_EQ(createDevice(), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(D3D8Display, AWindowedDeviceDrawsTheClientAreaAndIsNeverLost)
{
    ASSERT_EQ(device->Release(), 0u);
    device = nullptr;
    // This back buffer format carries alpha, so the 0x80 of the clear colour can be read back
    // below.
    D3DPRESENT_PARAMETERS pp = testsupport::windowedParameters(window, D3DFMT_A8R8G8B8);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &device), D3D_OK);
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80102030, 0.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    UINT width = 0, height = 0;
    ASSERT_EQ(device->GetFrontBuffer(&width, &height, &picture), D3D_OK);
    // No size is asserted as a number here: the back buffer has to match whatever client area the
    // window reports.
    EXPECT_EQ(width, static_cast<UINT>(client.right - client.left));
    EXPECT_EQ(height, static_cast<UINT>(client.bottom - client.top));
    EXPECT_TRUE(near(picture.at(0), 0x80102030)) << "a back buffer with alpha keeps it";
    ASSERT_TRUE(minimise(window));
    // The same minimising that loses a full-screen device leaves a windowed one usable.
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}
} // namespace
