/*
 * Owns the Direct3D object and the device of one window and passes calls on to them. The order is
 * openD3D(), createDevice(), drawing, closeDevice(), closeD3D(), and the assertions in these
 * methods and the destructor hold callers to it. The plain forwarders return Direct3D's result for
 * the caller to judge. Two things are kept here rather than in the device: the primitive type,
 * which turns element counts into primitive counts, and a matrix stack whose top becomes the view
 * transform before each draw.
 */
#include "graphics/pxtd3d8context.h"

#include "foundation/dbgexception.h"

#include <exception>

// n & (n - 1) clears the lowest set bit, so it leaves 0 when there was just one: 8 & 7 is 0, but
// 12 & 11 is 8. Zero would pass that test and is excluded first.
bool isPowerOfTwo(std::uint32_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// 256 x 256 passes; 256 x 128 fails for not being square, and 100 x 100 for not being a power of
// two.
bool isValidTextureSize(std::uint32_t width, std::uint32_t height)
{
    return width > 0 && height > 0 && width == height && isPowerOfTwo(width) && isPowerOfTwo(height);
}

PXTD3D8MatrixStack::PXTD3D8MatrixStack()
{
    HRESULT result = D3DXCreateMatrixStack(0, &mStack);
    DBG_ASSERT("Matrix stack created successfully." && (D3D_OK == result));
    result = mStack->LoadIdentity();
    if (D3D_OK != result)
        mStack->Release(); // the destructor of a half-built object does not run
    DBG_ASSERT("Matrix stack top set to identity successfully." && (D3D_OK == result));
}

// Release() returns the references that remain, and anything but 0 means that somebody still holds
// the stack. The check can throw, hence noexcept(false); throwing during unwinding would end the
// program, hence the early return.
PXTD3D8MatrixStack::~PXTD3D8MatrixStack() noexcept(false)
{
    const ULONG referenceCount = mStack->Release();
    mStack = nullptr;
    mDepth = -1;
    if (std::uncaught_exceptions() > 0)
        return; // a report is on its way already
    DBG_ASSERT("No references left, matrix stack closed." && (0 == referenceCount));
}

// Push() duplicates the top and MultMatrix() multiplies the duplicate on the right, so the matrix
// below stays intact for pop(). Direct3D uses row vectors, so the matrix pushed last is applied
// last: with a scaling by 2 pushed first and a shift by 5 second, x = 1 becomes 1 * 2 + 5 = 7.
void PXTD3D8MatrixStack::push(const D3DMATRIX& matrix)
{
    mStack->Push();
    mStack->MultMatrix(&matrix);
    ++mDepth;
}

void PXTD3D8MatrixStack::pop()
{
    mStack->Pop();
    --mDepth;
}

HRESULT PXTD3D8MatrixStack::applyView(IDirect3DDevice8* device)
{
    return device->SetTransform(D3DTS_VIEW, mStack->GetTop());
}

// The handle is copied, so the caller's variable need not outlive the context. A null handle fails
// the invariant.
PXTD3D8Context::PXTD3D8Context(const HWND* windowHandle)
{
    DBG_ASSERT("Valid window handle pointer." && windowHandle);
    mWindowHandle = *windowHandle;
    DBG_ASSERT(invariant());
}

PXTD3D8Context::~PXTD3D8Context() noexcept(false)
{
    if (std::uncaught_exceptions() > 0)
    {
        // Unwinding from a failed check: let go of what is open without a second report.
        if (mDevice)
            mDevice->Release();
        if (mD3D)
            mD3D->Release();
        return;
    }
    DBG_ASSERT(!d3DDeviceIsOpen());
    DBG_ASSERT(!d3DIsOpen());
}

void PXTD3D8Context::openD3D()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!d3DIsOpen());
    mD3D = Direct3DCreate8(D3D_SDK_VERSION);
    DBG_ASSERT("D3D object created successfully." && mD3D);
    DBG_ASSERT(invariant());
}

void PXTD3D8Context::closeD3D()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!d3DDeviceIsOpen());
    DBG_ASSERT(d3DIsOpen());
    mD3D->Release();
    mD3D = nullptr;
    DBG_ASSERT(invariant());
}

// The second attempt is not a plain repeat: a failed CreateDevice() may have corrected the back
// buffer count in the parameters, and the same structure is passed again.
void PXTD3D8Context::createDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviourFlags,
                                  D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    DBG_ASSERT(!d3DDeviceIsOpen());
    DBG_ASSERT(pPresentationParameters);
    HRESULT result =
        mD3D->CreateDevice(adapter, deviceType, focusWindow, behaviourFlags, pPresentationParameters, &mDevice);
    if (D3D_OK != result)
        result = mD3D->CreateDevice(adapter, deviceType, focusWindow, behaviourFlags, pPresentationParameters, &mDevice);
    // Must precede the assertion, so that d3DDeviceIsOpen() answers false after a failure.
    if (D3D_OK != result)
        mDevice = nullptr;
    DBG_ASSERT("D3D device created successfully" && (D3D_OK == result));
    DBG_ASSERT(invariant());
}

// Resources made by the device should be released before this, as PXTD3D8::close() does, because
// they refer to it.
void PXTD3D8Context::closeDevice()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DDeviceIsOpen());
    mDevice->Release();
    mDevice = nullptr;
    DBG_ASSERT(invariant());
}

UINT PXTD3D8Context::adapterCount()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    const UINT adapterCount = mD3D->GetAdapterCount();
    DBG_ASSERT(0 < adapterCount);
    DBG_ASSERT(invariant());
    return adapterCount;
}

UINT PXTD3D8Context::adapterModeCount(UINT adapter)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    const UINT count = mD3D->GetAdapterModeCount(adapter);
    DBG_ASSERT(invariant());
    return count;
}

HRESULT PXTD3D8Context::adapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    const HRESULT result = mD3D->GetAdapterDisplayMode(adapter, mode);
    DBG_ASSERT(invariant());
    return result;
}

// The index must lie below the count that adapterModeCount() gives for the adapter.
HRESULT PXTD3D8Context::enumAdapterModes(UINT adapter, UINT index, D3DDISPLAYMODE* pMode)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    DBG_ASSERT(pMode);
    const HRESULT result = mD3D->EnumAdapterModes(adapter, index, pMode);
    DBG_ASSERT(invariant());
    return result;
}

HRESULT PXTD3D8Context::adapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* pIdentifier)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    DBG_ASSERT(pIdentifier);
    const HRESULT result = mD3D->GetAdapterIdentifier(adapter, flags, pIdentifier);
    DBG_ASSERT(invariant());
    return result;
}

HRESULT PXTD3D8Context::deviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* pCaps)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    DBG_ASSERT(pCaps);
    const HRESULT result = mD3D->GetDeviceCaps(adapter, deviceType, pCaps);
    DBG_ASSERT(invariant());
    return result;
}

// A failure code is an ordinary answer here, meaning that the combination is not available, so it
// is returned and not asserted.
HRESULT PXTD3D8Context::checkDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT displayFormat,
                                        D3DFORMAT backBufferFormat, BOOL windowed)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DIsOpen());
    const HRESULT result = mD3D->CheckDeviceType(adapter, deviceType, displayFormat, backBufferFormat, windowed);
    DBG_ASSERT(invariant());
    return result;
}

// Images of other sizes must be brought to a square power of two by the caller. The creation
// result itself is not checked here.
HRESULT PXTD3D8Context::createTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DTexture8** ppTexture)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT("D3D Device is open" && d3DDeviceIsOpen());
    DBG_ASSERT("Valid texture size." && isValidTextureSize(width, height));
    DBG_ASSERT("Square texture." && (width == height));
    DBG_ASSERT("Valid texture pointer pointer." && ppTexture);
    const HRESULT result = mDevice->CreateTexture(width, height, levels, usage, format, pool, ppTexture);
    DBG_ASSERT(invariant());
    return result;
}

// This and the other forwarders without assertions use mDevice directly, so the caller must make
// sure that a device is open.
HRESULT PXTD3D8Context::createVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                           IDirect3DVertexBuffer8** ppVertexBuffer)
{
    return mDevice->CreateVertexBuffer(length, usage, fvf, pool, ppVertexBuffer);
}

HRESULT PXTD3D8Context::createIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                          IDirect3DIndexBuffer8** ppIndexBuffer)
{
    return mDevice->CreateIndexBuffer(length, usage, format, pool, ppIndexBuffer);
}

HRESULT PXTD3D8Context::beginScene()
{
    return mDevice->BeginScene();
}

HRESULT PXTD3D8Context::endScene()
{
    return mDevice->EndScene();
}

HRESULT PXTD3D8Context::clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    return mDevice->Clear(count, rects, flags, color, z, stencil);
}

HRESULT PXTD3D8Context::present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                const RGNDATA* dirtyRegion)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DDeviceIsOpen());
    const HRESULT result = mDevice->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
    DBG_ASSERT(invariant());
    return result;
}

HRESULT PXTD3D8Context::testCooperativeLevel()
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3DDeviceIsOpen());
    const HRESULT result = mDevice->TestCooperativeLevel();
    DBG_ASSERT(invariant());
    return result;
}

HRESULT PXTD3D8Context::setRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    return mDevice->SetRenderState(state, value);
}

HRESULT PXTD3D8Context::setTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    return mDevice->SetTextureStageState(stage, type, value);
}

HRESULT PXTD3D8Context::setTexture(DWORD stage, IDirect3DBaseTexture8* texture)
{
    return mDevice->SetTexture(stage, texture);
}

HRESULT PXTD3D8Context::setTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    return mDevice->SetTransform(state, matrix);
}

HRESULT PXTD3D8Context::setMaterial(const D3DMATERIAL8* material)
{
    return mDevice->SetMaterial(material);
}

HRESULT PXTD3D8Context::setStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* vertexBuffer, UINT stride)
{
    return mDevice->SetStreamSource(streamNumber, vertexBuffer, stride);
}

HRESULT PXTD3D8Context::setIndices(IDirect3DIndexBuffer8* indexBuffer, UINT baseVertexIndex)
{
    return mDevice->SetIndices(indexBuffer, baseVertexIndex);
}

HRESULT PXTD3D8Context::setVertexShader(DWORD handle)
{
    return mDevice->SetVertexShader(handle);
}

// Direct3D 8 takes the type with each draw call, so it is only remembered here, for
// primitiveCount() and the two draw methods.
void PXTD3D8Context::setPrimitiveType(D3DPRIMITIVETYPE type)
{
    mPrimitiveType = type;
}

// Converts a number of vertices or indices into primitives. Lists drop an incomplete rest: 7
// elements make 3 lines or 2 triangles. Strips and fans share elements: 6 make 5 joined lines or 4
// triangles. Too few give 0 or less, such as 1 - 2 = -1 for a triangle strip, which the draw
// methods skip.
INT PXTD3D8Context::primitiveCount(INT count) const
{
    switch (mPrimitiveType)
    {
    case D3DPT_POINTLIST:
        return count;
    case D3DPT_LINELIST:
        return count / 2;
    case D3DPT_LINESTRIP:
        return count - 1;
    case D3DPT_TRIANGLELIST:
        return count / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count - 2;
    }
    DBG_ERROR("Unknown D3D primitive type.");
}

// An empty draw counts as success and does not reach the device. The view is set again before
// drawing, so the stack's top wins over a view matrix set through setTransform().
HRESULT PXTD3D8Context::drawPrimitive(UINT startVertex, INT primitiveCount)
{
    if (primitiveCount <= 0)
        return D3D_OK;
    mMatrixStack.applyView(mDevice);
    return mDevice->DrawPrimitive(mPrimitiveType, startVertex, primitiveCount);
}

// minIndex and vertexCount describe the span of vertices that the indices may touch, while
// startIndex is a position in the index buffer.
HRESULT PXTD3D8Context::drawIndexedPrimitive(UINT minIndex, UINT vertexCount, UINT startIndex, INT primitiveCount)
{
    if (primitiveCount <= 0)
        return D3D_OK;
    mMatrixStack.applyView(mDevice);
    return mDevice->DrawIndexedPrimitive(mPrimitiveType, minIndex, vertexCount, startIndex, primitiveCount);
}

void PXTD3D8Context::pushMatrix(const D3DMATRIX& matrix)
{
    DBG_ASSERT(d3DDeviceIsOpen());
    mMatrixStack.push(matrix);
    mMatrixStack.applyView(mDevice);
}

void PXTD3D8Context::popMatrix()
{
    DBG_ASSERT(d3DDeviceIsOpen());
    mMatrixStack.pop();
    mMatrixStack.applyView(mDevice);
}

HWND PXTD3D8Context::windowHandle() const
{
    return mWindowHandle;
}

bool PXTD3D8Context::d3DIsOpen() const
{
    return mD3D != nullptr;
}

bool PXTD3D8Context::d3DDeviceIsOpen() const
{
    return mDevice != nullptr;
}

// A device cannot exist without the Direct3D object that made it, which is why closeD3D() demands
// that the device be closed first.
bool PXTD3D8Context::invariant() const
{
    return mWindowHandle != nullptr && (mDevice == nullptr || mD3D != nullptr);
}

// No reference is added, so the caller must not release the pointer or keep it past closeDevice().
IDirect3DDevice8* PXTD3D8Context::d3DDevice() const
{
    return mDevice;
}
