#pragma once

// The matrix stack both back ends hand out.

#include "platform/d3dx8.h"

#include <vector>

namespace d3dx
{
D3DMATRIX identity();
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b); // a x b: a acts first on a row vector

class MatrixStack : public ID3DXMatrixStack
{
public:
    ULONG Release() override;
    HRESULT Pop() override;
    HRESULT Push() override;
    HRESULT LoadIdentity() override;
    HRESULT MultMatrix(const D3DMATRIX* pM) override;
    D3DMATRIX* GetTop() override;

protected:
    ~MatrixStack() override = default;

private:
    std::vector<D3DMATRIX> matrices{identity()};
    ULONG references = 1;
};
} // namespace d3dx
