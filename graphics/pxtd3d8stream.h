/*
 * Declares streams that hold geometry for drawing, with or without indices. The template does the
 * storage and buffer work for both vertex layouts, and the derived classes add the format code,
 * the texture addresses and cloning. An indexed stream contains a vertex stream instead of
 * deriving from one, so the same index code serves either layout. The library's keys drive the
 * life of a buffer in the order open, commit, switchOn, switchOff, close.
 */
#pragma once

// Vertex and index streams: data in main memory, a managed Direct3D copy while the library is open.

#include "graphics/pxt.h"
#include "graphics/pxtd3d8context.h"

#include <cstdint>
#include <vector>

// A common base for both kinds of stream, which lets the indexed stream hold its vertex stream
// without knowing the layout.
class PXTD3D8Stream : public PXTStream
{
public:
    // No stream source and no indices.
    static void unbind(PXTD3D8Context* context);
};

// Copied byte for byte into the vertex buffer. Field order and size must stay in step with the
// format code from PXTD3D8ColorStream::fvf.
struct PXTD3D8ColorVertex
{
    float x, y, z;
    D3DCOLOR color;
};

// The same rule applies with PXTD3D8TexturedStream::fvf: the texture coordinates have to come
// after the colour.
struct PXTD3D8TexturedVertex
{
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

// Padding would break the match with the format codes. Three floats and a 4-byte colour make 16,
// and two more floats make 24.
static_assert(sizeof(PXTD3D8ColorVertex) == 16);
static_assert(sizeof(PXTD3D8TexturedVertex) == 24);

// What the colour and textured streams share. A stream of no vertices has no vertex buffer: nothing
// to lock or draw.
template <class Vertex>
class PXTD3D8VertexStream : public PXTD3D8Stream
{
public:
    PXTD3D8VertexStream(PXTD3D8Context* context, std::int32_t vertexCount);
    // Frees only the main memory copy. The vertex buffer is released by close, which has to come
    // first.
    ~PXTD3D8VertexStream() noexcept(false) override;

    void setColors(std::int32_t first, const PXTRange& range, const std::vector<PXTColor>& colors) override;
    void setIndices(std::int32_t first, const PXTRange& range, const std::vector<std::int32_t>& indices) override;
    void setPositions(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& positions) override;
    void colors(const PXTRange& range, std::vector<PXTColor>& out) const override;
    std::int32_t indexCount() const override;
    void indices(const PXTRange& range, std::vector<std::int32_t>& out) const override;
    bool isIndexed() const override;
    void positions(const PXTRange& range, std::vector<PXTVector>& out) const override;
    void render(const PXTRange& range) override;
    std::int32_t vertexCount() const override;

    void commit(const PXTKey* key) override;
    void switchOn(const PXTKey* key) override;
    void switchOff(const PXTKey* key) override;
    void open(const PXTKey* key) override;
    void close(const PXTKey* key) override;

protected:
    // Bytes from one vertex to the next, used for the buffer size as well as for binding.
    static constexpr UINT STRIDE = sizeof(Vertex);
    // The Direct3D format code of Vertex. The template cannot derive it from the type, so each
    // concrete stream supplies it.
    virtual DWORD fvf() const = 0;

    // The authoritative data. Its size is fixed by the constructor, so a buffer made by open fits
    // each later commit.
    std::vector<Vertex> mVertices;
    PXTD3D8Context* mContext;
    // Null while the stream is closed and also while an empty stream is open, so it must be tested
    // before use.
    IDirect3DVertexBuffer8* mVertexBuffer = nullptr;
};

// Vertices with position and colour only; asking for texture addresses is an error.
class PXTD3D8ColorStream : public PXTD3D8VertexStream<PXTD3D8ColorVertex>
{
public:
    PXTD3D8ColorStream(PXTD3D8Context* context, std::int32_t vertexCount);

    void setAddresses(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& addresses) override;
    void addresses(const PXTRange& range, std::vector<PXTVector>& out) const override;
    std::int32_t vertexFormat() const override;

    // A stream of the same format and count whose vertices are all 0.
    PXTD3D8ColorStream* clone() override;

protected:
    DWORD fvf() const override;
};

// Vertices that also carry texture coordinates, as a textured model needs.
class PXTD3D8TexturedStream : public PXTD3D8VertexStream<PXTD3D8TexturedVertex>
{
public:
    PXTD3D8TexturedStream(PXTD3D8Context* context, std::int32_t vertexCount);

    void setAddresses(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& addresses) override;
    void addresses(const PXTRange& range, std::vector<PXTVector>& out) const override;
    std::int32_t vertexFormat() const override;

    PXTD3D8TexturedStream* clone() override;

protected:
    DWORD fvf() const override;
};

// 16-bit indices into a vertex stream of its own.
class PXTD3D8IndexedStream : public PXTD3D8Stream
{
public:
    // The vertex stream is a clone of the template; its keys are this stream.
    PXTD3D8IndexedStream(PXTD3D8Context* context, std::int32_t indexCount, PXTD3D8Stream* templateStream);
    ~PXTD3D8IndexedStream() noexcept(false) override;

    void setAddresses(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& addresses) override;
    void setColors(std::int32_t first, const PXTRange& range, const std::vector<PXTColor>& colors) override;
    void setIndices(std::int32_t first, const PXTRange& range, const std::vector<std::int32_t>& indices) override;
    void setPositions(std::int32_t first, const PXTRange& range, const std::vector<PXTVector>& positions) override;
    void addresses(const PXTRange& range, std::vector<PXTVector>& out) const override;
    void colors(const PXTRange& range, std::vector<PXTColor>& out) const override;
    std::int32_t indexCount() const override;
    void indices(const PXTRange& range, std::vector<std::int32_t>& out) const override;
    bool isIndexed() const override;
    void positions(const PXTRange& range, std::vector<PXTVector>& out) const override;
    void render(const PXTRange& range) override;
    std::int32_t vertexCount() const override;
    std::int32_t vertexFormat() const override;

    // Overridden together with endChange so that a change to the indexed stream also opens the
    // vertex stream for writing.
    void beginChange(const PXTKey* key) override;
    void endChange(const PXTKey* key) override;
    void commit(const PXTKey* key) override;
    void switchOn(const PXTKey* key) override;
    void switchOff(const PXTKey* key) override;
    void open(const PXTKey* key) override;
    void close(const PXTKey* key) override;
    PXTResource* clone() override;

    // Holds from the end of construction until the destructor deletes the vertex stream.
    bool invariant() const;
    // False for a stream without indices even after open, as no index buffer is made for it.
    bool d3D8IndexBufferIsOpen() const;

private:
    const PXTKey* ownKey() const;

    // The 16-bit elements match the index buffer format and limit a stream to vertex numbers up to
    // 65535.
    std::vector<std::uint16_t> mIndices;
    // Owned: made by cloning in the constructor and deleted in the destructor. Call it only with
    // ownKey as the key.
    PXTD3D8Stream* mVertexStream = nullptr;
    PXTD3D8Context* mContext;
    IDirect3DIndexBuffer8* mIndexBuffer = nullptr;
};
