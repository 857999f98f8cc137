/*
 * Fills the caller's matrix for use with row vectors, translation in the fourth row, and returns
 * the same pointer so that calls can nest.
 */
#include "platform/d3dx8.h"

#include "platform/d3dx8stack.h"

#include <cmath>

D3DMATRIX* D3DXMatrixRotationZ(D3DMATRIX* pOut, float Angle)
{
    *pOut = d3dx::identity();
    pOut->_11 = std::cos(Angle);
    pOut->_12 = std::sin(Angle);
    pOut->_21 = -std::sin(Angle);
    pOut->_22 = std::cos(Angle);
    return pOut;
}

D3DMATRIX* D3DXMatrixScaling(D3DMATRIX* pOut, float sx, float sy, float sz)
{
    *pOut = D3DMATRIX{};
    pOut->_11 = sx;
    pOut->_22 = sy;
    pOut->_33 = sz;
    pOut->_44 = 1.0f;
    return pOut;
}

D3DMATRIX* D3DXMatrixTranslation(D3DMATRIX* pOut, float x, float y, float z)
{
    *pOut = d3dx::identity();
    pOut->_41 = x;
    pOut->_42 = y;
    pOut->_43 = z;
    return pOut;
}

D3DMATRIX* D3DXMatrixOrthoOffCenterLH(D3DMATRIX* pOut, float l, float r, float b, float t, float zn, float zf)
{
    *pOut = D3DMATRIX{};
    // Each pair of bounds must differ, as its difference is a divisor. With l = 0 and r = 640, _11
    // is 2/640 and _41 is -1, so x = 640 maps to 1.
    pOut->_11 = 2.0f / (r - l);
    pOut->_22 = 2.0f / (t - b);
    pOut->_33 = 1.0f / (zf - zn);
    pOut->_41 = (l + r) / (l - r);
    pOut->_42 = (t + b) / (b - t);
    pOut->_43 = zn / (zn - zf);
    pOut->_44 = 1.0f;
    return pOut;
}
