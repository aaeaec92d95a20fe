#include "editor/FloodFill.h"

#include "platform/HatchPattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

// One bit per pixel: set once the pixel's run has been filled. Painting may
// turn area pixels into the border colour or leave their colour as it was,
// so colours cannot tell which pixels are done.
class VisitedMask
{
public:
    VisitedMask(int width, int height)
        : m_wordsPerRow((width + 63) / 64), m_bits(std::size_t(m_wordsPerRow) * height, 0)
    {
    }

    bool test(int x, int y) const { return (row(y)[x >> 6] >> (x & 63)) & 1; }

    // Marks x in [first, last].
    void markRun(int first, int last, int y)
    {
        std::uint64_t *words = row(y);
        const int firstWord = first >> 6;
        const int lastWord = last >> 6;
        const std::uint64_t headMask = ~std::uint64_t(0) << (first & 63);
        const std::uint64_t tailMask = ~std::uint64_t(0) >> (63 - (last & 63));
        if (firstWord == lastWord) {
            words[firstWord] |= headMask & tailMask;
            return;
        }
        words[firstWord] |= headMask;
        std::fill(words + firstWord + 1, words + lastWord, ~std::uint64_t(0));
        words[lastWord] |= tailMask;
    }

private:
    std::uint64_t *row(int y) { return m_bits.data() + std::size_t(y) * m_wordsPerRow; }
    const std::uint64_t *row(int y) const { return m_bits.data() + std::size_t(y) * m_wordsPerRow; }

    int m_wordsPerRow;
    std::vector<std::uint64_t> m_bits;
};

// A stretch [first, last] of open pixels in row y, found while scanning from
// the run [parentFirst, parentLast] of row y - dir. The stretch lies inside
// one run of its row, which it may not cover yet.
struct Seed
{
    int first;
    int last;
    int y;
    int dir;
    int parentFirst;
    int parentLast;
};

class SpanFill
{
public:
    SpanFill(QImage &image, Color border, const Brush &brush)
        : m_pixels(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()), m_height(image.height()),
          m_border(toQRgb(border) & RgbMask), m_paint(toQRgb(brush.color())), m_style(brush.style()),
          m_visited(m_width, m_height)
    {
        for (int hy = 0; hy < 8; ++hy)
            for (int hx = 0; hx < 8; ++hx)
                if (hatchCovers(m_style, hx, hy))
                    m_hatchRows[hy] |= std::uint8_t(1u << hx);
    }

    void run(QPoint start)
    {
        if (isBorder(row(start.y())[start.x()]))
            return;
        // No parent yet: both neighbouring rows are scanned in full.
        m_seeds.push_back({start.x(), start.x(), start.y(), 1, 1, 0});
        while (!m_seeds.empty()) {
            const Seed seed = m_seeds.back();
            m_seeds.pop_back();
            fillRun(seed);
        }
    }

private:
    static constexpr QRgb RgbMask = 0x00FFFFFF;

    QRgb *row(int y) const { return reinterpret_cast<QRgb *>(m_pixels + std::ptrdiff_t(y) * m_stride); }
    bool isBorder(QRgb pixel) const { return (pixel & RgbMask) == m_border; }

    // The first x in [from, to) whose pixel is (is not) of the border colour, or to.
    // Blocks of eight keep the common long stretches cheap.
    template<bool wantBorder>
    int nextWhere(const QRgb *line, int from, int to) const
    {
        int x = from;
        for (; x + 8 <= to; x += 8) {
            unsigned hits = 0;
            for (int i = 0; i < 8; ++i)
                hits |= unsigned(isBorder(line[x + i]) == wantBorder) << i;
            if (hits != 0)
                return x + std::countr_zero(hits);
        }
        for (; x < to; ++x)
            if (isBorder(line[x]) == wantBorder)
                return x;
        return to;
    }

    void fillRun(const Seed &seed)
    {
        const int y = seed.y;
        if (m_visited.test(seed.first, y))
            return;
        const QRgb *line = row(y);
        int first = seed.first;
        while (first > 0 && !isBorder(line[first - 1]))
            --first;
        const int last = nextWhere<true>(line, seed.last + 1, m_width) - 1;
        m_visited.markRun(first, last, y);
        paintRun(first, last, y);

        const int ahead = y + seed.dir;
        const int behind = y - seed.dir;
        if (ahead >= 0 && ahead < m_height)
            queueRuns(first, last, ahead, seed.dir, first, last);
        if (behind < 0 || behind >= m_height)
            return;
        // Behind, the parent run itself needs no second look; only where this
        // run reaches past it.
        if (seed.parentFirst > seed.parentLast) {
            queueRuns(first, last, behind, -seed.dir, first, last);
            return;
        }
        if (first < seed.parentFirst)
            queueRuns(first, seed.parentFirst - 1, behind, -seed.dir, first, last);
        if (last > seed.parentLast)
            queueRuns(seed.parentLast + 1, last, behind, -seed.dir, first, last);
    }

    // Queues each stretch of open, unfilled pixels of row y within [first, last],
    // next to the run [runFirst, runLast] just filled. Filled runs are whole,
    // so one marked pixel stands for its stretch.
    void queueRuns(int first, int last, int y, int dir, int runFirst, int runLast)
    {
        const QRgb *line = row(y);
        const int end = last + 1;
        int x = nextWhere<false>(line, first, end);
        while (x < end) {
            const int stop = nextWhere<true>(line, x, end);
            if (!m_visited.test(x, y))
                m_seeds.push_back({x, stop - 1, y, dir, runFirst, runLast});
            x = nextWhere<false>(line, stop, end);
        }
    }

    void paintRun(int first, int last, int y)
    {
        QRgb *line = row(y);
        if (m_style == BrushStyle::Solid) {
            std::fill(line + first, line + last + 1, m_paint);
            return;
        }
        // Each hatch column of this row repeats every 8 pixels.
        const std::uint8_t hatch = m_hatchRows[y & 7];
        for (int hx = 0; hx < 8; ++hx) {
            if (((hatch >> hx) & 1) == 0)
                continue;
            for (int x = first + ((hx - first) & 7); x <= last; x += 8)
                line[x] = m_paint;
        }
    }

    uchar *m_pixels; // detached once, up front
    qsizetype m_stride;
    int m_width;
    int m_height;
    QRgb m_border;
    QRgb m_paint;
    BrushStyle m_style;
    std::uint8_t m_hatchRows[8] = {};
    VisitedMask m_visited;
    std::vector<Seed> m_seeds;
};

}

void floodFill(QImage &image, QPoint seed, Color border, const Brush &brush)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    if (!image.rect().contains(seed))
        return;
    SpanFill(image, border, brush).run(seed);
}
