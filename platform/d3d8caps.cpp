/*
 * Fills in one fixed set of device capabilities, so that every caller gets the same answer without
 * any hardware being queried.
 */
#include "platform/d3d8caps.h"

D3DCAPS8 d3d8HalCaps()
{
    // Zeroed first, so a field added to the record reads 0 until it is set here.
    D3DCAPS8 caps{};
    caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_BLENDOP;
    // Source alpha is offered as a source factor only, and its inverse as a destination factor
    // only.
    caps.SrcBlendCaps = D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA;
    caps.DestBlendCaps = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_INVSRCALPHA;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    caps.TextureCaps = D3DPTEXTURECAPS_ALPHA;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_BLEND;
    caps.MaxTextureWidth = 2048;
    caps.MaxTextureHeight = 2048;
    caps.FVFCaps = 1; // one texture address per vertex
    caps.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_MODULATE;
    caps.MaxTextureBlendStages = 1;
    caps.MaxSimultaneousTextures = 1;
    caps.MaxPrimitiveCount = 0xFFFFF;
    // 65535, the largest value a 16-bit index can hold.
    caps.MaxVertexIndex = 0xFFFF;
    caps.MaxStreams = 1;
    return caps;
}
