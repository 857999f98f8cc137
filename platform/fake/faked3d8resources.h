/*
 * Reference-counted resources with a strict cycle of lock, write and unlock, guarded by the locked
 * flag. The code under test writes through the pointer from a lock, while tests read the public
 * committed copy. Destructors are private, so objects are created with new and end through
 * Release().
 */
#pragma once

// The fake's vertex buffers, index buffers and textures: main-memory bytes, and the bytes of the
// last unlock.

#include "platform/d3d8.h"
#include "platform/fake/faked3d8.h"

#include <string>
#include <vector>

namespace fake
{
// A vertex or index buffer.
template <class Interface>
class Buffer : public Interface
{
public:
    Buffer(const std::string& kind, UINT length, int D3D8Live::*live);

    ULONG Release() override;
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;

    std::vector<BYTE> committed;

private:
    ~Buffer() override;

    std::string name;
    std::vector<BYTE> bytes;
    // Names the counter in D3D8Live that this buffer raises while it exists.
    int D3D8Live::*live;
    ULONG references = 1;
    bool locked = false;
};

using VertexBuffer = Buffer<IDirect3DVertexBuffer8>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer8>;

class Texture : public IDirect3DTexture8
{
public:
    Texture(UINT width, UINT height);

    ULONG Release() override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    const UINT width;
    const UINT height;
    // Bytes from one row to the next; it can exceed 4 * width, so writers must step by it.
    const INT pitch;
    std::vector<BYTE> committed;

private:
    ~Texture() override;

    std::string name;
    std::vector<BYTE> bytes;
    ULONG references = 1;
    bool locked = false;
};
} // namespace fake
