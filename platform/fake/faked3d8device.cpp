/*
 * Plays a Direct3D 8 device that draws nothing: calls are logged, answered from the script and,
 * when they succeed, noted in the shared record d3d8().device. State setters go through called()
 * and store their arguments only on D3D_OK, so the record shows what the device accepted while the
 * log shows what was asked. Creation methods log after the object exists, because their line ends
 * in its name. Device loss is kept in the same record, set by Present and TestCooperativeLevel and
 * cleared by constructing a new device.
 */
#include "platform/fake/faked3d8device.h"

#include "platform/fake/faked3d8log.h"
#include "platform/fake/faked3d8resources.h"

namespace fake
{
namespace
{
// Puts the separator before an item only once there is text, so "4" and "21" give "4, 21" and a
// single item stands alone.
std::string list(std::initializer_list<std::string> items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Widening to long long lets enumerations, signed and unsigned values share one decimal format,
// and keeps the sign of a negative count.
template <class Integer>
std::string number(Integer value)
{
    return std::to_string(static_cast<long long>(value));
}

// Formats through floats() so that single values look like those in matrices, then drops the first
// and last characters, the brackets around the list.
std::string real(float value)
{
    const std::string text = floats(&value, 1);
    return text.substr(1, text.size() - 2);
}

// Shared end of the creation methods. A failure passes a null object, which logs as "null" and
// also clears the caller's pointer. Callers name the interface type explicitly, since it can't be
// deduced from nullptr or from a derived class.
template <class Object>
HRESULT created(const std::string& line, HRESULT result, Object* object, Object** out)
{
    logCall(line + " -> " + nameOf(object));
    *out = object;
    return result;
}
} // namespace

Device::Device() : name(nameNew(this, "device"))
{
    ++d3d8().live.devices;
    // The record describes the newest device only; states, bindings, scene depth and the lost flag
    // of an earlier one are dropped.
    d3d8().device = D3D8DeviceState{};
}

Device::~Device()
{
    --d3d8().live.devices;
}

HRESULT Device::called(const std::string& method, const std::string& arguments)
{
    logCall(name + "." + method + "(" + arguments + ")");
    return scriptedResult(method);
}

ULONG Device::Release()
{
    const ULONG left = --references;
    // Has to come before the delete, which destroys the name.
    logCall(name + ".Release() -> " + std::to_string(left));
    if (left == 0)
        delete this;
    return left;
}

HRESULT Device::TestCooperativeLevel()
{
    logCall(name + ".TestCooperativeLevel()");
    // Scripted answers take precedence and bypass the loss logic, leaving the lost flag as it was.
    if (!d3d8().results["TestCooperativeLevel"].empty())
        return scriptedResult("TestCooperativeLevel");
    D3D8DeviceState& state = d3d8().device;
    // While the loss is held the answer is D3DERR_DEVICELOST. Once holdLoss is cleared the flag
    // stays set, so the answer becomes D3DERR_DEVICENOTRESET until a new device resets the record.
    if (d3d8().holdLoss)
    {
        state.lost = true;
        return D3DERR_DEVICELOST;
    }
    return state.lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture8** ppTexture)
{
    const std::string line = name + ".CreateTexture(" +
                             list({number(Width), number(Height), number(Levels), hex(Usage), number(Format),
                                   number(Pool)}) +
                             ")";
    // The comma operator logs the line and then yields the error. No scripted result is used up on
    // this path, so it stays queued for the next call.
    if (ppTexture == nullptr)
        return logCall(line), D3DERR_INVALIDCALL;
    const HRESULT result = scriptedResult("CreateTexture");
    // A zero width or height fails even when the script says D3D_OK, and has used up one scripted
    // result by then. A scripted error is passed on in preference to D3DERR_INVALIDCALL.
    if (result != D3D_OK || Width == 0 || Height == 0)
        return created<IDirect3DTexture8>(line, result != D3D_OK ? result : D3DERR_INVALIDCALL, nullptr, ppTexture);
    return created<IDirect3DTexture8>(line, D3D_OK, new Texture(Width, Height), ppTexture);
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer8** ppVertexBuffer)
{
    const std::string line =
        name + ".CreateVertexBuffer(" + list({number(Length), hex(Usage), hex(FVF), number(Pool)}) + ")";
    if (ppVertexBuffer == nullptr)
        return logCall(line), D3DERR_INVALIDCALL;
    const HRESULT result = scriptedResult("CreateVertexBuffer");
    if (result != D3D_OK)
        return created<IDirect3DVertexBuffer8>(line, result, nullptr, ppVertexBuffer);
    // The last constructor argument is a pointer to member, naming the live counter for this kind
    // of buffer.
    return created<IDirect3DVertexBuffer8>(line, D3D_OK, new VertexBuffer("vb", Length, &D3D8Live::vertexBuffers),
                                           ppVertexBuffer);
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer8** ppIndexBuffer)
{
    const std::string line =
        name + ".CreateIndexBuffer(" + list({number(Length), hex(Usage), number(Format), number(Pool)}) + ")";
    if (ppIndexBuffer == nullptr)
        return logCall(line), D3DERR_INVALIDCALL;
    const HRESULT result = scriptedResult("CreateIndexBuffer");
    if (result != D3D_OK)
        return created<IDirect3DIndexBuffer8>(line, result, nullptr, ppIndexBuffer);
    return created<IDirect3DIndexBuffer8>(line, D3D_OK, new IndexBuffer("ib", Length, &D3D8Live::indexBuffers),
                                          ppIndexBuffer);
}

HRESULT Device::BeginScene()
{
    const HRESULT result = called("BeginScene", "");
    // Failed calls don't count, so a depth of 0 means that successful begins and ends balance. An
    // end without a begin takes it to -1.
    if (result == D3D_OK)
        ++d3d8().device.sceneDepth;
    return result;
}

HRESULT Device::EndScene()
{
    const HRESULT result = called("EndScene", "");
    if (result == D3D_OK)
        --d3d8().device.sceneDepth;
    return result;
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    // For the rectangles the log shows only whether any were passed, not their contents.
    return called("Clear", list({number(Count), pRects ? "rects" : "null", hex(Flags), hex(Color), real(Z),
                                 number(Stencil)}));
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                        const RGNDATA* pDirtyRegion)
{
    // The usual call with four null arguments logs as "Present()"; if even one is given, the log
    // says just "arguments".
    const bool none = !pSourceRect && !pDestRect && !hDestWindowOverride && !pDirtyRegion;
    const HRESULT result = called("Present", none ? "" : "arguments");
    D3D8DeviceState& state = d3d8().device;
    // Noted before the scripted result is examined, so a Present scripted to fail still marks the
    // device as lost. The flag outlasts holdLoss: later calls keep answering D3DERR_DEVICELOST.
    if (d3d8().holdLoss)
        state.lost = true;
    if (result != D3D_OK)
        return result;
    if (state.lost)
        return D3DERR_DEVICELOST;
    // Reached only when the script and the loss state both allow success.
    ++state.presents;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    const HRESULT result = called("SetRenderState", list({number(State), number(Value)}));
    // A later value for the same state replaces the earlier one; the sequence of changes is found
    // only in the log.
    if (result == D3D_OK)
        d3d8().device.renderStates[State] = Value;
    return result;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    const HRESULT result = called("SetTextureStageState", list({number(Stage), number(Type), number(Value)}));
    // Other stages are logged and answered but not recorded, because the map is keyed by type
    // alone.
    if (result == D3D_OK && Stage == 0)
        d3d8().device.stageStates[Type] = Value;
    return result;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture)
{
    const HRESULT result = called("SetTexture", list({number(Stage), nameOf(pTexture)}));
    if (result == D3D_OK && Stage == 0)
        d3d8().device.texture = pTexture;
    return result;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    const HRESULT result =
        called("SetTransform", list({number(State), pMatrix ? floats(&pMatrix->_11, 16) : "null"}));
    // A null matrix is logged as "null" and gets the scripted result, but leaves the recorded
    // transform unchanged.
    if (result == D3D_OK && pMatrix)
        d3d8().device.transforms[State] = *pMatrix;
    return result;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* pMaterial)
{
    // Reads the material as one run of floats from its first member. The count comes from the
    // structure's size: four colours of four floats and the power make 17.
    const HRESULT result =
        called("SetMaterial", pMaterial ? floats(&pMaterial->Diffuse.r, sizeof(D3DMATERIAL8) / sizeof(float)) : "null");
    if (result == D3D_OK && pMaterial)
        d3d8().device.material = *pMaterial;
    return result;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride)
{
    const HRESULT result = called("SetStreamSource", list({number(StreamNumber), nameOf(pStreamData), number(Stride)}));
    // Buffer and stride are recorded together and only for stream 0, so they describe the same
    // call.
    if (result == D3D_OK && StreamNumber == 0)
    {
        d3d8().device.streamSource = pStreamData;
        d3d8().device.stride = Stride;
    }
    return result;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex)
{
    const HRESULT result = called("SetIndices", list({nameOf(pIndexData), number(BaseVertexIndex)}));
    if (result == D3D_OK)
    {
        // The base index is stored with the buffer because Direct3D 8 sets both in one call and
        // adds the base to the indices at draw time.
        d3d8().device.indices = pIndexData;
        d3d8().device.baseVertexIndex = BaseVertexIndex;
    }
    return result;
}

HRESULT Device::SetVertexShader(DWORD Handle)
{
    // Logged in hexadecimal, as the handle may be a vertex format made of flag bits, such as
    // 0x142.
    const HRESULT result = called("SetVertexShader", hex(Handle));
    if (result == D3D_OK)
        d3d8().device.vertexShader = Handle;
    return result;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, INT PrimitiveCount)
{
    // Draws leave no trace but the log line; a test finds the state in force from the record or
    // from the lines before it.
    return called("DrawPrimitive", list({number(PrimitiveType), number(StartVertex), number(PrimitiveCount)}));
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices,
                                     UINT StartIndex, INT PrimitiveCount)
{
    return called("DrawIndexedPrimitive", list({number(PrimitiveType), number(MinIndex), number(NumVertices),
                                                number(StartIndex), number(PrimitiveCount)}));
}

HRESULT Device::GetFrontBuffer(UINT* pWidth, UINT* pHeight, std::vector<D3DCOLOR>* pPixels)
{
    // The fake draws nothing: its picture is empty.
    const HRESULT result = called("GetFrontBuffer", "");
    // The scripted result is taken before the pointers are checked, and a failure leaves the
    // caller's values untouched.
    if (result != D3D_OK)
        return result;
    if (!pWidth || !pHeight || !pPixels)
        return D3DERR_INVALIDCALL;
    *pWidth = 0;
    *pHeight = 0;
    pPixels->clear();
    return D3D_OK;
}
} // namespace fake
