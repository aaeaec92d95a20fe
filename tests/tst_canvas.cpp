/*
 * Draws small pictures and compares them with the expected pixels, often written as rows of
 * characters. figureNamed() gives four shapes one call form, so the same corners, pens and brushes
 * can run through them; whiteCanvas() supplies the surface and art() turns the result into text.
 * The two points of a box may come in any order, and its right and bottom edges lie just outside
 * the figure. The not-xor tests compare whole images instead, because drawing a figure a second
 * time must bring back what was there.
 */
#include "platform/Canvas.h"
#include "tests/support/Pictures.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

using Figure = std::function<void(Canvas &, QPoint, QPoint)>;

// A name that matches none of the three shapes gives the line, from `a` up to but not including
// `b`. For the shapes, the points are two opposite corners.
Figure figureNamed(const QString &name)
{
    if (name == "rectangle")
        return [](Canvas &canvas, QPoint a, QPoint b) { canvas.rectangle(a, b); };
    if (name == "ellipse")
        return [](Canvas &canvas, QPoint a, QPoint b) { canvas.ellipse(a, b); };
    if (name == "roundrect")
        // The editor's corner: half the figure's width by half its height.
        return [](Canvas &canvas, QPoint a, QPoint b) {
            // The division rounds toward zero and the sign is dropped afterwards, so the order of
            // the corners does not matter: a box 8 x 6 gives 4 and 3 either way.
            canvas.roundRect(a, b, std::abs((a.x() - b.x()) / 2), std::abs((a.y() - b.y()) / 2));
        };
    return [](Canvas &canvas, QPoint a, QPoint b) {
        canvas.moveTo(a);
        canvas.lineTo(b);
    };
}

// A new canvas has a solid white brush, which would paint the inside of figures. Clear leaves the
// outline alone, but a later brush.setColor() makes the brush solid again, and some tests use
// that.
Canvas whiteCanvas(int width, int height)
{
    Canvas canvas(Canvas::whiteImage(width, height));
    canvas.brush.setStyle(BrushStyle::Clear);
    return canvas;
}

// '#' black, '.' white, 'o' anything else.
QStringList art(const Canvas &canvas)
{
    QStringList rows;
    for (int y = 0; y < canvas.height(); ++y) {
        QString row;
        for (int x = 0; x < canvas.width(); ++x) {
            const Color pixel = canvas.pixel(x, y);
            row += pixel == Black ? u'#' : pixel == White ? u'.' : u'o';
        }
        rows << row;
    }
    return rows;
}

void compareArt(const Canvas &canvas, const QStringList &expected)
{
    const QStringList actual = art(canvas);
    // Both pictures are printed in full, because a failed list comparison shows just the first row
    // that differs.
    if (actual != expected)
        qWarning().noquote() << "got\n" + actual.join('\n') + "\nexpected\n" + expected.join('\n');
    // On failure this leaves the helper, not the test that called it: the test is marked as failed
    // but its next steps still run.
    QCOMPARE(actual, expected);
}

// The seed is fixed, so equal sizes give equal pictures and a failure can be repeated. Random
// pixels make it very unlikely that a wrong result matches by chance.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    return image;
}

const QList<PenStyle> allPenStyles{PenStyle::Solid, PenStyle::Dash,       PenStyle::Dot,
                                   PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Clear};
const QStringList allFigures{"line", "rectangle", "ellipse", "roundrect"};

}

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void figuresFitTheirBox_data();
    void figuresFitTheirBox();
    void emptyFiguresDrawNothing_data();
    void emptyFiguresDrawNothing();
    void lineCoversStartNotEnd_data();
    void lineCoversStartNotEnd();
    void notXorTwiceRestores_data();
    void notXorTwiceRestores();
    void notXorCoversEachPixelOnce_data();
    void notXorCoversEachPixelOnce();
    void whitePenNotXorChangesNothing();
    void widePenStaysInsideBox();
    void wideLineIsRound();
    void dashedLineFollowsPattern();
    void clearPenDrawsNoLine();
    void solidBrushFillsInside();
    void hatchLeavesBackground();
    void fillRectUsesBrushAndIgnoresPenMode();
    void clearStyleRules();
    void drawingIsClipped();
    void textBoxOnlyWithSolidBrush();
    void copyRectCopiesPixelForPixel();
    void pixelOutsideIsInvalid();
};

void TestCanvas::figuresFitTheirBox_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QPoint>("corner1");
    QTest::addColumn<QPoint>("corner2");
    QTest::addColumn<QStringList>("expected");

    // `box` carries the two corners as given and not a pixel area. The rectangle from (1,1) to
    // (6,5) covers columns 1 to 5 and rows 1 to 4, which is 5 x 4 pixels.
    struct Case
    {
        const char *name;
        QString figure;
        QRect box;
        QStringList expected;
    };
    const QList<Case> cases{
        {"rectangle", "rectangle", QRect(QPoint(1, 1), QPoint(6, 5)),
         {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
        {"rectangle 1 x 1", "rectangle", QRect(QPoint(2, 2), QPoint(3, 3)),
         {"........", "........", "..#.....", "........", "........", "........"}},
        {"ellipse 7 x 5", "ellipse", QRect(QPoint(0, 0), QPoint(7, 5)),
         {".#####..", "#.....#.", "#.....#.", "#.....#.", ".#####..", "........"}},
        {"ellipse 8 x 6", "ellipse", QRect(QPoint(0, 0), QPoint(8, 6)),
         {"..####..", ".#....#.", "#......#", "#......#", ".#....#.", "..####.."}},
        {"ellipse 3 x 3", "ellipse", QRect(QPoint(1, 1), QPoint(4, 4)),
         {"........", ".###....", ".#.#....", ".###....", "........", "........"}},
        {"roundrect 8 x 6", "roundrect", QRect(QPoint(0, 0), QPoint(8, 6)),
         {".######.", "#......#", "#......#", "#......#", "#......#", ".######."}},
    };
    // Each case runs from all four corners with the same expected picture. The first one is also
    // drawn from (6,1) to (1,5), and its right and bottom edges must stay excluded although the
    // drag starts at the right.
    for (const Case &c : cases) {
        const QPoint topLeft = c.box.topLeft();
        const QPoint bottomRight = c.box.bottomRight();
        const QPoint topRight(bottomRight.x(), topLeft.y());
        const QPoint bottomLeft(topLeft.x(), bottomRight.y());
        QTest::addRow("%s, top-left first", c.name) << c.figure << topLeft << bottomRight << c.expected;
        QTest::addRow("%s, bottom-right first", c.name) << c.figure << bottomRight << topLeft << c.expected;
        QTest::addRow("%s, top-right first", c.name) << c.figure << topRight << bottomLeft << c.expected;
        QTest::addRow("%s, bottom-left first", c.name) << c.figure << bottomLeft << topRight << c.expected;
    }
}

void TestCanvas::figuresFitTheirBox()
{
    QFETCH(QString, figure);
    QFETCH(QPoint, corner1);
    QFETCH(QPoint, corner2);
    QFETCH(QStringList, expected);

    Canvas canvas = whiteCanvas(8, 6);
    figureNamed(figure)(canvas, corner1, corner2);
    compareArt(canvas, expected);
}

// A line with no width or no height still has a length and is drawn, so for lines the test is
// limited to equal end points.
void TestCanvas::emptyFiguresDrawNothing_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QPoint>("corner1");
    QTest::addColumn<QPoint>("corner2");

    for (const QString &figure : allFigures) {
        QTest::addRow("%s to itself", qPrintable(figure)) << figure << QPoint(3, 3) << QPoint(3, 3);
        if (figure == "line")
            continue;
        QTest::addRow("%s, no width", qPrintable(figure)) << figure << QPoint(3, 1) << QPoint(3, 5);
        QTest::addRow("%s, no height", qPrintable(figure)) << figure << QPoint(1, 4) << QPoint(6, 4);
    }
}

void TestCanvas::emptyFiguresDrawNothing()
{
    QFETCH(QString, figure);
    QFETCH(QPoint, corner1);
    QFETCH(QPoint, corner2);

    // The wide pen and the black brush make mistakes visible: an outline grown around an empty
    // box, or a fill of it, would leave black pixels. setColor() turns the Clear brush solid here.
    for (const int width : {1, 5}) {
        Canvas canvas = whiteCanvas(8, 6);
        canvas.pen.width = width;
        canvas.brush.setColor(Black);
        figureNamed(figure)(canvas, corner1, corner2);
        QCOMPARE(art(canvas), art(whiteCanvas(8, 6)));
    }
}

// Direction matters because the end pixel is left out. Between columns 1 and 6, going right paints
// 1 to 5 and going left paints 6 down to 2.
void TestCanvas::lineCoversStartNotEnd_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("right") << QPoint(1, 1) << QPoint(6, 1)
                           << QStringList{"........", ".#####..", "........", "........"};
    QTest::newRow("left") << QPoint(6, 1) << QPoint(1, 1)
                          << QStringList{"........", "..#####.", "........", "........"};
    QTest::newRow("down") << QPoint(0, 0) << QPoint(0, 3)
                          << QStringList{"#.......", "#.......", "#.......", "........"};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3)
                              << QStringList{"#.......", ".#......", "..#.....", "........"};
    // The row is y = x / 3, rounded: columns 0 and 1 stay in row 0, columns 2 to 4 fall in row 1
    // and column 5 in row 2.
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(6, 2)
                             << QStringList{"##......", "..###...", ".....#..", "........"};
    QTest::newRow("steep up") << QPoint(2, 3) << QPoint(0, 0)
                              << QStringList{"........", ".#......", ".#......", "..#....."};
}

void TestCanvas::lineCoversStartNotEnd()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, expected);

    Canvas canvas = whiteCanvas(8, 4);
    canvas.moveTo(from);
    canvas.lineTo(to);
    compareArt(canvas, expected);
    // The pen rests on the end point although that pixel is unpainted, so the next line begins
    // there and a joint is painted once.
    QCOMPARE(canvas.penPos(), to);
    // A thin line has one pixel for each step along its longer axis: from (0,0) to (6,2) that is
    // 6, with the end left out.
    const int length = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    QCOMPARE(art(canvas).join(QString()).count(u'#'), length);
}

// Builds 4 x 6 x 4 x 3 = 288 rows. Width 100 is more than the test pictures measure, so the pen is
// also tried where it swallows the whole figure.
void TestCanvas::notXorTwiceRestores_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<PenStyle>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<BrushStyle>("brush");

    for (const QString &figure : allFigures)
        for (const PenStyle style : allPenStyles)
            for (const int width : {1, 2, 7, 100})
                for (const BrushStyle brush : {BrushStyle::Clear, BrushStyle::Solid, BrushStyle::DiagCross})
                    QTest::addRow("%s style %d width %d brush %d", qPrintable(figure), int(style), width,
                                  int(brush))
                        << figure << style << width << brush;
}

// Not-xor stores not (pen xor pixel). Doing it again with the same pen gives the old pixel back,
// provided both drawings cover the same pixels the same number of times.
void TestCanvas::notXorTwiceRestores()
{
    QFETCH(QString, figure);
    QFETCH(PenStyle, style);
    QFETCH(int, width);
    QFETCH(BrushStyle, brush);

    Canvas canvas(noise(40, 30));
    const QImage before = canvas.image();
    canvas.pen = {0x123456, style, width, PenMode::NotXor};
    canvas.brush.setStyle(brush);
    // Giving a Clear brush a colour would make it solid, and the rows for the clear brush would
    // then test a filled figure.
    if (brush != BrushStyle::Clear)
        canvas.brush.setColor(0x654321);
    // Partly outside the picture, corners in reverse order.
    const QPoint a(33, 27);
    const QPoint b(-4, 3);
    figureNamed(figure)(canvas, a, b);
    // Guards against passing because nothing was drawn. With a clear pen there is something to see
    // only if a brush fills the figure, and a line has no inside to fill.
    if (style != PenStyle::Clear || (brush != BrushStyle::Clear && figure != "line"))
        QVERIFY(canvas.image() != before);
    figureNamed(figure)(canvas, a, b);
    QCOMPARE(canvas.image(), before);
}

void TestCanvas::notXorCoversEachPixelOnce_data()
{
    notXorTwiceRestores_data();
}

// On black, a black not-xor pen turns each pixel it covers once white; a pixel covered
// twice would stay black. So the not-xor figure on black must be the negative of the copy
// figure on white.
void TestCanvas::notXorCoversEachPixelOnce()
{
    QFETCH(QString, figure);
    QFETCH(PenStyle, style);
    QFETCH(int, width);
    QFETCH(BrushStyle, brush);

    const auto draw = [&](Color background, PenMode mode) {
        Canvas canvas(filledPicture(40, 30, toQRgb(background)));
        canvas.pen = {Black, style, width, mode};
        canvas.brush.setStyle(brush);
        if (brush != BrushStyle::Clear)
            canvas.brush.setColor(Black);
        figureNamed(figure)(canvas, QPoint(35, 2), QPoint(3, 26));
        return canvas.image();
    };
    // In copy mode a pixel painted twice is still black, so this picture shows what the figure
    // covers and hides any overlap of outline and fill. Inverted, the covered pixels are white and
    // the rest black, as one not-xor pass on black should leave them.
    QImage expected = draw(White, PenMode::Copy);
    expected.invertPixels();
    QCOMPARE(draw(Black, PenMode::NotXor), expected);
}

// White has all bits set, and not (1 xor bit) is the bit itself, so the pen passes over the noise
// without a trace even where it would cover a pixel twice.
void TestCanvas::whitePenNotXorChangesNothing()
{
    for (const QString &figure : allFigures) {
        Canvas canvas(noise(20, 20));
        const QImage before = canvas.image();
        canvas.pen = {White, PenStyle::Solid, 3, PenMode::NotXor};
        canvas.brush.setStyle(BrushStyle::Clear);
        figureNamed(figure)(canvas, QPoint(2, 2), QPoint(17, 15));
        QCOMPARE(canvas.image(), before);
    }
}

// The pen's width grows inward from the box. Columns 1 to 6 and rows 0 to 5 are covered, a frame
// of two pixels leaves the hole at columns 3 and 4, and a pen centred on the edge would spill
// outside.
void TestCanvas::widePenStaysInsideBox()
{
    Canvas canvas = whiteCanvas(8, 7);
    canvas.pen.width = 2;
    canvas.rectangle(QPoint(7, 6), QPoint(1, 0));
    compareArt(canvas, {".######.", ".######.", ".##..##.", ".##..##.", ".######.", ".######.", "........"});
}

// Three pixels wide, the line reaches one pixel beyond the pixels 2 to 9 of a thin line, so it
// covers columns 1 to 10 and rows 3 to 5.
void TestCanvas::wideLineIsRound()
{
    Canvas canvas = whiteCanvas(12, 9);
    canvas.pen.width = 3;
    canvas.moveTo(QPoint(2, 4));
    canvas.lineTo(QPoint(10, 4));
    compareArt(canvas, {"............", "............", "............", ".##########.", ".##########.",
                        ".##########.", "............", "............", "............"});

    canvas = whiteCanvas(12, 9);
    canvas.pen.width = 4;
    canvas.moveTo(QPoint(5, 4));
    // One step long, the line shows the shape of the pen itself: 4 x 4 pixels without the corners.
    // An even width lies off centre, here with two columns before the start and one after it.
    canvas.lineTo(QPoint(6, 4));
    compareArt(canvas, {"............", "............", "....##......", "...####.....", "...####.....",
                        "....##......", "............", "............", "............"});
}

void TestCanvas::dashedLineFollowsPattern()
{
    // Dashes are 18 pixels with gaps of 6, dots are 3 with gaps of 3. The mixed styles repeat
    // after 24 pixels. Column 39 is the end point and stays white whatever the pattern says.
    const QList<std::pair<PenStyle, QString>> cases{
        {PenStyle::Dash, "##################......###############."},
        {PenStyle::Dot, "###...###...###...###...###...###...###."},
        {PenStyle::DashDot, "#########......###......#########......."},
        {PenStyle::DashDotDot, "#########...###...###...#########...###."},
    };
    for (const auto &[style, expected] : cases) {
        Canvas canvas = whiteCanvas(40, 1);
        canvas.pen.style = style;
        canvas.moveTo(QPoint(0, 0));
        canvas.lineTo(QPoint(39, 0));
        compareArt(canvas, {expected});
    }
    // Wider than one pixel, a styled pen draws solid.
    Canvas canvas = whiteCanvas(40, 2);
    canvas.pen.style = PenStyle::Dot;
    canvas.pen.width = 2;
    canvas.moveTo(QPoint(1, 1));
    canvas.lineTo(QPoint(39, 1));
    // The pen of two adds the row above and the column to the left, so columns 0 to 38 are black
    // in both rows.
    compareArt(canvas, {QString(39, u'#') + u'.', QString(39, u'#') + u'.'});
}

void TestCanvas::clearPenDrawsNoLine()
{
    for (const QString &figure : allFigures) {
        Canvas canvas = whiteCanvas(10, 10);
        canvas.pen.style = PenStyle::Clear;
        // The brush is Clear as well, from whiteCanvas(), so none of the figures may leave a mark.
        figureNamed(figure)(canvas, QPoint(1, 1), QPoint(9, 9));
        QCOMPARE(art(canvas), art(whiteCanvas(10, 10)));
    }
    // Only the fill shows, out to the box's edge.
    Canvas canvas = whiteCanvas(8, 6);
    canvas.pen.style = PenStyle::Clear;
    canvas.brush.setColor(Black);
    // With no outline to take the edge, the fill covers the whole box: columns 1 to 4 and rows 1
    // to 3.
    canvas.rectangle(QPoint(1, 1), QPoint(5, 4));
    compareArt(canvas, {"........", ".####...", ".####...", ".####...", "........", "........"});
}

void TestCanvas::solidBrushFillsInside()
{
    // The grey ground tells three things apart: the white outline, the black fill, and pixels that
    // were not touched, which show as 'o'.
    Canvas canvas(filledPicture(8, 6, qRgb(0x80, 0x80, 0x80)));
    canvas.brush.setColor(Black);
    canvas.pen.color = White;
    canvas.rectangle(QPoint(0, 0), QPoint(6, 5));
    compareArt(canvas, {"......oo", ".####.oo", ".####.oo", ".####.oo", "......oo", "oooooooo"});
}

// The lines lie at row 8 or column 8, where x equals y, or where x + y is 15. Pixels between them
// must keep the grey ground, so a hatch is not painted over a filled box.
void TestCanvas::hatchLeavesBackground()
{
    // The pattern is aligned to the picture, not to the figure: box columns 3..9, rows 5..9.
    const QList<std::pair<BrushStyle, QList<QPoint>>> cases{
        {BrushStyle::Horizontal, {{3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}}},
        {BrushStyle::Vertical, {{8, 5}, {8, 6}, {8, 7}, {8, 8}, {8, 9}}},
        {BrushStyle::FDiagonal, {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {BrushStyle::BDiagonal, {{9, 6}, {8, 7}, {7, 8}, {6, 9}}},
        {BrushStyle::Cross, {{3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {8, 5}, {8, 6}, {8, 7}, {8, 9}}},
        {BrushStyle::DiagCross, {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {9, 6}, {8, 7}, {7, 8}, {6, 9}}},
    };
    for (const auto &[style, lines] : cases) {
        Canvas canvas(filledPicture(12, 10, qRgb(0x80, 0x80, 0x80)));
        canvas.pen.style = PenStyle::Clear;
        canvas.brush.setColor(White);
        canvas.brush.setStyle(style);
        // Corners in reverse order must not move the pattern. The pen is clear, so no outline
        // hides the hatch at the edge.
        canvas.rectangle(QPoint(10, 10), QPoint(3, 5));
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                QCOMPARE(canvas.pixel(x, y), lines.contains(QPoint(x, y)) ? White : Color(0x808080));
    }
}

void TestCanvas::fillRectUsesBrushAndIgnoresPenMode()
{
    Canvas canvas = whiteCanvas(8, 4);
    canvas.pen.mode = PenMode::NotXor;
    canvas.brush.setColor(Black);
    canvas.fillRect(QRect(1, 1, 3, 2));
    // The second fill proves that the pen's mode is ignored: under not-xor it would turn the black
    // pixels white again.
    canvas.fillRect(QRect(1, 1, 3, 2));
    compareArt(canvas, {"........", ".###....", ".###....", "........"});

    canvas.brush.setStyle(BrushStyle::Clear);
    canvas.fillRect(QRect(0, 0, 8, 4));
    compareArt(canvas, {"........", ".###....", ".###....", "........"});

    // A white hatch paints only its lines, as the cut does.
    canvas.brush.setStyle(BrushStyle::Vertical);
    canvas.brush.setColor(White);
    // The hatch has its one line at column 0, which is white already. The black block at columns 1
    // to 3 would vanish if the gaps were painted too.
    canvas.fillRect(QRect(0, 0, 8, 4));
    compareArt(canvas, {"........", ".###....", ".###....", "........"});
    canvas.brush.setColor(Black);
    // The same line in black, limited to row 3, shows that the hatch does paint and where its line
    // falls.
    canvas.fillRect(QRect(0, 3, 8, 1));
    compareArt(canvas, {"........", ".###....", ".###....", "#......."});
}

// Choosing Clear resets the colour to white, and giving a Clear brush a colour makes it solid.
// Hatched styles survive a change of colour. So code that wants a Clear brush must set the style
// after the colour.
void TestCanvas::clearStyleRules()
{
    Brush brush;
    QCOMPARE(brush.style(), BrushStyle::Solid);
    QCOMPARE(brush.color(), White);

    brush.setColor(Black);
    brush.setStyle(BrushStyle::Clear);
    QCOMPARE(brush.color(), White);
    brush.setColor(Black);
    QCOMPARE(brush.style(), BrushStyle::Solid);
    QCOMPARE(brush.color(), Black);

    brush.setStyle(BrushStyle::Cross);
    brush.setColor(White);
    QCOMPARE(brush.style(), BrushStyle::Cross);

    // Clear then white, as at start-up and for the clear brush button: solid white.
    brush.setStyle(BrushStyle::Clear);
    brush.setColor(White);
    QCOMPARE(brush.style(), BrushStyle::Solid);
    QCOMPARE(brush.color(), White);

    const Canvas fresh(Canvas::whiteImage(4, 4));
    QCOMPARE(fresh.pen.color, Black);
    QCOMPARE(fresh.pen.style, PenStyle::Solid);
    QCOMPARE(fresh.pen.width, 1);
    QCOMPARE(fresh.pen.mode, PenMode::Copy);
    QCOMPARE(fresh.brush.style(), BrushStyle::Solid);
    QCOMPARE(fresh.brush.color(), White);
    QCOMPARE(fresh.font, Canvas::defaultFont());
}

void TestCanvas::drawingIsClipped()
{
    Canvas canvas = whiteCanvas(8, 5);
    // The right edge falls in column 3 and the bottom edge in row 3; the other two lie outside and
    // must not be moved to the picture's border.
    canvas.rectangle(QPoint(-3, -3), QPoint(4, 4));
    canvas.moveTo(QPoint(-50, 4));
    canvas.lineTo(QPoint(2000, 4));
    canvas.pen.width = 9;
    // The box spans rows 100 to 89999, far below the five rows of the picture, so even the wide
    // pen must leave no mark.
    canvas.ellipse(QPoint(100, 100), QPoint(-100000, 90000));
    compareArt(canvas, {"...#....", "...#....", "...#....", "####....", "########"});
}

void TestCanvas::textBoxOnlyWithSolidBrush()
{
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    const auto draw = [&](BrushStyle style, PenMode mode, const QString &text) {
        Canvas canvas(filledPicture(60, 30, grey));
        canvas.brush.setColor(Black);
        // The style comes after the colour, because a colour given to a Clear brush would make it
        // solid and the text would get a box.
        canvas.brush.setStyle(style);
        canvas.pen.mode = mode;
        canvas.fontColor = White;
        canvas.textOut(QPoint(3, 2), text);
        return canvas;
    };

    const Canvas boxed = draw(BrushStyle::Solid, PenMode::Copy, "Hi");
    const QRect box(QPoint(3, 2), boxed.textExtent("Hi"));
    // Makes sure there is a box of useful size to look at; with an empty extent the checks inside
    // it would have nothing to test.
    QVERIFY(box.width() > 4 && box.height() > 6);
    QSet<Color> inside;
    for (int y = 0; y < boxed.height(); ++y)
        for (int x = 0; x < boxed.width(); ++x) {
            if (box.contains(x, y))
                inside << boxed.pixel(x, y);
            else
                QCOMPARE(boxed.pixel(x, y), Color(0x808080));
        }
    // Exactly two colours inside: the box hides the grey completely, and the letters have no
    // smoothed edges in between.
    QCOMPARE(inside, (QSet<Color>{Black, White}));
    QCOMPARE(boxed.pixel(3, 2), Black);
    // Text ignores the pen's mode, so the picture under not-xor is the same.
    QCOMPARE(draw(BrushStyle::Solid, PenMode::NotXor, "Hi").image(), boxed.image());

    // A hatched brush gives no box either. Grey and white must be the only colours, so the black
    // of the brush appears nowhere.
    for (const BrushStyle style : {BrushStyle::Clear, BrushStyle::Horizontal}) {
        const Canvas transparent = draw(style, PenMode::Copy, "Hi");
        QSet<Color> colours;
        for (int y = 0; y < transparent.height(); ++y)
            for (int x = 0; x < transparent.width(); ++x) {
                colours << transparent.pixel(x, y);
                if (!box.contains(x, y))
                    QCOMPARE(transparent.pixel(x, y), Color(0x808080));
            }
        QCOMPARE(colours, (QSet<Color>{0x808080, White}));
    }

    // An empty text has no box, not even a single pixel at the start point.
    QVERIFY(draw(BrushStyle::Solid, PenMode::Copy, QString()).image().pixel(3, 2) == grey);
}

void TestCanvas::copyRectCopiesPixelForPixel()
{
    const QImage source = noise(10, 10);
    Canvas canvas = whiteCanvas(8, 8);
    // Copying must ignore the pen's mode, or the source would be mixed with the white ground.
    canvas.pen.mode = PenMode::NotXor;
    canvas.copyRect(QRect(2, 2, 4, 3), source, QRect(5, 6, 4, 3));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool copied = x >= 2 && x < 6 && y >= 2 && y < 5;
            // The source lies 3 columns and 4 rows further than the target, so (2,2) takes its
            // pixel from (5,6) and the last one, (5,4), from (8,8).
            QCOMPARE(canvas.image().pixel(x, y), copied ? source.pixel(x + 3, y + 4) : qRgb(255, 255, 255));
        }

    // What falls outside the picture is left out.
    canvas.copyRect(QRect(6, -1, 4, 4), source, QRect(0, 0, 4, 4));
    // The target starts at row -1, so the first source row is dropped and (6,0) shows source
    // (0,1). Clipping must cut the source by the same amount and not shift it.
    QCOMPARE(canvas.image().pixel(6, 0), source.pixel(0, 1));
    QCOMPARE(canvas.image().pixel(7, 2), source.pixel(1, 3));
}

void TestCanvas::pixelOutsideIsInvalid()
{
    Canvas canvas = whiteCanvas(8, 4);
    canvas.moveTo(QPoint(0, 3));
    // The end point is one column outside, which makes column 7 the last one painted.
    canvas.lineTo(QPoint(8, 3));
    QCOMPARE(canvas.pixel(7, 3), Black);
    QCOMPARE(canvas.pixel(0, 0), White);
    // One point just beyond each of the four edges.
    for (const QPoint outside : {QPoint(-1, 0), QPoint(8, 0), QPoint(0, 4), QPoint(0, -1)})
        QCOMPARE(canvas.pixel(outside.x(), outside.y()), InvalidColor);
}

// Starts a GUI application, which Qt needs before fonts can be used; the text test draws and
// measures with them.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
