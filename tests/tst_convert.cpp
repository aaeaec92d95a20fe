/*
 * Checks the conversion of a black-and-white picture into two files, a listing and a hex payload,
 * and the helper functions behind it. Most tests build a request for a picture in a temporary
 * folder that is new for each data row, convert it, and compare the files on disk, the listing
 * view and the result record with expected values. Where a conversion should complete in the
 * default line framing, a shared helper checks that framing and hands back the bare body lines and
 * payload. Expected bytes are literals, or come from two slow packers written here apart from the
 * code under test. The failure tests check that earlier output files survive and that nothing
 * extra is left in the folder.
 */
#include "convert/ByteTable.h"
#include "convert/Conversion.h"
#include "convert/ListingText.h"
#include "convert/OutputNames.h"
#include "convert/PixelTest.h"
#include "platform/Canvas.h"
#include "tests/support/ArrowExample.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A picture drawn as text: '#' black, anything else white.
QImage picture(const QStringList &rows)
{
    // The first row sets the width, so the other rows must be at least as long, or rows[y][x]
    // reads past their end. An empty list gives a width of 0.
    const int width = rows.isEmpty() ? 0 : int(rows.front().size());
    QImage image = Canvas::whiteImage(width, int(rows.size()));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == u'#')
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// The last line gets its CRLF too, so an empty string at the end of the list stands for a closing
// blank line. The text is encoded with the local 8-bit encoding, as expected of the listing file.
QByteArray crlfLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLocal8Bit() + "\r\n";
    return bytes;
}

// The expected payload, packed here pixel by pixel through QImage::pixel.
QByteArray expectedVertical(const QImage &image)
{
    QByteArray hex;
    // The condition rounds the page count up: a height of 10 gives pages 0 and 1, a height of 8
    // gives page 0 alone.
    for (int page = 0; page * 8 < image.height(); ++page)
        for (int x = 0; x < image.width(); ++x) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int y = page * 8 + bit;
                // The height test comes first because pixel() must not be asked for a row outside
                // the picture; rows missing from the last page count as white. The comparison is
                // with exact black, so the helper suits pure black-and-white pictures, not greys.
                // The top row of a page is bit 0: with height 10, rows 8 and 9 give 1 + 2 = 03.
                if (y < image.height() && image.pixel(x, y) == qRgb(0, 0, 0))
                    byte += 1 << bit;
            }
            // Padding keeps two digits per byte, so 3 becomes 03 and the payload length stays
            // twice the byte count.
            hex += QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        }
    return hex;
}

// bytesPerDelimiter must not be 0, since the byte count is divided by it.
QByteArray expectedHorizontal(const QImage &image, int bytesPerDelimiter)
{
    QByteArray hex;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x0 = 0; x0 < image.width(); x0 += 8) {
            int byte = 0;
            // The leftmost pixel is the top bit, the reverse of the vertical order. For a width of
            // 9 the second byte has just i = 0 inside the picture, which gives 80.
            for (int i = 0; i < 8; ++i)
                if (x0 + i < image.width() && image.pixel(x0 + i, y) == qRgb(0, 0, 0))
                    byte += 128 >> i;
            hex += QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
            // The count is not reset at the end of a row, so groups run across rows, and a last
            // group that is not full gets no delimiter. Six bytes in groups of four give one
            // delimiter, after the fourth.
            if (++count % bytesPerDelimiter == 0)
                hex += ']';
        }
    return hex;
}

}

// Qt Test pairs a slot with the slot of the same name ending in _data: for each row there it calls
// init, the test and cleanup. The columns a test fetches must match the names and types added in
// its data slot.
class ConvertTest : public QObject
{
    Q_OBJECT

private:
    // Replaced by init, which destroys the previous folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_startDir;

    // Valid only after init has created the folder.
    QString file(const QString &name) const { return m_dir->filePath(name); }

    // A request with the start-up format values, for a picture in the test folder.
    ConversionRequest request(Layout layout, const QImage &image, const QString &name = QStringLiteral("pic.bmp")) const
    {
        ConversionRequest r;
        r.layout = layout;
        r.picture = image;
        // The path serves to name the outputs and fill the header; the pixels come from r.picture,
        // and no bitmap is written there.
        r.currentFileName = file(name);
        // The order is line header, trailer, byte prefix, separator, then the line feed flag.
        // Bytes 01 and 02 thus give "Data: $01,$02;".
        r.format = {QStringLiteral("Data: "), QStringLiteral(";"), QStringLiteral("$"), QStringLiteral(","), true};
        r.extension = QStringLiteral("bas");
        // The size counts hex digits, two per byte, so 64 puts a delimiter after every 32 bytes of
        // a horizontal payload.
        r.bufferSizeText = QStringLiteral("64");
        r.delimiterText = QStringLiteral("]");
        return r;
    }

    // Splitting an empty text still gives one empty string, so front() on the result is valid.
    static QStringList viewLines(const ConversionOutcome &outcome)
    {
        return outcome.listing.viewText().split(u'\n');
    }

    // Body lines and payload line of a completed conversion, checking the
    // header and both files' framing on the way.
    struct Converted
    {
        QStringList body;
        QByteArray payload;
    };

    // Works for requests with addLineFeed set and a file name with a four-character suffix. The
    // base name is cut here by hand instead of through outputBase; it therefore must not exceed
    // the 81 characters that function keeps.
    Converted run(const ConversionRequest &r)
    {
        const ConversionOutcome outcome = convertPicture(r);
        if (outcome.failure)
            qWarning() << outcome.failure->message();
        // On failure QVERIFY executes a plain return, which does not fit a function with a result,
        // so it sits in a lambda of its own. A failed check ends the lambda and marks the test as
        // failed, while run itself goes on.
        [&] { QVERIFY(outcome.completed()); }();
        QStringList lines = viewLines(outcome);
        const QString base = r.currentFileName.left(r.currentFileName.size() - 4);
        const QByteArray listing = readFile(base + u'.' + r.extension);
        const QByteArray payload = readFile(base + QStringLiteral(".eep"));
        [&] {
            QCOMPARE(lines.front(), headerLine(r.currentFileName, r.picture.width(), r.picture.height()));
            // The file holds the view's lines, each with CRLF, and then one more CRLF, so it ends
            // in a blank line that the view does not show.
            QCOMPARE(listing, crlfLines(lines) + "\r\n");
            QVERIFY(payload.endsWith("\r\n"));
            // Together with the check before it, this proves that the payload is a single line
            // whose one line break is at the end.
            QCOMPARE(payload.count('\n'), 1);
        }();
        // The header was compared above, and the CRLF is chopped off the payload, so callers
        // compare just the data.
        lines.removeFirst();
        return {lines, payload.chopped(2)};
    }

private slots:
    void init()
    {
        // A new folder for each data row lets tests compare the complete folder contents without
        // finding files of an earlier row.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_startDir = QDir::currentPath();
    }

    void cleanup()
    {
        // Must happen before the next init deletes the folder: namesWithoutDirectory makes it the
        // current directory, and Windows refuses to delete that.
        QDir::setCurrent(m_startDir);
    }

    // Colours are written with red in the lowest byte, so 0x0000FF is red. The rows agree with
    // comparing the whole value, as one number, with 0x808080: 0x80807F is just below and is ink,
    // 0x808080 is not. The highest byte weighs most, which is why green is ink and blue is not.
    void pixelTest_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<bool>("ink");
        QTest::newRow("black") << 0x000000u << true;
        QTest::newRow("white") << 0xFFFFFFu << false;
        QTest::newRow("grey 7F") << 0x7F7F7Fu << true;
        QTest::newRow("grey 80") << 0x808080u << false;
        QTest::newRow("red") << 0x0000FFu << true;
        QTest::newRow("green") << 0x00FF00u << true;
        QTest::newRow("blue") << 0xFF0000u << false;
        QTest::newRow("80007F") << 0x80007Fu << true;
        QTest::newRow("80807F") << 0x80807Fu << true;
        QTest::newRow("800000") << 0x800000u << true;
        QTest::newRow("810000") << 0x810000u << false;
        QTest::newRow("yellow") << 0x00FFFFu << true;
    }

    // The rule itself, and the same rule as both layouts read it from the
    // picture's scan lines.
    void pixelTest()
    {
        QFETCH(uint, color);
        QFETCH(bool, ink);
        QCOMPARE(isInk(color), ink);
        // One pixel shows both bit orders at once: it is the top row, bit 0, for the vertical
        // layout and the leftmost column, bit 7, for the horizontal one.
        const QImage image = filledPicture(1, 1, toQRgb(color));
        QCOMPARE(packVertical(image, image.size()).bytes, std::vector<std::uint8_t>{std::uint8_t(ink ? 0x01 : 0)});
        QCOMPARE(packHorizontal(image, image.size()).bytes, std::vector<std::uint8_t>{std::uint8_t(ink ? 0x80 : 0)});
    }

    // The last four characters go, whatever they are, so "image.bitmap" becomes "image.bi"; names
    // shorter than that stay whole. What is left is limited to 81 characters: a path of 85 just
    // fits, one of 90 loses five more.
    void outputBase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("three characters") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("new picture") << QStringLiteral("logo.bmp") << QStringLiteral("logo");
        QTest::newRow("other suffix") << QStringLiteral("C:\\pics\\image.bitmap")
                                      << QStringLiteral("C:\\pics\\image.bi");
        QTest::newRow("85 characters") << QString(81, u'a') + QStringLiteral(".bmp") << QString(81, u'a');
        QTest::newRow("90 characters") << QString(86, u'b') + QStringLiteral(".bmp") << QString(81, u'b');
    }

    void outputBase()
    {
        QFETCH(QString, path);
        QFETCH(QString, base);
        // The scope operator is needed because this slot has the same name and hides the free
        // function.
        QCOMPARE(::outputBase(path), base);
        QCOMPARE(listingFileName(path, QStringLiteral("bas")), base + QStringLiteral(".bas"));
        QCOMPARE(payloadFileName(path), base + QStringLiteral(".eep"));
    }

    void headerAndSizeTexts()
    {
        // The percent sign in the name must come out as it is, not be taken for a format
        // placeholder.
        QCOMPARE(headerLine(QStringLiteral("C:\\lcd\\100%d.bmp"), 3, 16),
                 QStringLiteral(";C:\\lcd\\100%d.bmp (3 x 16)"));
        QCOMPARE(headerLine(QString(), 256, 128), QStringLiteral("; (256 x 128)"));
        QCOMPARE(sizeText(128, 64), QStringLiteral("SIZE: 8192 pixels X:=128 Y:=64 Bytes:=1024"));
        // Bytes is the pixel count divided by 8 and rounded down, 100 / 8 = 12, not the number of
        // bytes packed. A vertical 2 x 10 picture packs into four bytes, yet its text says 2.
        QCOMPARE(sizeText(10, 10), QStringLiteral("SIZE: 100 pixels X:=10 Y:=10 Bytes:=12"));
        QCOMPARE(sizeText(7, 0), QStringLiteral("SIZE: 0 pixels X:=7 Y:=0 Bytes:=0"));
    }

    void arrowExample_data()
    {
        addArrowListingRows();
    }

    // Compares with the files directly instead of through run, since the rows also set the line
    // feed flag, on which the listing's framing depends.
    void arrowExample()
    {
        QFETCH(bool, addLineFeed);
        QFETCH(QByteArray, listing);
        ConversionRequest r = request(Layout::Vertical, arrowPicture(), QStringLiteral("arrow.bmp"));
        r.format.addLineFeed = addLineFeed;
        const QString path = file(QStringLiteral("arrow.bmp"));

        const ConversionOutcome outcome = convertPicture(r);

        QVERIFY(outcome.completed());
        // The expected listing has a %1 where the header names the picture; the temporary path is
        // known only now.
        QCOMPARE(readFile(file(QStringLiteral("arrow.bas"))), QString::fromLatin1(listing).arg(path).toLocal8Bit());
        QCOMPARE(readFile(file(QStringLiteral("arrow.eep"))), ArrowPayloadFile);
        QVERIFY(outcome.listingViewCleared);
        QCOMPARE(viewLines(outcome), arrowViewLines(path));
        QCOMPARE(outcome.sizeText, ArrowSizeText);
        QCOMPARE(outcome.record.payloadFileName, file(QStringLiteral("arrow.eep")));
        QCOMPARE(outcome.record.convertedFileName, path);
        // 3 x 16 pixels. The cast gives both sides of QCOMPARE the same type, which the macro
        // needs.
        QCOMPARE(outcome.record.pixelCount, qint64(48));
        QCOMPARE(outcome.record.width, 3);
        QCOMPARE(outcome.record.height, 16);
        QCOMPARE(outcome.record.horizontal, false);
    }

    void layoutExamples_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QString>("bufferSize");
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("size");

        // The black pixel of column x is in row x, so the vertical bytes double from 01 to 80,
        // while the horizontal rows halve from 80 to 01.
        const QImage diagonal = picture({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..",
                                         "......#.", ".......#"});
        // The vertical rows leave the buffer size empty. That text makes a horizontal conversion
        // fail, so these rows also show that the vertical layout does not read it.
        QTest::newRow("vertical 8 x 8 diagonal")
            << false << diagonal << QString() << QStringList{"Data: $01,$02,$04,$08,$10,$20,$40,$80;"}
            << QByteArray("0102040810204080") << QStringLiteral("SIZE: 64 pixels X:=8 Y:=8 Bytes:=8");
        QTest::newRow("vertical 2 x 10") << false << blackPicture(2, 10) << QString()
                                         << QStringList{"Data: $FF,$FF;", "Data: $03,$03;"} << QByteArray("FFFF0303")
                                         << QStringLiteral("SIZE: 20 pixels X:=2 Y:=10 Bytes:=2");
        // Four digits make a group of two bytes while a row has three, so the second group joins
        // the last byte of the first row to the first byte of the second. The listing lines are
        // not affected by the groups.
        QTest::newRow("horizontal 24 x 2, buffer 4")
            << true << blackPicture(24, 2) << QStringLiteral("4")
            << QStringList{"Data: $FF,$FF,$FF;", "Data: $FF,$FF,$FF;"} << QByteArray("FFFF]FFFF]FFFF]")
            << QStringLiteral("SIZE: 48 pixels X:=24 Y:=2 Bytes:=6");
        // The second byte has four pixels, 128 + 64 + 32 + 16 = F0, and the size text rounds 12 /
        // 8 down to 1.
        QTest::newRow("horizontal 12 x 1") << true << blackPicture(12, 1) << QStringLiteral("64")
                                           << QStringList{"Data: $FF,$F0;"} << QByteArray("FFF0")
                                           << QStringLiteral("SIZE: 12 pixels X:=12 Y:=1 Bytes:=1");
        QTest::newRow("horizontal diagonal")
            << true << diagonal << QStringLiteral("64")
            << QStringList{"Data: $80;", "Data: $40;", "Data: $20;", "Data: $10;", "Data: $08;", "Data: $04;",
                           "Data: $02;", "Data: $01;"}
            << QByteArray("8040201008040201") << QStringLiteral("SIZE: 64 pixels X:=8 Y:=8 Bytes:=8");
    }

    void layoutExamples()
    {
        QFETCH(bool, horizontal);
        QFETCH(QImage, image);
        QFETCH(QString, bufferSize);
        QFETCH(QStringList, body);
        QFETCH(QByteArray, payload);
        QFETCH(QString, size);
        ConversionRequest r = request(horizontal ? Layout::Horizontal : Layout::Vertical, image);
        r.bufferSizeText = bufferSize;
        const Converted converted = run(r);
        QCOMPARE(converted.body, body);
        QCOMPARE(converted.payload, payload);
        // run returns just the body and the payload, so the picture is converted again for the
        // other results, replacing the files of the call before.
        QCOMPARE(convertPicture(r).sizeText, size);
        QCOMPARE(convertPicture(r).record.horizontal, horizontal);
    }

    // All-black pictures at the sizes where pages and bytes begin and end.
    // A picture without bytes never reads the buffer-size field, so there it
    // holds no number.
    void layoutEdges_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QByteArray>("payload");
        const QStringList none;
        // Without bytes the listing is the header alone and the payload file is a bare CRLF, both
        // checked in run.
        QTest::newRow("vertical 0 x 0") << false << 0 << 0 << none << QByteArray();
        QTest::newRow("vertical 1 x 1") << false << 1 << 1 << QStringList{"Data: $01;"} << QByteArray("01");
        QTest::newRow("vertical height 8") << false << 2 << 8 << QStringList{"Data: $FF,$FF;"} << QByteArray("FFFF");
        QTest::newRow("vertical height 9")
            << false << 1 << 9 << QStringList{"Data: $FF;", "Data: $01;"} << QByteArray("FF01");
        // A height that is a multiple of 8 must not open a further, empty page; 9 rows and 16 rows
        // both take two.
        QTest::newRow("vertical height 16")
            << false << 1 << 16 << QStringList{"Data: $FF;", "Data: $FF;"} << QByteArray("FFFF");
        QTest::newRow("vertical width 9") << false << 9 << 1
                                          << QStringList{"Data: $01,$01,$01,$01,$01,$01,$01,$01,$01;"}
                                          << QByteArray("010101010101010101");
        QTest::newRow("horizontal 0 x 0") << true << 0 << 0 << none << QByteArray();
        QTest::newRow("horizontal width 1")
            << true << 1 << 2 << QStringList{"Data: $80;", "Data: $80;"} << QByteArray("8080");
        QTest::newRow("horizontal width 8") << true << 8 << 1 << QStringList{"Data: $FF;"} << QByteArray("FF");
        QTest::newRow("horizontal width 9") << true << 9 << 1 << QStringList{"Data: $FF,$80;"} << QByteArray("FF80");
        QTest::newRow("horizontal width 16") << true << 16 << 1 << QStringList{"Data: $FF,$FF;"} << QByteArray("FFFF");
    }

    void layoutEdges()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QStringList, body);
        QFETCH(QByteArray, payload);
        ConversionRequest r = request(horizontal ? Layout::Horizontal : Layout::Vertical, blackPicture(width, height));
        const bool hasBytes = width > 0 && height > 0;
        // A size of 0 switches delimiters off, so the expected payloads are plain hex.
        r.bufferSizeText = hasBytes ? QStringLiteral("0") : QStringLiteral("not a number");
        const Converted converted = run(r);
        QCOMPARE(converted.body, body);
        QCOMPARE(converted.payload, payload);
    }

    // A picture cannot be 0 pixels wide and still have rows (QImage makes it
    // 0 x 0), so the width-0 rule is pinned on the listing composition: each
    // line is the line header alone, without trailer, and the payload is empty.
    void widthZeroLines_data()
    {
        // The counts are those the layouts would have: 9 rows round up to two pages, while the
        // horizontal layout has one line per row.
        QTest::addColumn<int>("lineCount");
        QTest::newRow("vertical, height 9") << 2;
        QTest::newRow("horizontal, height 3") << 3;
    }

    void widthZeroLines()
    {
        QFETCH(int, lineCount);
        // The table has lines but no bytes. The header passed below is plain text and need not
        // match the height in the row's name.
        const ByteTable table {lineCount, 0, {}};
        const ListingFormat format {"Data: ", ";", "$", ",", true};
        const ListingText listing = composeListing(QStringLiteral(";x.bmp (0 x 9)"), table, format);
        QCOMPARE(listing.bytes, ";x.bmp (0 x 9)\r\n" + QByteArray("Data: \r\n").repeated(lineCount));
        QCOMPARE(listing.viewText().split(u'\n').size(), lineCount + 1);
        // A delimiter is supplied, yet none may appear, since there is no byte to follow.
        QCOMPARE(payloadHex(table, {1, "]"}), QByteArray());
    }

    void formatTexts_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("trailer");
        QTest::addColumn<QString>("line");
        // Plain string literals are stored as QString by the row operator, so they suit QString
        // columns only.
        QTest::newRow("empty prefix, separator, trailer") << "Data: " << "" << "" << "" << "Data: FF01";
        QTest::newRow("long separator") << "Data: " << "$" << ", " << ";" << "Data: $FF, $01;";
        QTest::newRow("empty header") << "" << "0x" << "," << "" << "0xFF,0x01";
        QTest::newRow("non-ASCII texts") << "Dätä " << "§" << "·" << "»" << "Dätä §FF·§01»";
    }

    void formatTexts()
    {
        QFETCH(QString, header);
        QFETCH(QString, prefix);
        QFETCH(QString, separator);
        QFETCH(QString, trailer);
        QFETCH(QString, line);
        // The left column is black throughout, FF, and the right one in the top row alone, 01. Two
        // different bytes show the order, and that the separator goes between bytes but not after
        // the last.
        ConversionRequest r = request(Layout::Vertical, picture({"##", "#.", "#.", "#.", "#.", "#.", "#.", "#."}));
        r.format = {header, trailer, prefix, separator, true};
        QCOMPARE(run(r).body, QStringList{line});
    }

    void extensionNamesListing_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("listingName");
        QTest::newRow("asm") << QStringLiteral("asm") << QStringLiteral("pic.asm");
        // The dot stays even when the extension is empty.
        QTest::newRow("empty") << QString() << QStringLiteral("pic.");
    }

    void extensionNamesListing()
    {
        QFETCH(QString, extension);
        QFETCH(QString, listingName);
        ConversionRequest r = request(Layout::Vertical, blackPicture(1, 1));
        r.extension = extension;
        QVERIFY(convertPicture(r).completed());
        // The empty last string is the closing blank line of the listing.
        QCOMPARE(readFile(file(listingName)), crlfLines({headerLine(r.currentFileName, 1, 1), "Data: $01;", ""}));
    }

    // The picture gives the bytes FF 80 three times. Half the size, rounded down, is the number of
    // bytes per delimiter, so 3 acts like 2. Sizes below 2, negative ones included, give none.
    // With 8 the group is four bytes, and the two left over end without a delimiter; a $ marks a
    // hexadecimal number, and "  10" gives groups of five.
    void bufferSizes_data()
    {
        QTest::addColumn<QString>("bufferSize");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("0") << "0" << QByteArray("FF80FF80FF80");
        QTest::newRow("1") << "1" << QByteArray("FF80FF80FF80");
        QTest::newRow("negative") << "-3" << QByteArray("FF80FF80FF80");
        QTest::newRow("2") << "2" << QByteArray("FF]80]FF]80]FF]80]");
        QTest::newRow("3") << "3" << QByteArray("FF]80]FF]80]FF]80]");
        QTest::newRow("4, across rows") << "4" << QByteArray("FF80]FF80]FF80]");
        QTest::newRow("8, not a multiple") << "8" << QByteArray("FF80FF80]FF80");
        QTest::newRow("hex $8") << "$8" << QByteArray("FF80FF80]FF80");
        QTest::newRow("leading blanks") << "  10" << QByteArray("FF80FF80FF]80");
    }

    void bufferSizes()
    {
        QFETCH(QString, bufferSize);
        QFETCH(QByteArray, payload);
        ConversionRequest r = request(Layout::Horizontal, blackPicture(9, 3));
        r.bufferSizeText = bufferSize;
        const Converted converted = run(r);
        QCOMPARE(converted.payload, payload);
        // The buffer size shapes the payload alone; the listing is the same for all rows.
        QCOMPARE(converted.body, QStringList(3, QStringLiteral("Data: $FF,$80;")));
    }

    // Blanks and control characters are removed from both ends, but kept inside, so " ] [ "
    // becomes "] [". If nothing is left, the payload has no delimiters.
    void delimiterTexts_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("blanks round it") << " ] " << QByteArray("FF]FF]");
        QTest::newRow("blanks only") << "   " << QByteArray("FFFF");
        QTest::newRow("empty") << "" << QByteArray("FFFF");
        QTest::newRow("two characters") << "]]" << QByteArray("FF]]FF]]");
        QTest::newRow("control characters round it") << "\t]\n\x1f" << QByteArray("FF]FF]");
        QTest::newRow("inner blank kept") << " ] [ " << QByteArray("FF] [FF] [");
    }

    void delimiterTexts()
    {
        QFETCH(QString, delimiter);
        QFETCH(QByteArray, payload);
        ConversionRequest r = request(Layout::Horizontal, blackPicture(8, 2));
        // Two digits are one byte, so the delimiter follows both bytes of the picture.
        r.bufferSizeText = QStringLiteral("2");
        r.delimiterText = delimiter;
        QCOMPARE(run(r).payload, payload);
    }

    void designValues128x64()
    {
        QImage image = blackPicture(128, 64);
        // The bottom right pixel is the lowest bit of the last byte. Making it white turns that
        // byte into FE, which shows where the data ends.
        image.setPixel(127, 63, qRgb(255, 255, 255));
        const Converted converted = run(request(Layout::Horizontal, image));
        QCOMPARE(converted.body.size(), 64);
        // 128 pixels make 16 bytes per line, and 64 lines make 1024 bytes or 2048 digits. Groups
        // of 32 bytes then give 32 delimiters.
        QCOMPARE(converted.body.front().count(u'$'), 16);
        QCOMPARE(converted.payload.count(']'), 32);
        QCOMPARE(converted.payload.size(), 2048 + 32);
        QVERIFY(converted.payload.endsWith("FE]"));
        // The closing delimiter is cut off first, or split would add an empty segment at the end.
        for (const QByteArray &segment : converted.payload.chopped(1).split(']'))
            QCOMPARE(segment.size(), 64);
        QCOMPARE(converted.payload, expectedHorizontal(image, 32));

        ConversionRequest r = request(Layout::Horizontal, image);
        // An odd size rounds down: 65 / 2 is 32 bytes, the same as for 64.
        r.bufferSizeText = QStringLiteral("65");
        QCOMPARE(run(r).payload, converted.payload);
    }

    // With the flag cleared the body lines run together in the file, with one CRLF at the very
    // end, while the view still shows the header and three separate lines. run expects the other
    // framing and cannot be used here.
    void addLineFeedClearedHorizontal()
    {
        ConversionRequest r = request(Layout::Horizontal, blackPicture(9, 3));
        r.format.addLineFeed = false;
        const ConversionOutcome outcome = convertPicture(r);
        QVERIFY(outcome.completed());
        QCOMPARE(readFile(file(QStringLiteral("pic.bas"))),
                 crlfLines({headerLine(r.currentFileName, 9, 3),
                            "Data: $FF,$80;Data: $FF,$80;Data: $FF,$80;"}));
        QCOMPARE(viewLines(outcome).size(), 4);
    }

    void randomPictures()
    {
        // The fixed seed repeats the same pictures on every run, so a failure can be reproduced.
        QRandomGenerator random(20240607);
        for (int round = 0; round < 40; ++round) {
            // The upper bound is excluded, so sides run from 1 to 40 and include many that are not
            // multiples of 8.
            const int width = random.bounded(1, 41);
            const int height = random.bounded(1, 41);
            QImage image = Canvas::whiteImage(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (random.bounded(2))
                        image.setPixel(x, y, qRgb(0, 0, 0));
            // Starting at 2 keeps buffer / 2 at 1 or more, as expectedHorizontal divides by it.
            const int buffer = random.bounded(2, 20);
            ConversionRequest r = request(Layout::Horizontal, image);
            r.bufferSizeText = QString::number(buffer);
            QCOMPARE(run(r).payload, expectedHorizontal(image, buffer / 2));
            // No delimiter is expected although the request has one: a vertical payload can reach
            // 200 bytes here, well past a group of 32, and still must be plain hex.
            QCOMPARE(run(request(Layout::Vertical, image)).payload, expectedVertical(image));
        }
    }

    // Without a directory the files go to the current directory.
    void namesWithoutDirectory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("listingName");
        QTest::addColumn<QString>("payloadName");
        QTest::newRow("before any picture") << QString() << QStringLiteral(".bas") << QStringLiteral(".eep");
        QTest::newRow("new picture") << QStringLiteral("logo.bmp") << QStringLiteral("logo.bas")
                                     << QStringLiteral("logo.eep");
    }

    void namesWithoutDirectory()
    {
        QFETCH(QString, path);
        QFETCH(QString, listingName);
        QFETCH(QString, payloadName);
        // Names without a directory resolve against the current one, so it is moved into the test
        // folder; cleanup moves it back.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        ConversionRequest r = request(Layout::Vertical, Canvas::whiteImage(256, 128));
        r.currentFileName = path;
        const ConversionOutcome outcome = convertPicture(r);
        QVERIFY(outcome.completed());
        QCOMPARE(viewLines(outcome).front(), u';' + path + QStringLiteral(" (256 x 128)"));
        const QString header = u';' + path + QStringLiteral(" (256 x 128)");
        QVERIFY(readFile(file(listingName)).startsWith(header.toLocal8Bit() + "\r\n"));
        // A white picture of 128 rows has 16 pages of 256 zero bytes, two digits each.
        QCOMPARE(readFile(file(payloadName)), QByteArray(256 * 16 * 2, '0') + "\r\n");
        QCOMPARE(outcome.record.payloadFileName, payloadName);
        // With an empty path the outputs are .bas and .eep, which Unix treats as hidden, so the
        // filter must ask for hidden files. The exact list also shows that no other file is left
        // behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{listingName, payloadName}));
    }

    void namesFromLongAndOddPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("other suffix") << QStringLiteral("image.bitmap") << QStringLiteral("image.bi");
        QTest::newRow("no suffix") << QStringLiteral("picture") << QStringLiteral("pic");
    }

    void namesFromLongAndOddPaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, baseName);
        QVERIFY(convertPicture(request(Layout::Vertical, blackPicture(1, 1), name)).completed());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 (QStringList{baseName + QStringLiteral(".bas"), baseName + QStringLiteral(".eep")}));
    }

    void ninetyCharacterPath()
    {
        const QString folder = m_dir->path() + u'/';
        // Fills the name up to exactly 90 characters. The temporary folder's path must be shorter
        // than 81 characters, so that the cut falls inside the file name and the outputs stay in
        // the folder.
        const QString path = folder + QString(90 - folder.size() - 4, u'n') + QStringLiteral(".bmp");
        QCOMPARE(path.size(), 90);
        ConversionRequest r = request(Layout::Vertical, blackPicture(1, 1));
        r.currentFileName = path;
        const ConversionOutcome outcome = convertPicture(r);
        QVERIFY(outcome.completed());
        QCOMPARE(outcome.record.payloadFileName, path.left(81) + QStringLiteral(".eep"));
        // The names are cut, but the header keeps the full path: a semicolon and 90 characters
        // make 91 bytes.
        QCOMPARE(readFile(path.left(81) + QStringLiteral(".bas")).left(91), (u';' + path).toLocal8Bit());
        QCOMPARE(readFile(path.left(81) + QStringLiteral(".eep")), QByteArray("01\r\n"));
    }

    // A failed conversion keeps the previous outputs and says how far the
    // listing view got: untouched when a file could not be created, all
    // lines when writing failed, the header alone when the body failed.
    void failureKeepsPreviousFiles_data()
    {
        // The setUp word selects the branch in the test that causes the failure. An empty view
        // list means that the view must not have been cleared, and %1 is replaced by the picture's
        // path.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("view");
        const QString header = QStringLiteral(";%1 (9 x 2)");
        QTest::newRow("listing named like the payload") << "eep" << "I/O error 32" << QStringList();
        QTest::newRow("directory in the payload's place") << "directory" << "File access denied" << QStringList();
        QTest::newRow("disk full") << "full" << QStringLiteral("I/O error %1").arg(ENOSPC)
                                   << QStringList{header, "Data: $FF,$80;", "Data: $FF,$80;"};
        QTest::newRow("invalid buffer size") << "buffer" << "'6x4' is not a valid integer value" << QStringList{header};
        QTest::newRow("empty buffer size")
            << "empty buffer" << "'' is not a valid integer value" << QStringList{header};
    }

    void failureKeepsPreviousFiles()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        QFETCH(QStringList, view);
        const QString listingPath = file(QStringLiteral("pic.bas"));
        const QString payloadPath = file(QStringLiteral("pic.eep"));
        writeFile(listingPath, "previous listing\r\n");
        writeFile(payloadPath, "PREVIOUS\r\n");
        // The layout must be horizontal and the picture must have bytes, or the buffer size would
        // not be read and its two rows could not fail.
        ConversionRequest r = request(Layout::Horizontal, blackPicture(9, 2));
        if (setUp == QLatin1String("eep")) {
            // The listing now gets the payload's name, pic.eep, so both outputs want the same
            // file.
            r.extension = QStringLiteral("eep");
        } else if (setUp == QLatin1String("directory")) {
            QVERIFY(QFile::remove(payloadPath));
            QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pic.eep")));
        } else if (setUp == QLatin1String("full")) {
            if (!QFileInfo::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            QVERIFY(QFile::remove(payloadPath));
            // On Linux, writes to /dev/full fail with "no space left on device", so the link lets
            // the payload be opened but not written.
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), payloadPath));
        } else {
            r.bufferSizeText = setUp == QLatin1String("buffer") ? QStringLiteral("6x4") : QString();
        }

        const ConversionOutcome outcome = convertPicture(r);

        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->message(), message);
        QCOMPARE(outcome.listingViewCleared, !view.isEmpty());
        if (!view.isEmpty())
            QCOMPARE(viewLines(outcome).join(u'\n'), view.join(u'\n').arg(r.currentFileName));
        QCOMPARE(readFile(listingPath), QByteArray("previous listing\r\n"));
        // In these two cases the old payload was replaced by a directory or a link, so its text is
        // gone; reading /dev/full would also yield endless zero bytes.
        if (setUp != QLatin1String("directory") && setUp != QLatin1String("full"))
            QCOMPARE(readFile(payloadPath), QByteArray("PREVIOUS\r\n"));
        // The system filter is needed to list the link to a device, which does not count as a
        // regular file. Exactly two entries means that a failed conversion leaves no temporary
        // file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 (QStringList{"pic.bas", "pic.eep"}));
    }

    void missingFolder()
    {
        ConversionRequest r = request(Layout::Vertical, blackPicture(1, 1));
        // The folder "gone" does not exist and is not created by the conversion.
        r.currentFileName = file(QStringLiteral("gone/pic.bmp"));
        const ConversionOutcome outcome = convertPicture(r);
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->message(), QStringLiteral("Invalid filename"));
        QVERIFY(!outcome.listingViewCleared);
    }

    // Once the cause is removed, the same picture converts.
    void succeedsAfterFailure()
    {
        // A directory with the payload's name makes the first conversion fail.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pic.eep")));
        const ConversionRequest r = request(Layout::Vertical, blackPicture(2, 2));
        QVERIFY(!convertPicture(r).completed());
        QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("pic.eep")));
        // Repeats the unchanged request; two black rows set bits 0 and 1, giving 03 for both
        // columns.
        QCOMPARE(run(r).payload, QByteArray("0303"));
    }
};

// Starts a plain QCoreApplication, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(ConvertTest)
#include "tst_convert.moc"
