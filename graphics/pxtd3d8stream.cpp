/*
 * Keeps vertex and index data in main memory and copies it into Direct3D buffers for drawing.
 * Setters and getters touch only the main memory copy; open creates the buffer, commit fills it,
 * switchOn binds it, render draws from it and close releases it. Since the main copy survives
 * close, a stream can be opened and committed again. An indexed stream owns a vertex stream and
 * passes each of these steps on to it, using its own address as the key.
 */
#include "graphics/pxtd3d8stream.h"

#include "foundation/dbgexception.h"
#include "graphics/pxtd3d8keys.h"

#include <cstring>

// Clears both bindings even for a stream without indices, so that the next stream starts from a
// known state.
void PXTD3D8Stream::unbind(PXTD3D8Context* context)
{
    context->setStreamSource(0, nullptr, 0);
    context->setIndices(nullptr, 0);
}

template <class Vertex>
PXTD3D8VertexStream<Vertex>::PXTD3D8VertexStream(PXTD3D8Context* context, std::int32_t vertexCount)
    : mContext(context)
{
    // Checked before the cast, because a negative count would turn into a huge size_t. A count of
    // 0 is allowed and yields a stream without a buffer.
    DBG_ASSERT("Valid vertex count." && (0 <= vertexCount));
    // Value initialisation zeroes every field. This matters for z, which no setter writes: it
    // stays 0 and the drawing stays flat.
    mVertices.assign(static_cast<std::size_t>(vertexCount), Vertex{});
}

template <class Vertex>
PXTD3D8VertexStream<Vertex>::~PXTD3D8VertexStream() noexcept(false) = default;

// The range selects entries of the source vector, while first is the target vertex. With first 8
// and a range of 3 entries from 2, colors 2 to 4 go to vertices 8 to 10. Neither side is bounds
// checked, so both spans must fit. The other setters use the same scheme, and the change reaches
// the buffer at the next commit.
template <class Vertex>
void PXTD3D8VertexStream<Vertex>::setColors(std::int32_t first, const PXTRange& range,
                                            const std::vector<PXTColor>& colors)
{
    for (std::int32_t k = 0; k < range.count(); ++k)
        mVertices[first + k].color = colors[range.first() + k].word();
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::setIndices(std::int32_t, const PXTRange&, const std::vector<std::int32_t>&)
{
    DBG_ERROR("Vertex format has no indices.");
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::setPositions(std::int32_t first, const PXTRange& range,
                                               const std::vector<PXTVector>& positions)
{
    for (std::int32_t k = 0; k < range.count(); ++k)
    {
        const PXTVector& position = positions[range.first() + k];
        mVertices[first + k].x = position.x();
        mVertices[first + k].y = position.y();
    }
}

// Here the range selects vertices of the stream, and out is resized to its count and filled from
// 0. The values come from main memory, since the buffer is created write-only.
template <class Vertex>
void PXTD3D8VertexStream<Vertex>::colors(const PXTRange& range, std::vector<PXTColor>& out) const
{
    out.resize(static_cast<std::size_t>(range.count()));
    for (std::int32_t k = 0; k < range.count(); ++k)
        out[k] = PXTColor(mVertices[range.first() + k].color);
}

template <class Vertex>
std::int32_t PXTD3D8VertexStream<Vertex>::indexCount() const
{
    return 0;
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::indices(const PXTRange&, std::vector<std::int32_t>&) const
{
    DBG_ERROR("Vertex format has no indices.");
}

template <class Vertex>
bool PXTD3D8VertexStream<Vertex>::isIndexed() const
{
    return false;
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::positions(const PXTRange& range, std::vector<PXTVector>& out) const
{
    out.resize(static_cast<std::size_t>(range.count()));
    for (std::int32_t k = 0; k < range.count(); ++k)
        out[k] = PXTVector(mVertices[range.first() + k].x, mVertices[range.first() + k].y);
}

// The range counts vertices but Direct3D wants primitives, so the context converts the count: 4
// vertices of a triangle strip make 2 triangles. The stream must be switched on and the primitive
// type set beforehand, as neither is passed here.
template <class Vertex>
void PXTD3D8VertexStream<Vertex>::render(const PXTRange& range)
{
    mContext->drawPrimitive(static_cast<UINT>(range.first()), mContext->primitiveCount(range.count()));
}

template <class Vertex>
std::int32_t PXTD3D8VertexStream<Vertex>::vertexCount() const
{
    return static_cast<std::int32_t>(mVertices.size());
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::commit(const PXTKey*)
{
    // An empty stream has no buffer, so there is nothing to lock.
    if (mVertices.empty())
        return;
    // Bytes, not vertices: 4 textured vertices of 24 bytes give 96. The whole stream is copied,
    // even if only one vertex changed.
    const UINT length = static_cast<UINT>(mVertices.size()) * STRIDE;
    BYTE* data = nullptr;
    HRESULT result = mVertexBuffer->Lock(0, length, &data, D3DLOCK_DISCARD);
    DBG_ASSERT("D3D vertex buffer successfully locked." && (D3D_OK == result));
    std::memcpy(data, mVertices.data(), length);
    result = mVertexBuffer->Unlock();
    DBG_ASSERT("D3D vertex buffer successfully unlocked." && (D3D_OK == result));
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::switchOn(const PXTKey*)
{
    mContext->setStreamSource(0, mVertexBuffer, STRIDE);
    // In Direct3D 8 the vertex shader call also takes a vertex format code, which selects the
    // fixed pipeline. The code must describe the same layout as the stride set above.
    mContext->setVertexShader(fvf());
}

template <class Vertex>
void PXTD3D8VertexStream<Vertex>::switchOff(const PXTKey*)
{
    unbind(mContext);
}

// Creates the buffer without filling it, so a commit has to follow before the first draw. The
// managed pool lets Direct3D keep its own copy and restore the buffer after a device reset.
template <class Vertex>
void PXTD3D8VertexStream<Vertex>::open(const PXTKey*)
{
    if (mVertices.empty())
        return;
    const HRESULT result = mContext->createVertexBuffer(static_cast<UINT>(mVertices.size()) * STRIDE,
                                                        D3DUSAGE_WRITEONLY, fvf(), D3DPOOL_MANAGED, &mVertexBuffer);
    // Nulled before the check below, so that close does not release an invalid pointer if creation
    // failed.
    if (D3D_OK != result)
        mVertexBuffer = nullptr;
    DBG_ASSERT("D3D vertex buffer created successfully." && (D3D_OK == result));
}

// Does nothing for an empty stream, after a failed open or on a second call, because the pointer
// is null in each case.
template <class Vertex>
void PXTD3D8VertexStream<Vertex>::close(const PXTKey*)
{
    if (mVertexBuffer)
        mVertexBuffer->Release();
    mVertexBuffer = nullptr;
}

// The template's methods are defined in this source file, so they must be instantiated here for
// each vertex type. A new vertex type needs its own line, or other sources using it will not link.
template class PXTD3D8VertexStream<PXTD3D8ColorVertex>;
template class PXTD3D8VertexStream<PXTD3D8TexturedVertex>;

PXTD3D8ColorStream::PXTD3D8ColorStream(PXTD3D8Context* context, std::int32_t vertexCount)
    : PXTD3D8VertexStream(context, vertexCount)
{
}

void PXTD3D8ColorStream::setAddresses(std::int32_t, const PXTRange&, const std::vector<PXTVector>&)
{
    DBG_ERROR("Vertex format has no adresses.");
}

void PXTD3D8ColorStream::addresses(const PXTRange&, std::vector<PXTVector>&) const
{
    DBG_ERROR("Vertex format has no adresses.");
}

std::int32_t PXTD3D8ColorStream::vertexFormat() const
{
    return COLOR_VERTEX_FORMAT;
}

PXTD3D8ColorStream* PXTD3D8ColorStream::clone()
{
    return new PXTD3D8ColorStream(mContext, vertexCount());
}

// The flags must match the fields of PXTD3D8ColorVertex in order and size: three floats of
// position, then the packed colour.
DWORD PXTD3D8ColorStream::fvf() const
{
    return D3DFVF_XYZ | D3DFVF_DIFFUSE;
}

PXTD3D8TexturedStream::PXTD3D8TexturedStream(PXTD3D8Context* context, std::int32_t vertexCount)
    : PXTD3D8VertexStream(context, vertexCount)
{
}

// The addresses are texture coordinates in the units that PXTTexture::address returns, where the
// whole image spans 0 to 1.
void PXTD3D8TexturedStream::setAddresses(std::int32_t first, const PXTRange& range,
                                         const std::vector<PXTVector>& addresses)
{
    for (std::int32_t k = 0; k < range.count(); ++k)
    {
        const PXTVector& address = addresses[range.first() + k];
        mVertices[first + k].u = address.x();
        mVertices[first + k].v = address.y();
    }
}

void PXTD3D8TexturedStream::addresses(const PXTRange& range, std::vector<PXTVector>& out) const
{
    out.resize(static_cast<std::size_t>(range.count()));
    for (std::int32_t k = 0; k < range.count(); ++k)
        out[k] = PXTVector(mVertices[range.first() + k].u, mVertices[range.first() + k].v);
}

std::int32_t PXTD3D8TexturedStream::vertexFormat() const
{
    return TEXTURED_VERTEX_FORMAT;
}

// Only the format and the vertex count carry over. The new stream is zeroed and not yet open.
PXTD3D8TexturedStream* PXTD3D8TexturedStream::clone()
{
    return new PXTD3D8TexturedStream(mContext, vertexCount());
}

// Adds one set of two texture coordinates to the colour format, matching u and v at the end of the
// vertex.
DWORD PXTD3D8TexturedStream::fvf() const
{
    return D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
}

// The template is only cloned, not kept, so the caller may go on using it. The cast is needed
// because clone is declared with a more general return type.
PXTD3D8IndexedStream::PXTD3D8IndexedStream(PXTD3D8Context* context, std::int32_t indexCount,
                                           PXTD3D8Stream* templateStream)
    : mVertexStream(dynamic_cast<PXTD3D8Stream*>(templateStream->clone())), mContext(context)
{
    // The vertex stream accepts calls under its registered keys. All three are this object, which
    // puts the vertex stream under the control of the indexed stream alone.
    registerKeys(*mVertexStream, ownKey(), ownKey(), ownKey());
    mIndices.assign(static_cast<std::size_t>(indexCount), 0);
}

// Both the index buffer and a pending change must be finished before destruction; the owned vertex
// stream is deleted last.
PXTD3D8IndexedStream::~PXTD3D8IndexedStream() noexcept(false)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!d3D8IndexBufferIsOpen());
    DBG_ASSERT(!isChanging());
    delete mVertexStream;
    mVertexStream = nullptr;
}

// The address serves only as a unique token. No PXTKey object lives there, so the result may be
// compared but not dereferenced.
const PXTKey* PXTD3D8IndexedStream::ownKey() const
{
    return reinterpret_cast<const PXTKey*>(this);
}

void PXTD3D8IndexedStream::setAddresses(std::int32_t first, const PXTRange& range,
                                        const std::vector<PXTVector>& addresses)
{
    mVertexStream->setAddresses(first, range, addresses);
}

void PXTD3D8IndexedStream::setColors(std::int32_t first, const PXTRange& range, const std::vector<PXTColor>& colors)
{
    mVertexStream->setColors(first, range, colors);
}

// Each value is the number of a vertex in the owned stream and must fit 16 bits: 65535 is the
// largest, and 65536 would be stored as 0.
void PXTD3D8IndexedStream::setIndices(std::int32_t first, const PXTRange& range,
                                      const std::vector<std::int32_t>& indices)
{
    for (std::int32_t k = 0; k < range.count(); ++k)
        mIndices[first + k] = static_cast<std::uint16_t>(indices[range.first() + k]);
}

void PXTD3D8IndexedStream::setPositions(std::int32_t first, const PXTRange& range,
                                        const std::vector<PXTVector>& positions)
{
    mVertexStream->setPositions(first, range, positions);
}

void PXTD3D8IndexedStream::addresses(const PXTRange& range, std::vector<PXTVector>& out) const
{
    mVertexStream->addresses(range, out);
}

void PXTD3D8IndexedStream::colors(const PXTRange& range, std::vector<PXTColor>& out) const
{
    mVertexStream->colors(range, out);
}

std::int32_t PXTD3D8IndexedStream::indexCount() const
{
    return static_cast<std::int32_t>(mIndices.size());
}

void PXTD3D8IndexedStream::indices(const PXTRange& range, std::vector<std::int32_t>& out) const
{
    out.resize(static_cast<std::size_t>(range.count()));
    for (std::int32_t k = 0; k < range.count(); ++k)
        out[k] = static_cast<std::int16_t>(mIndices[range.first() + k]);
}

bool PXTD3D8IndexedStream::isIndexed() const
{
    return true;
}

void PXTD3D8IndexedStream::positions(const PXTRange& range, std::vector<PXTVector>& out) const
{
    mVertexStream->positions(range, out);
}

void PXTD3D8IndexedStream::render(const PXTRange& range)
{
    // Drawing in the middle of a change would use buffer contents that do not yet match the main
    // memory copy.
    DBG_ASSERT(!isChanging());
    // The range counts indices, so 6 indices of a triangle list give 2 triangles. The first two
    // arguments tell Direct3D which vertices the indices may refer to; the full span from 0 is
    // given, so no minimum has to be searched for.
    mContext->drawIndexedPrimitive(0, static_cast<UINT>(mVertexStream->vertexCount()),
                                   static_cast<UINT>(range.first()), mContext->primitiveCount(range.count()));
}

std::int32_t PXTD3D8IndexedStream::vertexCount() const
{
    return mVertexStream->vertexCount();
}

std::int32_t PXTD3D8IndexedStream::vertexFormat() const
{
    return mVertexStream->vertexFormat();
}

// The vertex stream's change is nested inside this one: it begins second here and ends first in
// endChange. When the base class ends the outer change, the vertices are therefore no longer
// changing.
void PXTD3D8IndexedStream::beginChange(const PXTKey* key)
{
    PXTD3D8Stream::beginChange(key);
    mVertexStream->beginChange(ownKey());
}

void PXTD3D8IndexedStream::endChange(const PXTKey* key)
{
    mVertexStream->endChange(ownKey());
    PXTD3D8Stream::endChange(key);
}

void PXTD3D8IndexedStream::commit(const PXTKey*)
{
    // Comes before the test for empty indices, as the vertices need copying even when there are no
    // indices.
    mVertexStream->commit(ownKey());
    if (mIndices.empty())
        return;
    // Two bytes for each 16-bit index, so 6 indices take 12 bytes.
    const UINT length = static_cast<UINT>(mIndices.size()) * 2;
    BYTE* data = nullptr;
    HRESULT result = mIndexBuffer->Lock(0, length, &data, D3DLOCK_DISCARD);
    DBG_ASSERT("D3D index buffer successfully locked." && (D3D_OK == result));
    std::memcpy(data, mIndices.data(), length);
    result = mIndexBuffer->Unlock();
    DBG_ASSERT("D3D index buffer successfully unlocked." && (D3D_OK == result));
}

void PXTD3D8IndexedStream::switchOn(const PXTKey*)
{
    mVertexStream->switchOn(ownKey());
    // The base vertex is 0, so index 0 means the first vertex of the owned stream.
    mContext->setIndices(mIndexBuffer, 0);
}

void PXTD3D8IndexedStream::switchOff(const PXTKey*)
{
    mVertexStream->switchOff(ownKey());
    unbind(mContext);
}

void PXTD3D8IndexedStream::open(const PXTKey*)
{
    // The vertex stream opens first and regardless of the index count. Each of the two skips its
    // own buffer when it is empty.
    mVertexStream->open(ownKey());
    if (mIndices.empty())
        return;
    // The 16-bit index format has to agree with the element type of mIndices, because commit
    // copies the memory unchanged.
    const HRESULT result = mContext->createIndexBuffer(static_cast<UINT>(mIndices.size()) * 2, D3DUSAGE_WRITEONLY,
                                                       D3DFMT_INDEX16, D3DPOOL_MANAGED, &mIndexBuffer);
    if (D3D_OK != result)
        mIndexBuffer = nullptr;
    DBG_ASSERT("D3D index buffer created successfully." && (D3D_OK == result));
}

void PXTD3D8IndexedStream::close(const PXTKey*)
{
    mVertexStream->close(ownKey());
    if (mIndexBuffer)
        mIndexBuffer->Release();
    mIndexBuffer = nullptr;
}

PXTResource* PXTD3D8IndexedStream::clone()
{
    DBG_ERROR("Index stream cloning not implemented.");
}

bool PXTD3D8IndexedStream::invariant() const
{
    return PXTD3D8Stream::invariant() && mVertexStream != nullptr;
}

bool PXTD3D8IndexedStream::d3D8IndexBufferIsOpen() const
{
    return mIndexBuffer != nullptr;
}
