/*
 * Stateless arithmetic on draw arguments, where 0 marks either nothing to draw or an unsupported
 * vertex layout.
 */
#include "platform/sdl/d3d8draw.h"

UINT primitiveVertexCount(D3DPRIMITIVETYPE type, INT primitiveCount)
{
    if (primitiveCount <= 0)
        return 0;
    const UINT n = static_cast<UINT>(primitiveCount);
    switch (type)
    {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    }
    return 0;
}

UINT vertexSize(DWORD fvf)
{
    // A bit beyond these three, or no position, refuses the format; all three give 12 + 4 + 8 = 24
    // bytes.
    if ((fvf & ~(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0 || (fvf & D3DFVF_XYZ) == 0)
        return 0;
    return 12 + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) + ((fvf & D3DFVF_TEX1) ? 8 : 0);
}
