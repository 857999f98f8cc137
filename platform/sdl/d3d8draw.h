#pragma once

// The rules of a draw: vertices per primitive count, vertex sizes of the flexible formats.

#include "platform/d3d8.h"

// The vertices (or indices) a draw of primitiveCount primitives reads; 0 for a count of 0 or less
// and for an unknown type.
UINT primitiveVertexCount(D3DPRIMITIVETYPE type, INT primitiveCount);

// Bytes per vertex of a format of D3DFVF_XYZ with D3DFVF_DIFFUSE and D3DFVF_TEX1 optional; 0 for
// any other format.
UINT vertexSize(DWORD fvf);
