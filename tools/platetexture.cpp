#include "tools/canvas.h"
#include "tools/textures.h"

namespace tools
{
namespace
{
constexpr int SIDE = 64;
constexpr float OPACITY = 0.8f;
} // namespace

// A translucent dark panel, gently graded, with a clear outermost ring of texels.
Image makePlateTexture()
{
    return render(SIDE, SIDE, 1, [](double x, double y) {
        if (x < 1 || y < 1 || x > SIDE - 1 || y > SIDE - 1)
            return Rgba{};
        const float t = static_cast<float>(y / SIDE);
        return mixColour(colour(0x1A2C40, OPACITY), colour(0x0A1422, OPACITY), t);
    });
}
} // namespace tools
