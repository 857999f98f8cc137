/*
 * Ties resources to a device and moves their bytes from locks to draws. A resource registers with
 * its device when built and leaves when destroyed, unless orphan has cut the link first. Callers
 * write into LockableBytes between lock and unlock; the unlock then converts the bytes into a
 * buffer's drawn copy or uploads them to the texture, so draws see no change before it.
 */
#include "platform/sdl/d3d8resources.h"

#include "platform/sdl/d3d8device.h"
#include "platform/sdl/d3d8draw.h"

namespace
{
BYTE emptyBuffer; // what a lock of zero bytes points at
}

Resource::Resource(Device* device) : owner(device)
{
    owner->adopt(this);
}

Resource::~Resource()
{
    if (owner)
        owner->forget(this);
}

void Resource::orphan()
{
    // Keeps the destructor from calling forget on a device that is gone.
    owner = nullptr;
}

ULONG Resource::dropReference()
{
    // Kept in a local because the member can't be read after the delete.
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT LockableBytes::lock(UINT offset, UINT size, BYTE** data)
{
    // Size 0 reaches to the end. In 100 bytes, offset 96 with size 8 ends at 104 and is refused.
    const std::size_t end = size == 0 ? bytes.size() : std::size_t{offset} + size;
    if (data == nullptr || locked || offset > bytes.size() || end > bytes.size())
        return D3DERR_INVALIDCALL;
    locked = true;
    *data = bytes.empty() ? &emptyBuffer : bytes.data() + offset;
    return D3D_OK;
}

HRESULT LockableBytes::unlock()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    return D3D_OK;
}

// The format must be one that vertexSize accepts, since vertexCount divides by the stride and
// Unlock steps by it.
VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD fvf)
    : Resource(device), fvf(fvf), stride(vertexSize(fvf)), memory(length), drawn(length)
{
}

ULONG VertexBuffer::Release()
{
    return dropReference();
}

HRESULT VertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD)
{
    return memory.lock(OffsetToLock, SizeToLock, ppbData);
}

HRESULT VertexBuffer::Unlock()
{
    if (const HRESULT result = memory.unlock(); result != D3D_OK)
        return result;
    // The swap needs a fresh copy, as swapping the same bytes twice would undo it. The colour
    // follows the 12 bytes of position, so a stride of 24 puts colours at 12, 36 and 60.
    drawn = memory.bytes;
    if (fvf & D3DFVF_DIFFUSE)
        for (std::size_t colour = 12; colour + 4 <= drawn.size(); colour += stride)
            std::swap(drawn[colour], drawn[colour + 2]); // B, G, R, A to R, G, B, A
    return D3D_OK;
}

IndexBuffer::IndexBuffer(Device* device, UINT length) : Resource(device), memory(length), drawn(length / 2)
{
}

ULONG IndexBuffer::Release()
{
    return dropReference();
}

HRESULT IndexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD)
{
    return memory.lock(OffsetToLock, SizeToLock, ppbData);
}

HRESULT IndexBuffer::Unlock()
{
    if (const HRESULT result = memory.unlock(); result != D3D_OK)
        return result;
    // Joins the low byte first: 0x34, 0x12 becomes 0x1234. An odd last byte belongs to no index.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        drawn[i] = static_cast<WORD>(memory.bytes[2 * i] | memory.bytes[2 * i + 1] << 8);
    return D3D_OK;
}

Texture::Texture(Device* device, UINT width, UINT height)
    : Resource(device), width(width), height(height), memory(std::size_t{4} * width * height)
{
    device->makeCurrent();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Without this the default minifying filter would expect mipmaps, and the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, memory.bytes.data());
    if (glGetError() != GL_NO_ERROR)
    {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    device->restoreTexture();
}

Texture::~Texture()
{
    // The base destructor runs after this one, so the owner is still set here unless the texture
    // was orphaned.
    if (device() && texture)
    {
        device()->makeCurrent();
        glDeleteTextures(1, &texture);
    }
}

void Texture::orphan()
{
    texture = 0; // went with the device's context
    Resource::orphan();
}

ULONG Texture::Release()
{
    return dropReference();
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD)
{
    // Only the whole of level 0 can be locked.
    if (Level != 0 || pLockedRect == nullptr || pRect != nullptr)
        return D3DERR_INVALIDCALL;
    BYTE* bits = nullptr;
    if (const HRESULT result = memory.lock(0, 0, &bits); result != D3D_OK)
        return result;
    pLockedRect->Pitch = static_cast<INT>(4 * width);
    pLockedRect->pBits = bits;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT Level)
{
    if (Level != 0)
        return D3DERR_INVALIDCALL;
    if (const HRESULT result = memory.unlock(); result != D3D_OK)
        return result;
    // An orphaned or refused texture skips the upload, yet the unlock succeeds and memory keeps
    // the bytes.
    if (device() && texture)
    {
        device()->makeCurrent();
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                        GL_UNSIGNED_BYTE, memory.bytes.data());
        device()->restoreTexture();
    }
    return D3D_OK;
}
