/*
 * Declares a texture backed by an image and a null texture with the same interface. Models can
 * therefore hold a texture pointer at all times and bind it without testing for null, but code
 * that needs an image or an address must be given the first kind.
 */
#pragma once

// Textures: an image in main memory and a managed Direct3D copy; the null texture binds none.

#include "graphics/pxt.h"
#include "graphics/pxtd3d8context.h"

class PXTD3D8TextureBase : public PXTTexture
{
public:
    // Texture stage 0 empty.
    static void unbind(PXTD3D8Context* context);
};

class PXTD3D8Texture : public PXTD3D8TextureBase
{
public:
    PXTD3D8Texture(PXTD3D8Context* context, const PXTImage& image);
    ~PXTD3D8Texture() noexcept(false) override;

    void setImage(const PXTImage& image) override;
    PXTVector address(std::int32_t column, std::int32_t row) const override;
    const PXTImage& image() const override;
    float columnAddress(std::int32_t column) const override;
    float rowAddress(std::int32_t row) const override;

    void commit(const PXTKey* key) override;
    void switchOn(const PXTKey* key) override;
    void switchOff(const PXTKey* key) override;
    // Needs the resource key, which is checked, and a texture that is neither open nor changing.
    void open(const PXTKey* resourceKey) override;
    void close(const PXTKey* key) override;

    bool d3D8TextureIsOpen() const;

private:
    // The constructor and setImage copy into this member, so the caller's image may go away
    // afterwards.
    PXTImage mImage;
    PXTD3D8Context* mContext;
    // Null exactly while the texture is closed or after a failed open.
    IDirect3DTexture8* mTexture = nullptr;
};

// Has no Direct3D texture of its own, so it overrides only the switching and not open, commit or
// close.
class PXTD3D8NullTexture : public PXTD3D8TextureBase
{
public:
    explicit PXTD3D8NullTexture(PXTD3D8Context* context);
    ~PXTD3D8NullTexture() noexcept(false) override;

    void setImage(const PXTImage& image) override;
    PXTVector address(std::int32_t column, std::int32_t row) const override;
    const PXTImage& image() const override;
    float columnAddress(std::int32_t column) const override;
    float rowAddress(std::int32_t row) const override;

    void switchOn(const PXTKey* key) override;
    void switchOff(const PXTKey* key) override;

private:
    PXTD3D8Context* mContext;
};
