/*
 * Wraps each supported Direct3D 8 drawing method in an object that can be switched on, and groups
 * the objects of a kind in a set. A set holds its objects by value and finds them by method
 * number, so callers borrow pointers and own nothing. The objects and sets work on one context
 * passed in from outside, which must stay alive while they are in use.
 */
#pragma once

// The fixed method objects: primitive types, shade modes and blenders, and their sets.

#include "graphics/pxt.h"
#include "graphics/pxtd3d8context.h"

#include <array>

class PXTD3D8PrimitiveType : public PXTPrimitiveType
{
public:
    // Not explicit, because the set's constructor builds its elements from braced pairs, which an
    // explicit constructor would reject.
    PXTD3D8PrimitiveType(PXTD3D8Context* context, D3DPRIMITIVETYPE type);

    std::int32_t method() const override;
    // Only stored: it reaches Direct3D with the next draw.
    void switchOn(const PXTKey* key) override;

private:
    PXTD3D8Context* mContext;
    D3DPRIMITIVETYPE mType;
};

class PXTD3D8ShadeMode : public PXTShadeMode
{
public:
    PXTD3D8ShadeMode(PXTD3D8Context* context, D3DSHADEMODE mode);

    std::int32_t method() const override;
    void switchOn(const PXTKey* key) override;

private:
    PXTD3D8Context* mContext;
    D3DSHADEMODE mMode;
};

class PXTD3D8Blender : public PXTBlender
{
public:
    PXTD3D8Blender(PXTD3D8Context* context, std::int32_t method);
    ~PXTD3D8Blender() noexcept(false) override;

    std::int32_t method() const override;
    void switchOn(const PXTKey* key) override;

private:
    PXTD3D8Context* mContext;
    // Holds the library's method constant, not a Direct3D value, as one blending method stands for
    // several render states.
    std::int32_t mMethod;
};

class PXTD3D8PrimitiveTypes
{
public:
    PXTD3D8PrimitiveTypes(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                          const PXTKey* switchKey);
    virtual ~PXTD3D8PrimitiveTypes() noexcept(false);

    PXTD3D8PrimitiveType* primitiveType(std::int32_t method);

private:
    // The size must match the constructor's list; the lookup's range check relies on an element
    // for each method.
    std::array<PXTD3D8PrimitiveType, 6> mTypes;
};

class PXTD3D8ShadeModes
{
public:
    PXTD3D8ShadeModes(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                      const PXTKey* switchKey);
    virtual ~PXTD3D8ShadeModes() noexcept(false);

    PXTD3D8ShadeMode* shadeMode(std::int32_t method);

private:
    std::array<PXTD3D8ShadeMode, 2> mModes;
};

class PXTD3D8Blenders
{
public:
    PXTD3D8Blenders(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                    const PXTKey* switchKey);
    virtual ~PXTD3D8Blenders() noexcept(false);

    PXTD3D8Blender* blender(std::int32_t method);

private:
    std::array<PXTD3D8Blender, 3> mBlenders;
};
