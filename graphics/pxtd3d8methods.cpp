/*
 * Translates the library's drawing methods into Direct3D 8 settings. Each set builds its objects
 * once in its constructor, gives them the three keys, and hands out pointers to them by method
 * number. Switching an object on passes its setting to the shared context: a primitive type is
 * kept there for later draws, while shade modes and blenders become render states. The lookups
 * subtract 1 from the method number, so the order of the constructor lists must follow the
 * numbering of the method constants.
 */
#include "graphics/pxtd3d8methods.h"

#include "foundation/dbgexception.h"
#include "graphics/pxtd3d8keys.h"

PXTD3D8PrimitiveType::PXTD3D8PrimitiveType(PXTD3D8Context* context, D3DPRIMITIVETYPE type)
    : mContext(context), mType(type)
{
}

std::int32_t PXTD3D8PrimitiveType::method() const
{
    switch (mType)
    {
    case D3DPT_POINTLIST:
        return POINT_LIST;
    case D3DPT_LINELIST:
        return LINE_LIST;
    case D3DPT_LINESTRIP:
        return LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        return TRIANGLE_LIST;
    case D3DPT_TRIANGLESTRIP:
        return TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return TRIANGLE_FAN;
    }
    DBG_ERROR("Unknown primitive type.");
}

void PXTD3D8PrimitiveType::switchOn(const PXTKey*)
{
    mContext->setPrimitiveType(mType);
}

PXTD3D8ShadeMode::PXTD3D8ShadeMode(PXTD3D8Context* context, D3DSHADEMODE mode) : mContext(context), mMode(mode)
{
}

// Direct3D also defines D3DSHADE_PHONG, which has no counterpart here and would reach DBG_ERROR.
std::int32_t PXTD3D8ShadeMode::method() const
{
    switch (mMode)
    {
    case D3DSHADE_FLAT:
        return FLAT_SHADING;
    case D3DSHADE_GOURAUD:
        return GOURAUD_SHADING;
    }
    DBG_ERROR("Unknoen shade mode.");
}

void PXTD3D8ShadeMode::switchOn(const PXTKey*)
{
    mContext->setRenderState(D3DRS_SHADEMODE, mMode);
}

PXTD3D8Blender::PXTD3D8Blender(PXTD3D8Context* context, std::int32_t method) : mContext(context), mMethod(method)
{
}

PXTD3D8Blender::~PXTD3D8Blender() noexcept(false)
{
    mMethod = 0;
}

std::int32_t PXTD3D8Blender::method() const
{
    return mMethod;
}

// Both blending cases set the two factors and the operation anew, so the result does not depend on
// which blender was switched on before.
void PXTD3D8Blender::switchOn(const PXTKey*)
{
    switch (mMethod)
    {
    case NO_BLENDING:
        // The factors and the operation keep their old values, which have no effect while blending
        // is off.
        mContext->setRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return;
    case ALPHA_BLENDING:
        // Result = source * alpha + target * (1 - alpha). With source 200, target 100 and alpha
        // 0.25 that is 50 + 75 = 125.
        mContext->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        mContext->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        mContext->setRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        mContext->setRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        return;
    case ADDITIVE_BLENDING:
        // The target is kept in full, so drawing can only brighten: the same values give 50 + 100
        // = 150, and sums above the channel's maximum are clamped.
        mContext->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        mContext->setRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        mContext->setRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        mContext->setRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        return;
    }
    DBG_ERROR("Unknown blending method.");
}

namespace
{
// A template because the three arrays differ in element type and size. The loop variable is a
// reference, so the keys reach the stored objects and not copies.
template <class Objects>
void registerAll(Objects& objects, const PXTKey* changeKey, const PXTKey* resourceKey, const PXTKey* switchKey)
{
    for (auto& object : objects)
        registerKeys(object, changeKey, resourceKey, switchKey);
}
} // namespace

PXTD3D8PrimitiveTypes::PXTD3D8PrimitiveTypes(PXTD3D8Context* context, const PXTKey* changeKey,
                                             const PXTKey* resourceKey, const PXTKey* switchKey)
    : mTypes{{{context, D3DPT_POINTLIST},
              {context, D3DPT_LINELIST},
              {context, D3DPT_LINESTRIP},
              {context, D3DPT_TRIANGLELIST},
              {context, D3DPT_TRIANGLESTRIP},
              {context, D3DPT_TRIANGLEFAN}}}
{
    registerAll(mTypes, changeKey, resourceKey, switchKey);
}

PXTD3D8PrimitiveTypes::~PXTD3D8PrimitiveTypes() noexcept(false) = default;

// Method 3 gives index 2, the D3DPT_LINESTRIP object. The pointer leads into the set's own array:
// it is valid as long as the set lives, and the caller must not delete it.
PXTD3D8PrimitiveType* PXTD3D8PrimitiveTypes::primitiveType(std::int32_t method)
{
    if (method < PXTPrimitiveType::POINT_LIST || method > PXTPrimitiveType::TRIANGLE_FAN)
        DBG_ERROR("Unknown interpretation method.");
    return &mTypes[static_cast<std::size_t>(method - 1)];
}

PXTD3D8ShadeModes::PXTD3D8ShadeModes(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                                     const PXTKey* switchKey)
    : mModes{{{context, D3DSHADE_FLAT}, {context, D3DSHADE_GOURAUD}}}
{
    registerAll(mModes, changeKey, resourceKey, switchKey);
}

PXTD3D8ShadeModes::~PXTD3D8ShadeModes() noexcept(false) = default;

PXTD3D8ShadeMode* PXTD3D8ShadeModes::shadeMode(std::int32_t method)
{
    // The range check has to come first, since operator[] of std::array does not check the index:
    // method 0 would wrap to a huge one.
    if (method < PXTShadeMode::FLAT_SHADING || method > PXTShadeMode::GOURAUD_SHADING)
        DBG_ERROR("Unknown shading method");
    return &mModes[static_cast<std::size_t>(method - 1)];
}

PXTD3D8Blenders::PXTD3D8Blenders(PXTD3D8Context* context, const PXTKey* changeKey, const PXTKey* resourceKey,
                                 const PXTKey* switchKey)
    : mBlenders{{{context, PXTBlender::NO_BLENDING},
                 {context, PXTBlender::ALPHA_BLENDING},
                 {context, PXTBlender::ADDITIVE_BLENDING}}}
{
    registerAll(mBlenders, changeKey, resourceKey, switchKey);
}

PXTD3D8Blenders::~PXTD3D8Blenders() noexcept(false) = default;

// The same number is stored in the object found, so blender(m)->method() returns m as long as list
// and constants agree.
PXTD3D8Blender* PXTD3D8Blenders::blender(std::int32_t method)
{
    if (method < PXTBlender::NO_BLENDING || method > PXTBlender::ADDITIVE_BLENDING)
        DBG_ERROR("Unknown blending method.");
    return &mBlenders[static_cast<std::size_t>(method - 1)];
}
