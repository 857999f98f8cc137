#pragma once

// Managed resources on OpenGL: each keeps its bytes in main memory; a lock hands out a pointer into
// them and the unlock makes them what draws read (a texture uploads, a vertex buffer swizzles its
// colours to OpenGL's byte order). A resource that outlives its device keeps its bytes and draws no more.

#include "platform/d3d8.h"

#include <SDL_opengl.h>

#include <vector>

class Device;

class Resource
{
public:
    explicit Resource(Device* device);
    Device* device() const
    {
        return owner;
    }
    // The device is gone: forget it and every OpenGL object of it.
    virtual void orphan();

protected:
    virtual ~Resource();
    // What Release does: the last reference deletes the resource.
    ULONG dropReference();

private:
    Device* owner;
    ULONG references = 1;
};

// Bytes with the lock rules of a buffer.
class LockableBytes
{
public:
    explicit LockableBytes(std::size_t length) : bytes(length)
    {
    }
    HRESULT lock(UINT offset, UINT size, BYTE** data);
    HRESULT unlock(); // D3D_OK once per lock

    std::vector<BYTE> bytes;

private:
    bool locked = false;
};

class VertexBuffer final : public IDirect3DVertexBuffer8, public Resource
{
public:
    VertexBuffer(Device* device, UINT length, DWORD fvf);

    ULONG Release() override;
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;

    const DWORD fvf;
    const UINT stride;
    UINT vertexCount() const
    {
        return static_cast<UINT>(drawn.size() / stride);
    }
    const BYTE* vertices() const
    {
        return drawn.data();
    }

private:
    ~VertexBuffer() override = default;

    LockableBytes memory;
    std::vector<BYTE> drawn; // colours as R, G, B, A
};

class IndexBuffer final : public IDirect3DIndexBuffer8, public Resource
{
public:
    IndexBuffer(Device* device, UINT length);

    ULONG Release() override;
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) override;
    HRESULT Unlock() override;

    const std::vector<WORD>& indices() const
    {
        return drawn;
    }

private:
    ~IndexBuffer() override = default;

    LockableBytes memory;
    std::vector<WORD> drawn;
};

class Texture final : public IDirect3DTexture8, public Resource
{
public:
    // Makes the OpenGL texture; name() is 0 when the driver refused it.
    Texture(Device* device, UINT width, UINT height);

    ULONG Release() override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;
    void orphan() override;

    GLuint name() const
    {
        return texture;
    }

private:
    ~Texture() override;

    const UINT width;
    const UINT height;
    LockableBytes memory; // rows of 4 x width bytes B, G, R, A
    GLuint texture = 0;
};
