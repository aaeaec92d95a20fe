/*
 * Checks floodFill, which paints the area joined to a seed by 4-neighbour steps, up to a border
 * colour, with solid or hatched brushes. Small cases are drawn as rows of characters: picture
 * turns them into an image, the fill changes it in place, and art turns the result back into rows
 * for comparison. For random pictures there is no drawn result, so filledPixelByPixel finds one by
 * a plain search. Each test builds its own image and shares no state with the others.
 */
#include "editor/FloodFill.h"
#include "platform/HatchPattern.h"

#include <QRandomGenerator>
#include <QTest>

#include <queue>

// Pictures are written as rows of characters: '#' black, '.' white,
// 'g' grey, 'n' a black that is one step off black.
namespace {

constexpr Color Grey = 0x808080;
constexpr Color NearBlack = 0x010101;

Color colorOf(QChar c)
{
    switch (c.toLatin1()) {
    case '#':
        return Black;
    case 'g':
        return Grey;
    case 'n':
        return NearBlack;
    default:
        return White;
    }
}

// A colour outside the four becomes '?', which no drawn picture contains, so a slightly wrong
// colour fails a comparison with one instead of passing for its neighbour.
QChar charOf(Color color)
{
    switch (color) {
    case Black:
        return '#';
    case White:
        return '.';
    case Grey:
        return 'g';
    case NearBlack:
        return 'n';
    default:
        return '?';
    }
}

// The first row sets the width. The list must not be empty, and a later row must be at least as
// long as the first, or rows[y][x] reads past its end.
QImage picture(const QStringList &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, toQRgb(colorOf(rows[y][x])));
    return image;
}

QStringList art(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += charOf(fromQRgb(image.pixel(x, y)));
        rows << row;
    }
    return rows;
}

Brush brushOf(BrushStyle style, Color color)
{
    Brush brush;
    brush.setStyle(style);
    brush.setColor(color);
    return brush;
}

}

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row.
class TestFloodFill : public QObject
{
    Q_OBJECT

private slots:
    void fillsTheAreaAroundTheSeed_data();
    void fillsTheAreaAroundTheSeed();
    void secondFillStopsAtHatchLines();
    void seedOutsideThePictureFillsNothing_data();
    void seedOutsideThePictureFillsNothing();
    void largeAreaIsFilledCompletely();
    void matchesAPixelByPixelSearchOnScatteredBorders_data();
    void matchesAPixelByPixelSearchOnScatteredBorders();
};

void TestFloodFill::fillsTheAreaAroundTheSeed_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<Color>("border");
    QTest::addColumn<BrushStyle>("style");
    QTest::addColumn<Color>("color");
    QTest::addColumn<QStringList>("after");

    const QStringList box{
        "........",
        ".####...",
        ".#..#...",
        ".#..#...",
        ".####...",
        "........",
    };
    QTest::newRow("closed outline")
        << box
        << QPoint(2, 2) << Black << BrushStyle::Solid << Black
        << QStringList{
            "........",
            ".####...",
            ".####...",
            ".####...",
            ".####...",
            "........",
        };
    QTest::newRow("outside of a closed outline up to the edges")
        << box
        << QPoint(7, 5) << Black << BrushStyle::Solid << Black
        << QStringList{
            "########",
            "########",
            "##..####",
            "##..####",
            "########",
            "########",
        };
    QTest::newRow("one-pixel gap leaks")
        << QStringList{
            "........",
            ".####...",
            ".#..#...",
            ".#......",
            ".####...",
            "........",
        }
        << QPoint(2, 2) << Black << BrushStyle::Solid << Black
        << QStringList(6, "########");
    // The line's pixels meet only at corners, except (2, 3) and (3, 3), which share a side. A fill
    // that took diagonal steps would slip from (5, 0) to (6, 1) and paint the lower right part.
    QTest::newRow("diagonal-only steps hold")
        << QStringList{
            "......#",
            ".....#.",
            "....#..",
            "..##...",
            ".#.....",
            "#......",
        }
        << QPoint(0, 0) << Black << BrushStyle::Solid << Black
        << QStringList{
            "#######",
            "######.",
            "#####..",
            "####...",
            "##.....",
            "#......",
        };
    QTest::newRow("seed on the border colour")
        << box
        << QPoint(1, 1) << Black << BrushStyle::Solid << Black
        << box;
    QTest::newRow("only exactly the border colour bounds")
        << QStringList{
            ".n.g.",
            ".n.g.",
            ".n.g.",
        }
        << QPoint(0, 0) << Black << BrushStyle::Solid << Black
        << QStringList(3, "#####");
    // With white as the border, the black ring is the area. The black pixel at (0, 4) touches the
    // ring only at the corner of (1, 3), so it stays.
    QTest::newRow("white border clears black")
        << QStringList{
            ".....",
            ".###.",
            ".#.#.",
            ".###.",
            "#....",
        }
        << QPoint(1, 1) << White << BrushStyle::Solid << White
        << QStringList{
            ".....",
            ".....",
            ".....",
            ".....",
            "#....",
        };
    // Painting black on black changes no pixel, so the fill cannot tell visited pixels by a change
    // of colour and must still come to an end.
    QTest::newRow("area already in the fill colour")
        << QStringList{
            "..#..",
            ".##..",
            ".....",
        }
        << QPoint(2, 0) << White << BrushStyle::Solid << Black
        << QStringList{
            "..#..",
            ".##..",
            ".....",
        };
    // From (3, 1) one way leads down to row 3 and up again at x 5, the other round by row 5 and up
    // at x 7. A fill that only went downwards would miss both rising parts.
    QTest::newRow("winding area reached up and down")
        << QStringList{
            "#########",
            "#...#...#",
            "#.#.#.#.#",
            "#.#...#.#",
            "#.#####.#",
            "#.......#",
            "#########",
        }
        << QPoint(3, 1) << Black << BrushStyle::Solid << Black
        << QStringList(7, "#########");
    // The line is at x 8, counted from the picture's left edge and not from the seed at x 5 or the
    // area's first column, x 1. The grey pixel at (3, 2) is in the area but on no line, so it
    // keeps its colour.
    QTest::newRow("hatch paints only its lines, aligned to the origin")
        << QStringList{
            "###########",
            "#.........#",
            "#..g......#",
            "#.........#",
            "###########",
        }
        << QPoint(5, 2) << Black << BrushStyle::Vertical << Black
        << QStringList{
            "###########",
            "#.......#.#",
            "#..g....#.#",
            "#.......#.#",
            "###########",
        };
    // Lines fall on rows and columns 0 and 8. Although black is also the border, the new lines
    // must not stop the fill that draws them: from (4, 4) it still has to reach x 9 and 10 in rows
    // 0 and 8.
    QTest::newRow("hatch in the border colour over grey")
        << QStringList(9, "ggggggggggg")
        << QPoint(4, 4) << Black << BrushStyle::Cross << Black
        << QStringList{
            "###########",
            "#ggggggg#gg",
            "#ggggggg#gg",
            "#ggggggg#gg",
            "#ggggggg#gg",
            "#ggggggg#gg",
            "#ggggggg#gg",
            "#ggggggg#gg",
            "###########",
        };
    QTest::newRow("white hatch on white changes nothing")
        << box
        << QPoint(2, 2) << Black << BrushStyle::FDiagonal << White
        << box;
}

void TestFloodFill::fillsTheAreaAroundTheSeed()
{
    QFETCH(QStringList, before);
    QFETCH(QPoint, seed);
    QFETCH(Color, border);
    QFETCH(BrushStyle, style);
    QFETCH(Color, color);
    QFETCH(QStringList, after);

    QImage image = picture(before);
    floodFill(image, seed, border, brushOf(style, color));
    QCOMPARE(art(image), after);
}

// The first fill draws lines at x 0 and 8, which are border for the second. Starting at x 3, that
// one paints x 1 to 7, giving nine black pixels in a row and leaving x 9 to 11 white.
void TestFloodFill::secondFillStopsAtHatchLines()
{
    QImage image = picture(QStringList(5, "............"));
    floodFill(image, {3, 2}, Black, brushOf(BrushStyle::Vertical, Black));
    floodFill(image, {3, 2}, Black, brushOf(BrushStyle::Solid, Black));
    QCOMPARE(art(image), QStringList(5, "#########..."));
}

void TestFloodFill::seedOutsideThePictureFillsNothing_data()
{
    QTest::addColumn<QPoint>("seed");
    QTest::newRow("left") << QPoint(-1, 1);
    QTest::newRow("above") << QPoint(1, -1);
    QTest::newRow("right") << QPoint(4, 1);
    QTest::newRow("below") << QPoint(1, 3);
}

void TestFloodFill::seedOutsideThePictureFillsNothing()
{
    QFETCH(QPoint, seed);
    QImage image = picture(QStringList(3, "...."));
    floodFill(image, seed, Black, brushOf(BrushStyle::Solid, Black));
    QCOMPARE(art(image), QStringList(3, "...."));
}

// A picture much taller than wide and a long serpentine keep many runs
// queued at once; every white pixel must be reached.
void TestFloodFill::largeAreaIsFilledCompletely()
{
    QImage image = Canvas::whiteImage(301, 2000);
    for (int x = 1; x < image.width(); x += 2) {
        // The gap alternates between the bottom and the top: x / 2 is 0 for x 1, which opens at y
        // 1999, and 1 for x 3, which opens at y 0. The white columns so form one path going down,
        // up and down again.
        const int gapY = (x / 2) % 2 == 0 ? image.height() - 1 : 0;
        for (int y = 0; y < image.height(); ++y)
            if (y != gapY)
                image.setPixel(x, y, toQRgb(Black));
    }
    floodFill(image, {0, 0}, Black, brushOf(BrushStyle::Solid, Grey));
    int unfilled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            unfilled += fromQRgb(image.pixel(x, y)) == White;
    QCOMPARE(unfilled, 0);
}

// The area by the definition: every pixel reached by 4-neighbour steps over
// pixels that are not of the border colour.
static QImage filledPixelByPixel(QImage image, QPoint seed, Color border, const Brush &brush)
{
    // The image parameter is a copy, so the caller's picture stays unpainted for floodFill. The
    // seed must lie inside it, as it is read without a bounds check.
    const QRgb borderRgb = toQRgb(border);
    if (image.pixel(seed) == borderRgb)
        return image;
    QImage reached(image.size(), QImage::Format_Mono);
    reached.fill(0);
    std::queue<QPoint> pending;
    pending.push(seed);
    reached.setPixel(seed, 1);
    while (!pending.empty()) {
        const QPoint p = pending.front();
        pending.pop();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = p + step;
            // The bounds test comes first because the two reads after it need a valid position.
            if (image.rect().contains(next) && reached.pixelIndex(next) == 0 && image.pixel(next) != borderRgb) {
                // Marking a pixel when it is queued, not when it is taken out, keeps one with
                // several reached neighbours from being queued twice.
                reached.setPixel(next, 1);
                pending.push(next);
            }
        }
    }
    // Painting waits until the search has ended, so hatch lines in the border colour cannot cut
    // off part of the area. The lines come from hatchCovers, so this result tests the area's
    // shape; the drawn hatch cases pin where the lines lie.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (reached.pixelIndex(x, y) == 1 && hatchCovers(brush.style(), x, y))
                image.setPixel(x, y, toQRgb(brush.color()));
    return image;
}

void TestFloodFill::matchesAPixelByPixelSearchOnScatteredBorders_data()
{
    QTest::addColumn<quint32>("randomSeed");
    QTest::addColumn<int>("borderPercent");
    QTest::addColumn<BrushStyle>("style");
    QTest::addColumn<Color>("paint");
    // Six seeds, three densities and three brushes give 54 rows. The picture depends on seed and
    // density alone, so the three brushes meet the same one.
    for (quint32 randomSeed = 1; randomSeed <= 6; ++randomSeed)
        for (int borderPercent : {30, 40, 55}) {
            QTest::addRow("seed %u, %d%% border, grey", randomSeed, borderPercent)
                << randomSeed << borderPercent << BrushStyle::Solid << Grey;
            QTest::addRow("seed %u, %d%% border, border colour", randomSeed, borderPercent)
                << randomSeed << borderPercent << BrushStyle::Solid << Black;
            // Hatch lines in the border colour cut the area up while it is being filled.
            QTest::addRow("seed %u, %d%% border, cross hatch in the border colour", randomSeed, borderPercent)
                << randomSeed << borderPercent << BrushStyle::DiagCross << Black;
        }
}

// Scattered border pixels make winding areas with many turns up and down.
void TestFloodFill::matchesAPixelByPixelSearchOnScatteredBorders()
{
    QFETCH(quint32, randomSeed);
    QFETCH(int, borderPercent);
    QFETCH(BrushStyle, style);
    QFETCH(Color, paint);
    QRandomGenerator random(randomSeed);
    QImage image = Canvas::whiteImage(97, 61);
    // The draw is 0 to 99, so a borderPercent of 30 blackens about 30 pixels in 100. The fixed
    // seed and scan order make the picture repeatable.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (random.bounded(100) < borderPercent)
                image.setPixel(x, y, toQRgb(Black));
    const QPoint seed(48, 30);
    // The scatter may have made the centre pixel black, and a seed on the border fills nothing, so
    // it is whitened afterwards.
    image.setPixel(seed, toQRgb(White));

    const Brush brush = brushOf(style, paint);
    const QImage expected = filledPixelByPixel(image, seed, Black, brush);
    floodFill(image, seed, Black, brush);
    QCOMPARE(art(image), art(expected));
}

QTEST_APPLESS_MAIN(TestFloodFill)
#include "tst_floodfill.moc"
