#include "platform/d3dx8.h"
#include "platform/fake/faked3d8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

class FakeD3D8 : public testing::Test
{
protected:
    // The script, log and counters are global, so leftovers from an earlier test would change the
    // answers and the exact log texts expected here. Resetting again in TearDown keeps this
    // fixture's scripts away from whatever runs next in the process.
    void SetUp() override
    {
        fake::resetD3D8();
    }

    void TearDown() override
    {
        fake::resetD3D8();
    }

    // Uses EXPECT because the ASSERT macros need a function returning void. After a failure the
    // test therefore carries on with a null pointer. The caller owns the returned reference and
    // must release it.
    IDirect3D8* openD3D()
    {
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        EXPECT_NE(d3d, nullptr);
        return d3d;
    }

    // Goes through the scripted CreateDevice, so it takes an entry from results["CreateDevice"] if
    // there is one and adds a line to the log. A test that matches the whole log must expect that
    // line or clear the log afterwards. The caller releases the device.
    IDirect3DDevice8* createDevice(IDirect3D8* d3d)
    {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 800;
        pp.BackBufferHeight = 600;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, &device),
                  D3D_OK);
        return device;
    }

    // An arbitrary non-null value, not a real window. The tests pass it in and compare it with the
    // recorded focus window.
    HWND window = reinterpret_cast<HWND>(0x1234);
};

TEST_F(FakeD3D8, AnswersTheScriptedAdapters)
{
    fake::D3D8Adapter second;
    second.description = "Second";
    second.desktop = {1280, 1024, 0, D3DFMT_R5G6B5};
    second.modes = {{1280, 1024, 0, D3DFMT_R5G6B5}};
    second.halCaps.MaxTextureWidth = 128;
    // A reset leaves one adapter in the list, so the pushed one gets index 1 and the count becomes
    // 2. Adapter 0 below is that default, with three modes.
    fake::d3d8().adapters.push_back(second);

    IDirect3D8* d3d = openD3D();
    ASSERT_EQ(d3d->GetAdapterCount(), 2u);

    D3DDISPLAYMODE mode{};
    EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1280u);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(d3d->GetAdapterModeCount(0), 3u);
    EXPECT_EQ(d3d->EnumAdapterModes(0, 1, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 800u);
    EXPECT_EQ(mode.RefreshRate, 60u);

    D3DADAPTER_IDENTIFIER8 identifier;
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3D_OK);
    EXPECT_STREQ(identifier.Description, "Second");

    D3DCAPS8 caps;
    // HAL caps come from the adapter's own halCaps, hence 128. The REF query goes to adapter 0 and
    // reuses the same caps variable, so its values replace those just checked.
    EXPECT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.MaxTextureWidth, 128u);
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3D_OK);
    EXPECT_EQ(caps.Caps2, 0u);

    // Asking beyond the script is an invalid call, never a read past it.
    EXPECT_EQ(d3d->GetAdapterDisplayMode(2, &mode), D3DERR_INVALIDCALL);
    // Adapter 1 was given a single mode, so index 1 is the first one past the end.
    EXPECT_EQ(d3d->EnumAdapterModes(1, 1, &mode), D3DERR_INVALIDCALL);
    // GetAdapterModeCount returns a count and has no room for an error code, so an unknown adapter
    // shows up as 0 modes.
    EXPECT_EQ(d3d->GetAdapterModeCount(5), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST_F(FakeD3D8, ScriptsTheEntryPointAndTheDeviceTypeChecks)
{
    // This is a switch, not a one-shot result: it stays in force until cleared. With it off, 219
    // still yields null because it differs from D3D_SDK_VERSION, which the log shows as 220.
    fake::d3d8().createReturnsNull = true;
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    fake::d3d8().createReturnsNull = false;
    EXPECT_EQ(Direct3DCreate8(219), nullptr);

    // The key is adapter, device type, display format, back buffer format and windowed flag. The
    // third query below takes its back buffer format from the first key and TRUE from the second;
    // it matches neither and gets the default D3D_OK, which shows that the key is compared as a
    // whole.
    fake::d3d8().deviceTypeAnswers[{0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE}] =
        D3DERR_NOTAVAILABLE;
    fake::d3d8().deviceTypeAnswers[{0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE}] = E_FAIL;
    IDirect3D8* d3d = openD3D();
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE), E_FAIL);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE), D3D_OK);
    d3d->Release();
    // Refused Direct3DCreate8 calls are logged too, but take no object number: the third attempt
    // is the first to succeed and still becomes d3d1.
    EXPECT_THAT(fake::d3d8().calls,
                ElementsAre("Direct3DCreate8(220)", "Direct3DCreate8(219)", "Direct3DCreate8(220)",
                            "d3d1.CheckDeviceType(0, 1, 22, 21, 0)", "d3d1.CheckDeviceType(0, 1, 22, 22, 1)",
                            "d3d1.CheckDeviceType(0, 1, 22, 21, 1)", "d3d1.Release() -> 0"));
}

TEST_F(FakeD3D8, CreateDeviceAnswersItsSequenceAndRecordsThePresentation)
{
    // Results are handed out in order, one per call: the first CreateDevice fails, the second
    // succeeds.
    fake::d3d8().results["CreateDevice"] = {E_FAIL, D3D_OK};
    IDirect3D8* d3d = openD3D();
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    // Starts as a non-null junk pointer so the check after the failed call proves that
    // CreateDevice wrote null, rather than leaving the variable alone.
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &device), E_FAIL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(fake::d3d8().live.devices, 0);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0x80, &pp, &device), D3D_OK);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(fake::d3d8().live.devices, 1);
    // Parameters are recorded for failed attempts as well, so two entries exist and index 1
    // belongs to the successful call.
    ASSERT_EQ(fake::d3d8().presentations.size(), 2u);
    EXPECT_EQ(fake::d3d8().presentations[1].BackBufferWidth, 640u);
    EXPECT_EQ(fake::d3d8().presentations[1].FullScreen_PresentationInterval, 1u);
    EXPECT_EQ(fake::d3d8().focusWindows[1], window);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
    EXPECT_THAT(fake::d3d8().calls,
                ElementsAre("Direct3DCreate8(220)", "d3d1.CreateDevice(0, 1, 0x80) -> null",
                            "d3d1.CreateDevice(0, 1, 0x80) -> device1", "device1.Release() -> 0",
                            "d3d1.Release() -> 0"));
    EXPECT_EQ(fake::d3d8().live.d3d, 0);
    EXPECT_EQ(fake::d3d8().live.devices, 0);
}

TEST_F(FakeD3D8, LogsAFrameAndKeepsTheStateItWasTold)
{
    IDirect3D8* d3d = openD3D();
    IDirect3DDevice8* device = createDevice(d3d);
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, D3DUSAGE_WRITEONLY, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    // Drops the creation lines so that the expected list can begin at SetMaterial. The objects
    // keep their numbers, so vb1, ib1 and tex1 still appear.
    fake::d3d8().calls.clear();

    D3DMATRIX ortho;
    // The expected log follows from these bounds: 2/1600 = 0.00125, 2/1200 = 0.00166667, and a
    // depth range of 2 gives 0.5 for both the scale and the offset. The sixteen values are logged
    // row by row.
    D3DXMatrixOrthoOffCenterLH(&ortho, -800, 800, -600, 600, -1, 1);
    const D3DMATERIAL8 material{};
    device->SetMaterial(&material);
    device->SetTransform(D3DTS_PROJECTION, &ortho);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202040, 0.0f, 0);
    device->SetStreamSource(0, vb, 24);
    device->SetVertexShader(0x142);
    device->SetIndices(ib, 0);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    // The count of -1 must reach the log as a signed number and not as a huge unsigned one.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, -1);
    device->EndScene();
    // Unbinding makes the log and the state differ: the log keeps both SetTexture calls, while the
    // state holds just the latest value, null.
    device->SetTexture(0, nullptr);
    device->Present(nullptr, nullptr, nullptr, nullptr);

    EXPECT_THAT(fake::d3d8().calls,
                ElementsAre("device1.SetMaterial([0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0])",
                            "device1.SetTransform(3, [0.00125 0 0 0 0 0.00166667 0 0 0 0 0.5 0 0 0 0.5 1])",
                            "device1.BeginScene()", "device1.Clear(0, null, 0x1, 0xff202040, 0, 0)",
                            "device1.SetStreamSource(0, vb1, 24)", "device1.SetVertexShader(0x142)",
                            "device1.SetIndices(ib1, 0)", "device1.SetRenderState(9, 1)",
                            "device1.SetTexture(0, tex1)", "device1.SetTextureStageState(0, 17, 1)",
                            "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)", "device1.DrawPrimitive(5, 0, -1)",
                            "device1.EndScene()", "device1.SetTexture(0, null)", "device1.Present()"));
    // State maps are keyed by the D3D constant and read with at(), which throws if the call never
    // stored a value. A sceneDepth of 0 means BeginScene and EndScene balanced.
    const fake::D3D8DeviceState& state = fake::d3d8().device;
    EXPECT_EQ(state.renderStates.at(D3DRS_SHADEMODE), 1u);
    EXPECT_EQ(state.stageStates.at(D3DTSS_MINFILTER), 1u);
    EXPECT_FLOAT_EQ(state.transforms.at(D3DTS_PROJECTION)._11, 0.00125f);
    EXPECT_EQ(state.streamSource, vb);
    EXPECT_EQ(state.stride, 24u);
    EXPECT_EQ(state.vertexShader, 0x142u);
    EXPECT_EQ(state.indices, ib);
    EXPECT_EQ(state.texture, nullptr);
    EXPECT_EQ(state.sceneDepth, 0);
    EXPECT_EQ(state.presents, 1);

    vb->Release();
    ib->Release();
    texture->Release();
    device->Release();
    d3d->Release();
}

TEST_F(FakeD3D8, ScriptedFailuresHitTheNamedCallAndCreateNothing)
{
    // The key is the bare method name, whatever the arguments. CULLMODE takes D3D_OK, LIGHTING
    // takes E_FAIL, and COLORVERTEX finds the list used up and falls back to D3D_OK.
    fake::d3d8().results["SetRenderState"] = {D3D_OK, E_FAIL};
    fake::d3d8().results["CreateTexture"] = {E_OUTOFMEMORY};
    IDirect3D8* d3d = openD3D();
    IDirect3DDevice8* device = createDevice(d3d);
    EXPECT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    EXPECT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), E_FAIL);
    EXPECT_EQ(device->SetRenderState(D3DRS_COLORVERTEX, TRUE), D3D_OK);
    // A call scripted to fail is not applied, so no LIGHTING entry exists at all.
    EXPECT_EQ(fake::d3d8().device.renderStates.count(D3DRS_LIGHTING), 0u);

    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), E_OUTOFMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(fake::d3d8().live.textures, 0);
    EXPECT_EQ(fake::d3d8().calls.back(), "device1.CreateTexture(4, 4, 1, 0x0, 21, 1) -> null");
    device->Release();
    d3d->Release();
}

TEST_F(FakeD3D8, BuffersCommitTheirBytesAtUnlock)
{
    IDirect3D8* d3d = openD3D();
    IDirect3DDevice8* device = createDevice(d3d);
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(16, D3DUSAGE_WRITEONLY, 0x42, D3DPOOL_MANAGED, &vb), D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 16, &data, D3DLOCK_DISCARD), D3D_OK);
    // The refused Lock receives the same variable that the memcpy below writes through, so a
    // refusal must leave the pointer from the first Lock usable.
    EXPECT_EQ(vb->Lock(0, 16, &data, D3DLOCK_DISCARD), D3DERR_INVALIDCALL) << "already locked";
    const D3DCOLOR color = 0x80FF2010;
    std::memcpy(data + 12, &color, 4);
    // Bytes written under a lock stay pending; until the first Unlock the committed copy is empty
    // rather than sixteen zeros.
    EXPECT_THAT(fake::committedBytes(vb), IsEmpty());
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    const std::vector<BYTE>& bytes = fake::committedBytes(vb);
    ASSERT_EQ(bytes.size(), 16u);
    // The colour is stored little-endian, so 0x80FF2010 comes back lowest byte first: 10, 20, FF,
    // 80.
    EXPECT_THAT(std::vector<BYTE>(bytes.begin() + 12, bytes.end()), ElementsAre(0x10, 0x20, 0xFF, 0x80));
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL) << "not locked";
    // Offset 8 plus 12 bytes ends at 20, past the 16-byte buffer, although each number alone would
    // fit.
    EXPECT_EQ(vb->Lock(8, 12, &data, 0), D3DERR_INVALIDCALL) << "beyond the end";

    IDirect3DVertexBuffer8* empty = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(0, D3DUSAGE_WRITEONLY, 0x142, D3DPOOL_MANAGED, &empty), D3D_OK);
    // Cleared so that the next check sees what this Lock wrote. Even a zero-length buffer must
    // hand out a non-null pointer.
    data = nullptr;
    EXPECT_EQ(empty->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(empty->Unlock(), D3D_OK);

    EXPECT_EQ(fake::d3d8().live.vertexBuffers, 2);
    EXPECT_EQ(vb->Release(), 0u);
    EXPECT_EQ(empty->Release(), 0u);
    EXPECT_EQ(fake::d3d8().live.vertexBuffers, 0);
    device->Release();
    d3d->Release();
}

TEST_F(FakeD3D8, TexturesHonourAScriptedPitch)
{
    // Padding is added to each row: 2 texels of 4 bytes plus 8 gives a pitch of 16, and two rows
    // commit 32 bytes. Code that assumed width times 4 would write row 1 into the padding of row
    // 0.
    fake::d3d8().texturePitchPadding = 8;
    IDirect3D8* d3d = openD3D();
    IDirect3DDevice8* device = createDevice(d3d);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 16);
    BYTE* row1 = static_cast<BYTE*>(locked.pBits) + locked.Pitch;
    const BYTE texel[4] = {0x33, 0x22, 0x11, 0xFF}; // blue, green, red, alpha
    // Four bytes into row 1 is the texel at x 1, y 1. Its bytes 33 22 11 FF read back as
    // 0xFF112233, while its untouched neighbour at x 0 stays 0.
    std::memcpy(row1 + 4, texel, 4);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(fake::committedBytes(texture).size(), 32u);
    EXPECT_EQ(fake::committedTexel(texture, 1, 1), 0xFF112233u);
    EXPECT_EQ(fake::committedTexel(texture, 0, 1), 0u);
    // Column 2 would land in the row's padding, inside the committed bytes, so the bound checked
    // is the texture's width and not the buffer size.
    EXPECT_THROW(fake::committedTexel(texture, 2, 0), std::out_of_range);
    // The texture was created with one level, so level 1 does not exist.
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    texture->Release();
    device->Release();
    d3d->Release();
}

TEST_F(FakeD3D8, HeldLossGoesLostThenNotResetUntilTheDeviceIsMadeAgain)
{
    IDirect3D8* d3d = openD3D();
    IDirect3DDevice8* device = createDevice(d3d);
    std::vector<HRESULT> answers;
    answers.push_back(device->TestCooperativeLevel());
    // While held, both TestCooperativeLevel and Present report DEVICELOST, and other calls such as
    // Clear still succeed.
    fake::d3d8().holdLoss = true;
    answers.push_back(device->TestCooperativeLevel());
    answers.push_back(device->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0), D3D_OK) << "only the two report the loss";
    // Ending the hold does not heal the device: TestCooperativeLevel moves on to DEVICENOTRESET,
    // but Present keeps answering DEVICELOST. Neither Present counted, so presents stays 0.
    fake::d3d8().holdLoss = false;
    answers.push_back(device->TestCooperativeLevel());
    answers.push_back(device->Present(nullptr, nullptr, nullptr, nullptr));
    answers.push_back(device->TestCooperativeLevel());
    EXPECT_EQ(fake::d3d8().device.presents, 0);
    device->Release();
    // A newly created device starts out healthy, which supplies the final D3D_OK in the sequence.
    device = createDevice(d3d);
    answers.push_back(device->TestCooperativeLevel());
    EXPECT_THAT(answers, ElementsAre(D3D_OK, D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET,
                                     D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET, D3D_OK));
    device->Release();
    d3d->Release();
}

TEST_F(FakeD3D8, TestCooperativeLevelFollowsAScriptedSequence)
{
    fake::d3d8().results["TestCooperativeLevel"] = {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET, E_FAIL};
    IDirect3D8* d3d = openD3D();
    IDirect3DDevice8* device = createDevice(d3d);
    std::vector<HRESULT> answers;
    // Four calls against three scripted results; the extra one shows the fallback to D3D_OK.
    for (int i = 0; i < 4; ++i)
        answers.push_back(device->TestCooperativeLevel());
    EXPECT_THAT(answers, ElementsAre(D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET, E_FAIL, D3D_OK));
    device->Release();
    d3d->Release();
}

TEST_F(FakeD3D8, MatrixStackLogsAndAnswersItsScript)
{
    fake::d3d8().results["D3DXCreateMatrixStack"] = {E_OUTOFMEMORY};
    ID3DXMatrixStack* stack = reinterpret_cast<ID3DXMatrixStack*>(1);
    EXPECT_EQ(D3DXCreateMatrixStack(0, &stack), E_OUTOFMEMORY);
    EXPECT_EQ(stack, nullptr);

    fake::d3d8().results["LoadIdentity"] = {E_FAIL};
    // Changes just the number Release returns. The stack is still destroyed, as the live count of
    // 0 below confirms.
    fake::d3d8().stackReleaseAnswer = 1;
    ASSERT_EQ(D3DXCreateMatrixStack(0, &stack), D3D_OK);
    EXPECT_EQ(fake::d3d8().live.matrixStacks, 1);
    EXPECT_EQ(stack->LoadIdentity(), E_FAIL);
    D3DMATRIX scaling;
    stack->Push();
    // D3DXMatrixScaling returns its output pointer, so it can be passed on directly. The top's _22
    // becomes 1 times 3, which means the stack began as identity even though LoadIdentity reported
    // failure.
    stack->MultMatrix(D3DXMatrixScaling(&scaling, 2, 3, 1));
    EXPECT_FLOAT_EQ(stack->GetTop()->_22, 3.0f);
    stack->Pop();
    EXPECT_EQ(stack->Release(), 1u);
    EXPECT_EQ(fake::d3d8().live.matrixStacks, 0);
    // Scripted failures still leave their line in the log, as LoadIdentity does here, whereas
    // GetTop leaves none.
    EXPECT_THAT(fake::d3d8().calls,
                ElementsAre("D3DXCreateMatrixStack(0) -> null", "D3DXCreateMatrixStack(0) -> stack1",
                            "stack1.LoadIdentity()", "stack1.Push()",
                            "stack1.MultMatrix([2 0 0 0 0 3 0 0 0 0 1 0 0 0 0 1])", "stack1.Pop()",
                            "stack1.Release() -> 1"));
}
} // namespace
