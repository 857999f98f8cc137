/*
 * Keeps a reference-counted stack of matrices that is never empty, so the methods can use its last
 * element without a check. Callers push a copy, multiply into it and pop back to the earlier
 * matrix.
 */
#include "platform/d3dx8stack.h"

namespace d3dx
{
D3DMATRIX identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    // Reads the sixteen floats as one array, row by row from _11.
    const float* x = &a._11;
    const float* y = &b._11;
    D3DMATRIX product{};
    float* p = &product._11;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += x[row * 4 + k] * y[k * 4 + column];
            p[row * 4 + column] = sum;
        }
    return product;
}

ULONG MatrixStack::Release()
{
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT MatrixStack::Pop()
{
    if (matrices.size() < 2)
        return D3DERR_INVALIDCALL;
    matrices.pop_back();
    return D3D_OK;
}

HRESULT MatrixStack::Push()
{
    // A pointer from an earlier GetTop may dangle after this, since the vector can reallocate.
    matrices.push_back(matrices.back());
    return D3D_OK;
}

HRESULT MatrixStack::LoadIdentity()
{
    matrices.back() = identity();
    return D3D_OK;
}

HRESULT MatrixStack::MultMatrix(const D3DMATRIX* pM)
{
    if (pM == nullptr)
        return D3DERR_INVALIDCALL;
    matrices.back() = multiply(matrices.back(), *pM);
    return D3D_OK;
}

D3DMATRIX* MatrixStack::GetTop()
{
    return &matrices.back();
}
} // namespace d3dx
