#pragma once

// The D3DX 8 subset the graphics library calls: the matrix stack and four matrix makers.

#include "platform/d3d8.h"

// A stack of matrices; its top starts as the identity.
struct ID3DXMatrixStack : IUnknown
{
    virtual HRESULT Pop() = 0;  // drops the top; the last matrix cannot be popped
    virtual HRESULT Push() = 0; // pushes a copy of the top
    virtual HRESULT LoadIdentity() = 0;
    virtual HRESULT MultMatrix(const D3DMATRIX* pM) = 0; // top = top x M
    virtual D3DMATRIX* GetTop() = 0;
};

HRESULT D3DXCreateMatrixStack(DWORD Flags, ID3DXMatrixStack** ppStack);

// Each fills pOut and returns it.
D3DMATRIX* D3DXMatrixRotationZ(D3DMATRIX* pOut, float Angle);
D3DMATRIX* D3DXMatrixScaling(D3DMATRIX* pOut, float sx, float sy, float sz);
D3DMATRIX* D3DXMatrixTranslation(D3DMATRIX* pOut, float x, float y, float z);
D3DMATRIX* D3DXMatrixOrthoOffCenterLH(D3DMATRIX* pOut, float l, float r, float b, float t, float zn, float zf);
