#include "graphics/pxttext.h"

#include "tests/graphics/recordinglibrary.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// A 256 x 256 sheet whose glyph g has ink in its first g % 16 + 1 pixel columns.
PXTImage fontSheet()
{
    PXTImage image;
    image.resize(256, 256);
    for (std::int32_t row = 0; row < 256; ++row)
        for (std::int32_t column = 0; column < 256; ++column)
            image.pixel(column, row) = PXTColor((column % 16) <= ((row / 16 + column / 16) % 16) ? 0xFFFFFFFFu : 0u);
    return image;
}

std::string hundredCharacters()
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text.push_back(static_cast<char>(' ' + i % 95));
    return text;
}

// One rebuild of a label's stream and model for a new 100-character text, through a recording library.
void labelLayout(benchmark::State& state)
{
    recording::Library library;
    PXTFont* font = createFont(library.createTexture(fontSheet()), PXTFont::PROPORTIONAL_WIDTH, 4.0f, 0.0f, 32.0f, 32.0f);
    PXTLabel* label = createLabel(&library, font, library.blender(PXTBlender::ALPHA_BLENDING), "", 0.5f, 0.5f,
                                  PXTColor(0xFFFFFFFFu));
    const std::string text = hundredCharacters();
    for (auto _ : state)
    {
        label->setText(text);
        benchmark::DoNotOptimize(label->width());
        library.log.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    destroyLabel(label);
    destroyFont(font);
}
} // namespace

BENCHMARK(labelLayout);
