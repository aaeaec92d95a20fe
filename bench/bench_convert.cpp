#include "convert/Conversion.h"
#include "platform/Canvas.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QImage randomPicture(int width, int height)
{
    QImage image = Canvas::whiteImage(width, height);
    QRandomGenerator random(width * 7919 + height);
    for (int y = 0; y < height; ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (random.bounded(2))
                pixels[x] = qRgb(0, 0, 0);
    }
    return image;
}

// One conversion from the picture in memory to both files on disk.
void convertToFiles(benchmark::State &state, Layout layout)
{
    const int side = int(state.range(0));
    const int height = int(state.range(1));
    QTemporaryDir dir(QStringLiteral("bench-convert-XXXXXX"));
    ConversionRequest request;
    request.layout = layout;
    request.picture = randomPicture(side, height);
    request.currentFileName = dir.filePath(QStringLiteral("picture.bmp"));
    request.format = {QStringLiteral("Data: "), QStringLiteral(";"), QStringLiteral("$"), QStringLiteral(","), true};
    request.extension = QStringLiteral("bas");
    request.bufferSizeText = QStringLiteral("64");
    request.delimiterText = QStringLiteral("]");
    for (auto _ : state) {
        const ConversionOutcome outcome = convertPicture(request);
        if (!outcome.completed())
            state.SkipWithError(outcome.failure->what());
        benchmark::DoNotOptimize(outcome.listing.bytes.size());
    }
    state.SetItemsProcessed(state.iterations() * side * height);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Args({128, 64})->Args({1024, 1024})->Args({4096, 4096})->Unit(benchmark::kMillisecond);
}

}

BENCHMARK_CAPTURE(convertToFiles, vertical, Layout::Vertical)->Apply(sizes);
BENCHMARK_CAPTURE(convertToFiles, horizontal, Layout::Horizontal)->Apply(sizes);

BENCHMARK_MAIN();
