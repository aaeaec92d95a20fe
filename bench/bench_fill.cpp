/*
 * Times a flood fill of one large area with a solid and with a hatched brush. Both runs share
 * fillInterior and differ only in the brush style.
 */
#include "editor/FloodFill.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int Side = 4096;

// A white picture with a one-pixel black outline along its edges; the
// interior, (Side - 2)^2 pixels, is the area to fill.
QImage outlinedPicture()
{
    QImage image = Canvas::whiteImage(Side, Side);
    const QRgb black = toQRgb(Black);
    // One loop serves all four edges because the picture is square; the corners are simply set
    // twice.
    for (int i = 0; i < Side; ++i) {
        image.setPixel(i, 0, black);
        image.setPixel(i, Side - 1, black);
        image.setPixel(0, i, black);
        image.setPixel(Side - 1, i, black);
    }
    return image;
}

void fillInterior(benchmark::State &state, BrushStyle style)
{
    const QImage original = outlinedPicture();
    Brush brush;
    brush.setStyle(style);
    brush.setColor(Black);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs an unfilled picture. A plain assignment would share the pixels and move
        // the copying into the timed fill, at its first write.
        QImage image = original.copy();
        state.ResumeTiming();
        floodFill(image, {Side / 2, Side / 2}, Black, brush);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Counts 4094 * 4094 = 16760836 interior pixels per pass, multiplied in 64 bits.
    state.SetItemsProcessed(state.iterations() * std::int64_t(Side - 2) * (Side - 2));
}

void BM_FillSolid(benchmark::State &state)
{
    fillInterior(state, BrushStyle::Solid);
}

void BM_FillHatched(benchmark::State &state)
{
    fillInterior(state, BrushStyle::DiagCross);
}

}

BENCHMARK(BM_FillSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillHatched)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
