/*
 * Backs buffers and textures with plain memory. A lock hands out a pointer into bytes, and a
 * successful unlock copies all of bytes to committed, which the committedBytes() and
 * committedTexel() helpers read; writes that are not yet unlocked therefore stay invisible to a
 * test. Constructors and destructors keep the live counts in d3d8().
 */
#include "platform/fake/faked3d8resources.h"

#include "platform/fake/faked3d8log.h"

#include <stdexcept>

namespace fake
{
namespace
{
BYTE emptyBuffer; // what a lock of zero bytes points at
}

// The pointer to member picks the counter, so one template can count vertex and index buffers in
// separate fields.
template <class Interface>
Buffer<Interface>::Buffer(const std::string& kind, UINT length, int D3D8Live::*live)
    : name(nameNew(this, kind)), bytes(length), live(live)
{
    ++(d3d8().live.*live);
}

template <class Interface>
Buffer<Interface>::~Buffer()
{
    --(d3d8().live.*live);
}

template <class Interface>
ULONG Buffer<Interface>::Release()
{
    // The count is copied because no member may be read after delete this; the log line comes
    // before it since it needs the name.
    const ULONG left = --references;
    logCall(name + ".Release() -> " + std::to_string(left));
    if (left == 0)
        delete this;
    return left;
}

template <class Interface>
HRESULT Buffer<Interface>::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags)
{
    logCall(name + ".Lock(" + std::to_string(OffsetToLock) + ", " + std::to_string(SizeToLock) + ", " + hex(Flags) +
            ")");
    // A scripted failure comes before the argument checks and leaves the lock state and the
    // caller's pointer as they were.
    if (const HRESULT result = scriptedResult("Lock"); result != D3D_OK)
        return result;
    // Size zero means up to the end. In a 64-byte buffer, offset 16 with size 0 ends at 64 and
    // passes; offset 60 with size 8 ends at 68 and is refused. Widening first keeps the sum from
    // wrapping where size_t is wider than UINT.
    const std::size_t end = SizeToLock == 0 ? bytes.size() : std::size_t{OffsetToLock} + SizeToLock;
    if (ppbData == nullptr || locked || OffsetToLock > bytes.size() || end > bytes.size())
        return D3DERR_INVALIDCALL;
    locked = true;
    *ppbData = bytes.empty() ? &emptyBuffer : bytes.data() + OffsetToLock;
    return D3D_OK;
}

template <class Interface>
HRESULT Buffer<Interface>::Unlock()
{
    logCall(name + ".Unlock()");
    if (const HRESULT result = scriptedResult("Unlock"); result != D3D_OK)
        return result;
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    // The whole buffer is copied even after a partial lock, as the locked range is not remembered.
    committed = bytes;
    return D3D_OK;
}

// The member functions are defined in this source file, so other files can link only to the
// interfaces instantiated here; a further one needs its own line.
template class Buffer<IDirect3DVertexBuffer8>;
template class Buffer<IDirect3DIndexBuffer8>;

// The class declares pitch before bytes, and initialisation follows that order, so the size can
// use it. Width 5 with padding 12 gives a pitch of 32, and height 3 gives 96 bytes.
Texture::Texture(UINT width, UINT height)
    : width(width), height(height), pitch(static_cast<INT>(4 * width) + d3d8().texturePitchPadding),
      name(nameNew(this, "tex")), bytes(static_cast<std::size_t>(pitch) * height)
{
    ++d3d8().live.textures;
}

Texture::~Texture()
{
    --d3d8().live.textures;
}

ULONG Texture::Release()
{
    const ULONG left = --references;
    logCall(name + ".Release() -> " + std::to_string(left));
    if (left == 0)
        delete this;
    return left;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    logCall(name + ".LockRect(" + std::to_string(Level) + ", " + (pRect ? "rect" : "null") + ", " + hex(Flags) + ")");
    if (const HRESULT result = scriptedResult("LockRect"); result != D3D_OK)
        return result;
    // Just the whole of level 0 can be locked, and a second lock is refused until UnlockRect()
    // succeeds.
    if (Level != 0 || pLockedRect == nullptr || pRect != nullptr || locked)
        return D3DERR_INVALIDCALL;
    locked = true;
    pLockedRect->Pitch = pitch;
    pLockedRect->pBits = bytes.data();
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT Level)
{
    logCall(name + ".UnlockRect(" + std::to_string(Level) + ")");
    if (const HRESULT result = scriptedResult("UnlockRect"); result != D3D_OK)
        return result;
    if (Level != 0 || !locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    committed = bytes;
    return D3D_OK;
}

const std::vector<BYTE>& committedBytes(IDirect3DVertexBuffer8* buffer)
{
    // The cast is unchecked: the pointer must be non-null and come from this fake. The returned
    // reference lasts no longer than the buffer.
    return static_cast<VertexBuffer*>(buffer)->committed;
}

const std::vector<BYTE>& committedBytes(IDirect3DIndexBuffer8* buffer)
{
    return static_cast<IndexBuffer*>(buffer)->committed;
}

const std::vector<BYTE>& committedBytes(IDirect3DTexture8* texture)
{
    return static_cast<Texture*>(texture)->committed;
}

D3DCOLOR committedTexel(IDirect3DTexture8* texture, UINT column, UINT row)
{
    const Texture& t = *static_cast<Texture*>(texture);
    // Rows are pitch bytes apart, not 4 * width: with pitch 32, column 2 of row 1 starts at 32 + 8
    // = 40.
    const std::size_t at = std::size_t{row} * static_cast<std::size_t>(t.pitch) + 4 * std::size_t{column};
    // The column is checked against the width so that row padding cannot pass for a texel. The
    // size check catches a texture that was never unlocked, whose committed is still empty.
    if (column >= t.width || row >= t.height || at + 4 > t.committed.size())
        throw std::out_of_range("no committed texel there");
    // The lowest byte comes first: 11 22 33 44 in hexadecimal reads as 0x44332211.
    return D3DCOLOR{t.committed[at]} | D3DCOLOR{t.committed[at + 1]} << 8 | D3DCOLOR{t.committed[at + 2]} << 16 |
           D3DCOLOR{t.committed[at + 3]} << 24;
}
} // namespace fake
