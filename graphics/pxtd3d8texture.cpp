/*
 * Copies an image into a Direct3D texture and converts pixel positions into texture coordinates.
 * The image stays in main memory, so it can be read while the texture is closed and copied again
 * after the next open. A texture is opened, committed and then switched on at stage 0, while
 * changes to the image are confined to the span between beginning and ending a change. The null
 * texture stands in where a model has no image and only clears the stage.
 */
#include "graphics/pxtd3d8texture.h"

#include "foundation/dbgexception.h"

void PXTD3D8TextureBase::unbind(PXTD3D8Context* context)
{
    context->setTexture(0, nullptr);
}

PXTD3D8Texture::PXTD3D8Texture(PXTD3D8Context* context, const PXTImage& image) : mImage(image), mContext(context)
{
    DBG_ASSERT(invariant());
}

PXTD3D8Texture::~PXTD3D8Texture() noexcept(false)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!d3D8TextureIsOpen());
    DBG_ASSERT(!isChanging());
}

// Replaces the main memory image only; the texture shows it after the next commit. While the
// texture is open the new image must keep the old size, because commit copies by the image's size
// into a texture sized by open.
void PXTD3D8Texture::setImage(const PXTImage& image)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(isChanging());
    mImage = image;
    DBG_ASSERT(invariant());
}

PXTVector PXTD3D8Texture::address(std::int32_t column, std::int32_t row) const
{
    return PXTVector(columnAddress(column), rowAddress(row));
}

const PXTImage& PXTD3D8Texture::image() const
{
    return mImage;
}

// Gives the centre of the texel, not its edge, so that sampling there hits exactly this column.
// With 4 columns, column 1 gives 0.25 + 0.125 = 0.375. Rows work the same way.
float PXTD3D8Texture::columnAddress(std::int32_t column) const
{
    const float columns = static_cast<float>(mImage.columnCount());
    return static_cast<float>(column) / columns + 0.5f / columns;
}

float PXTD3D8Texture::rowAddress(std::int32_t row) const
{
    const float rows = static_cast<float>(mImage.rowCount());
    return static_cast<float>(row) / rows + 0.5f / rows;
}

void PXTD3D8Texture::commit(const PXTKey*)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(d3D8TextureIsOpen());
    DBG_ASSERT(!isChanging());
    D3DLOCKED_RECT lockedRect{};
    // Level 0 is the only level that open creates, and the null rectangle locks all of it.
    HRESULT result = mTexture->LockRect(0, &lockedRect, nullptr, 0);
    DBG_ASSERT("D3D texture successfully locked." && (D3D_OK == result));
    auto* bits = static_cast<BYTE*>(lockedRect.pBits);
    for (std::int32_t row = 0; row < mImage.rowCount(); ++row)
    {
        // The pitch is the distance between rows in bytes and may exceed 4 times the column count,
        // so each row start is computed afresh.
        BYTE* texel = bits + static_cast<std::ptrdiff_t>(row) * lockedRect.Pitch;
        for (std::int32_t column = 0; column < mImage.columnCount(); ++column, texel += 4)
        {
            const std::uint32_t word = mImage.pixel(column, row).word();
            // The format stores the lowest byte first, in the order blue, green, red, alpha. A
            // word of 0xFF102030 becomes the bytes 30, 20, 10, FF in hexadecimal.
            texel[0] = static_cast<BYTE>(word);
            texel[1] = static_cast<BYTE>(word >> 8);
            texel[2] = static_cast<BYTE>(word >> 16);
            texel[3] = static_cast<BYTE>(word >> 24);
        }
    }
    result = mTexture->UnlockRect(0);
    DBG_ASSERT("D3D texture successfully unlocked." && (D3D_OK == result));
    DBG_ASSERT(invariant());
}

void PXTD3D8Texture::switchOn(const PXTKey*)
{
    const HRESULT result = mContext->setTexture(0, mTexture);
    DBG_ASSERT("D3D texture set successfully." && (D3D_OK == result));
}

void PXTD3D8Texture::switchOff(const PXTKey*)
{
    unbind(mContext);
}

// Takes the size from the current image and makes a single level without mipmaps. The texels are
// undefined until commit has run.
void PXTD3D8Texture::open(const PXTKey* resourceKey)
{
    DBG_ASSERT(invariant());
    DBG_ASSERT(!d3D8TextureIsOpen());
    DBG_ASSERT(!isChanging());
    DBG_ASSERT(isResourceKey(resourceKey));
    const HRESULT result = mContext->createTexture(static_cast<UINT>(mImage.columnCount()),
                                                   static_cast<UINT>(mImage.rowCount()), 1, 0, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_MANAGED, &mTexture);
    // A failed creation must leave null, as close releases any other pointer.
    if (D3D_OK != result)
        mTexture = nullptr;
    DBG_ASSERT("D3D texture created successfully." && (D3D_OK == result));
    DBG_ASSERT(invariant());
}

void PXTD3D8Texture::close(const PXTKey*)
{
    DBG_ASSERT(!isChanging());
    if (mTexture)
        mTexture->Release();
    mTexture = nullptr;
}

bool PXTD3D8Texture::d3D8TextureIsOpen() const
{
    return mTexture != nullptr;
}

PXTD3D8NullTexture::PXTD3D8NullTexture(PXTD3D8Context* context) : mContext(context)
{
    DBG_ASSERT(invariant());
}

PXTD3D8NullTexture::~PXTD3D8NullTexture() noexcept(false)
{
    DBG_ASSERT(invariant());
}

void PXTD3D8NullTexture::setImage(const PXTImage&)
{
    DBG_ERROR("Null texture has no image.");
}

PXTVector PXTD3D8NullTexture::address(std::int32_t, std::int32_t) const
{
    DBG_ERROR("Null texture can not be adressed.");
}

const PXTImage& PXTD3D8NullTexture::image() const
{
    DBG_ERROR("Null texture has no image.");
}

float PXTD3D8NullTexture::columnAddress(std::int32_t) const
{
    DBG_ERROR("Null texture can not be adressed.");
}

float PXTD3D8NullTexture::rowAddress(std::int32_t) const
{
    DBG_ERROR("Null texture can not be adressed.");
}

// Clearing the stage is real work here: bindChanged does not switch off the previous texture,
// which would otherwise stay bound and show up in untextured models.
void PXTD3D8NullTexture::switchOn(const PXTKey*)
{
    unbind(mContext);
}

// The stage is empty already unless something else was bound in between; clearing it again does no
// harm.
void PXTD3D8NullTexture::switchOff(const PXTKey*)
{
    unbind(mContext);
}
