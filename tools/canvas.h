#pragma once

#include "tools/pxtfile.h"

#include <cstdint>
#include <functional>

namespace tools
{
// A premultiplied colour with channels in 0..1.
struct Rgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// The colour 0xRRGGBB at the given opacity, premultiplied.
Rgba colour(std::uint32_t rgb, float alpha = 1.0f);
Rgba mixColour(Rgba from, Rgba to, float t);
Rgba scaled(Rgba c, float factor);
Rgba over(Rgba top, Rgba bottom);
Rgba added(Rgba a, Rgba b);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);
// Coverage of an edge at signed distance d (negative inside), one pixel wide.
float edgeCoverage(float d);

// Shade function: the colour at a point, x and y in pixels from the top left.
using Shader = std::function<Rgba(double x, double y)>;

// Renders with samples × samples points per pixel and averages them. The result has
// straight alpha; a pixel without any coverage is exactly 0x00000000.
Image render(std::int32_t columns, std::int32_t rows, int samples, const Shader& shade);

// Renders a sheet of grid × grid equal cells; the cell shader gets the cell's column and
// row and the point relative to the cell's top-left corner.
using CellShader = std::function<Rgba(int column, int row, double x, double y)>;
Image renderCells(std::int32_t side, int grid, int samples, const CellShader& shade);

// Straight-alpha word from a premultiplied colour.
std::uint32_t toArgb(Rgba c);
} // namespace tools
