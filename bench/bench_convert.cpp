/*
 * Times picture conversion at two levels and in both layouts: convertToFiles calls the converter
 * directly, while clickHandler presses the button on the main window. Both use random black and
 * white pictures in the same sizes, so their times can be compared. Only the loops over state are
 * timed, not the set-up before them. A failed conversion or a recorded dialog marks the run as an
 * error.
 */
#include "app/ImageWin.h"
#include "convert/Conversion.h"
#include "platform/Canvas.h"
#include "tests/support/AppHarness.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QImage randomPicture(int width, int height)
{
    QImage image = Canvas::whiteImage(width, height);
    // The seed depends only on the size, so every run converts the same pixels: 128 x 64 gives 128
    // * 7919 + 64 = 1013696.
    QRandomGenerator random(width * 7919 + height);
    for (int y = 0; y < height; ++y) {
        // The cast relies on whiteImage returning a format with 32 bits per pixel.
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
    // The directory and the files in it are removed when this object goes out of scope.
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
        // SkipWithError stops further iterations but doesn't leave the loop body, so the rest of
        // this pass still runs.
        if (!outcome.completed())
            state.SkipWithError(outcome.failure->what());
        benchmark::DoNotOptimize(outcome.listing.bytes.size());
    }
    // Counts pixels, 8192 per iteration for 128 x 64. The 64-bit iteration count comes first, so
    // the whole product is computed in 64 bits.
    state.SetItemsProcessed(state.iterations() * side * height);
}

// The whole click handler on the real main window: reading the controls,
// both files, the listing view, record and labels; then the events it left
// (the view's layout and paint) are processed.
void clickHandler(benchmark::State &state, Layout layout)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    AppHarness harness;
    ImageForm->Image1->installPicture(randomPicture(width, height));
    ImageForm->CurrentFileName = harness.path(QStringLiteral("picture.bmp"));
    QPushButton *button = layout == Layout::Vertical ? ImageForm->ConvertBtn : ImageForm->Button1;
    for (auto _ : state) {
        button->click();
        QCoreApplication::processEvents();
        if (!harness.dialogs().asked.isEmpty())
            state.SkipWithError(qPrintable(harness.dialogs().asked.join(u'|')));
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    // Each pair is width, then height, read back through range(0) and range(1).
    benchmark->Args({128, 64})->Args({1024, 1024})->Args({4096, 4096})->Unit(benchmark::kMillisecond);
}

}

// The second argument becomes part of the reported name, as in convertToFiles/vertical/128/64.
BENCHMARK_CAPTURE(convertToFiles, vertical, Layout::Vertical)->Apply(sizes);
BENCHMARK_CAPTURE(convertToFiles, horizontal, Layout::Horizontal)->Apply(sizes);
BENCHMARK_CAPTURE(clickHandler, vertical, Layout::Vertical)->Apply(sizes);
BENCHMARK_CAPTURE(clickHandler, horizontal, Layout::Horizontal)->Apply(sizes);

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform then. Offscreen
    // needs no display, and a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, so what is left after the program name is an
    // error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
