/*
 * Checks the BMP reader and writer against fixture files, patched headers and files written into
 * temporary folders. Nearly all fixtures hold the same 5 x 3 pattern, so one expected picture
 * serves many file variants. Failures are compared by their exact message, which separates a
 * header that makes no sense, data that ends too soon, a picture too large for memory, and a
 * target that cannot be created or filled. The save tests also look at what is left in the folder,
 * since a save must not leave extra files or harm the old one when it fails.
 */
#include "platform/BmpFile.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

const QString Fixtures = QStringLiteral(MORV_TEST_DATA "/bmp/");
const QString NotValid = QStringLiteral("Bitmap image is not valid");
const QString ReadError = QStringLiteral("Stream read error");

// The pattern every fixture holds (make_fixtures.py draws the same).
constexpr QRgb K = 0xFF000000, W = 0xFFFFFFFF, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
const QList<QList<QRgb>> Colour = {{K, W, R, G, B}, {W, K, K, W, R}, {B, B, W, K, W}};
const QList<QList<QRgb>> Mono = {{K, W, K, K, K}, {W, K, K, W, K}, {K, K, W, K, W}};

// Stops the whole run when the file is missing; an empty result would look like the reader
// refusing a broken picture.
QByteArray fixture(const QString &name)
{
    QFile file(Fixtures + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The first row sets the width, so `rows` must not be empty and the other rows must be at least as
// long.
QImage picture(const QList<QList<QRgb>> &rows)
{
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x]);
    return image;
}

// An 8-bit run-length picture whose data is only the end-of-bitmap mark:
// a tiny file for a picture of any size.
QByteArray runLengthOnly(qint32 width, qint32 height)
{
    QByteArray file = fixture(QStringLiteral("rle8.bmp"));
    // The header holds the start of the pixel data at offset 10. Cutting there keeps the headers
    // and the palette and drops the old run-length stream.
    const qint64 offset = qFromLittleEndian<quint32>(file.constData() + 10);
    file.truncate(offset);
    // The length is given because the mark begins with a zero byte, which would otherwise end the
    // string at once.
    file += QByteArray("\x00\x01", 2);
    qToLittleEndian<qint32>(width, file.data() + 18);
    qToLittleEndian<qint32>(height, file.data() + 22);
    // The data size must match the two bytes just added, or the header would still claim the
    // fixture's longer stream.
    qToLittleEndian<quint32>(2, file.data() + 34);
    return file;
}

}

class TestBmp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the reader is already configured whichever
    // test is run, even a single one picked on the command line.
    void initTestCase() { bmp::configureReader(); }

    void everyVariantOpensToItsPixels_data();
    void everyVariantOpensToItsPixels();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void headerFieldsAreChecked_data();
    void headerFieldsAreChecked();
    void zeroSizeIsTheEmptyPicture();
    void missingFileCannotBeOpened();
    void pictureOverQtsDefaultLimitLoads();

    void writtenPictureReadsBack_data();
    void writtenPictureReadsBack();
    void writtenFileIsPlain24BitBmp();
    void imageMagickReadsWrittenFile();
    void saveReplacesExistingFile();
    void emptyPictureRoundTrips();
    void cannotCreate_data();
    void cannotCreate();
    void fullDeviceIsStreamWriteError();
    void failedSaveLeavesOldFileIntact();
};

// `mono` picks the expected pattern. One bit per pixel cannot hold the red, green and blue of
// Colour, so those two files are compared with Mono, where these pixels are black.
void TestBmp::everyVariantOpensToItsPixels_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("mono");
    const QStringList colour = {"pal4.bmp",        "pal4-topdown.bmp", "pal8.bmp",           "pal8-topdown.bmp",
                                "rle4.bmp",        "rle8.bmp",         "rle8-packed.bmp",    "rgb16-555.bmp",
                                "bf16-565.bmp",    "bf16-565-v5.bmp",  "bf16-565-topdown.bmp", "rgb24.bmp",
                                "rgb24-topdown.bmp", "rgb24-v5.bmp",   "rgb32.bmp",          "bf32-v4.bmp",
                                "bf32-v5.bmp",     "os2-24.bmp",       "os2-pal4.bmp",       "hdr52-bf16.bmp",
                                "hdr56-bf32.bmp",  "hdr56-pal4.bmp",   "os2v2-pal4.bmp"};
    for (const QString &file : colour)
        QTest::newRow(qPrintable(file)) << file << false;
    QTest::newRow("mono1.bmp") << QStringLiteral("mono1.bmp") << true;
    QTest::newRow("mono1-topdown.bmp") << QStringLiteral("mono1-topdown.bmp") << true;
}

void TestBmp::everyVariantOpensToItsPixels()
{
    QFETCH(QString, file);
    QFETCH(bool, mono);
    const QImage image = bmp::read(Fixtures + file);
    // Compared apart from the pixels, so a picture in a wrong format is reported as that and not
    // as a plain mismatch.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image, picture(mono ? Mono : Colour));
}

void TestBmp::brokenFilesAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // A file without the BM mark is not a bitmap at all, and that includes an empty one. The cut
    // files below do begin as bitmaps, so they report a read error instead.
    QTest::newRow("0 bytes") << "empty.bmp" << NotValid;
    QTest::newRow("no BM") << "no-magic.bmp" << NotValid;
    QTest::newRow("cut in the header") << "cut-header.bmp" << ReadError;
    QTest::newRow("cut in the palette") << "cut-palette.bmp" << ReadError;
    QTest::newRow("cut in the pixels") << "cut-pixels.bmp" << ReadError;
    QTest::newRow("cut RLE8 stream") << "cut-rle8.bmp" << ReadError;
    QTest::newRow("cut RLE4 stream") << "cut-rle4.bmp" << ReadError;
}

void TestBmp::brokenFilesAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QCOMPARE(errorOf([&] { bmp::read(Fixtures + file); }), message);
}

void TestBmp::headerFieldsAreChecked_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("message");
    const QString rgb24 = QStringLiteral("rgb24.bmp");
    const QString pal8 = QStringLiteral("pal8.bmp");
    const QString rle8 = QStringLiteral("rle8.bmp");
    // Offsets: 10 pixel offset, 14 header size, 18 width, 22 height,
    // 26 planes, 28 bits, 30 compression, 34 data size, 46 colours.
    QTest::newRow("unknown header size") << rgb24 << 14 << qint64(20) << NotValid;
    // The test writes 32 bits, but planes and bits per pixel are 16 bits each. The low half 0x0002
    // sets two planes and the high half 0x0018 keeps the 24 bits, so the planes alone are wrong.
    QTest::newRow("two planes") << rgb24 << 26 << qint64(0x180002) << NotValid;
    // This write also covers the low half of the compression field with zero, the value an
    // uncompressed file has there anyway.
    QTest::newRow("7 bits per pixel") << rgb24 << 28 << qint64(7) << NotValid;
    QTest::newRow("JPEG compression") << rgb24 << 30 << qint64(4) << NotValid;
    QTest::newRow("RLE8 at 24 bits") << rgb24 << 30 << qint64(1) << NotValid;
    QTest::newRow("bit fields at 8 bits") << pal8 << 30 << qint64(3) << NotValid;
    QTest::newRow("negative width") << rgb24 << 18 << qint64(-5) << NotValid;
    QTest::newRow("top-down RLE") << rle8 << 22 << qint64(-3) << NotValid;
    QTest::newRow("300 colours") << pal8 << 46 << qint64(300) << NotValid;
    // 0xFFC0 has ten bits set, from bit 6 to bit 15. It goes to offset 54, right behind the
    // 40-byte header, where the red mask stands.
    QTest::newRow("10-bit red mask") << "bf16-565.bmp" << 54 << qint64(0xFFC0) << NotValid;
    // 256 is a legal count, unlike 300 above, so the header passes and the file fails for the
    // missing data.
    QTest::newRow("256 colours, 16 there") << pal8 << 46 << qint64(256) << ReadError;
    QTest::newRow("pixels behind the end") << rgb24 << 10 << qint64(1000) << ReadError;
    // Rows of 5 pixels take 16 bytes with padding, so four rows need 64 bytes where the three rows
    // of the fixture take 48.
    QTest::newRow("more rows than data") << rgb24 << 22 << qint64(4) << ReadError;
    QTest::newRow("RLE data size behind the end") << rle8 << 34 << qint64(10000) << ReadError;
    QTest::newRow("cut RLE without data size") << "cut-rle8.bmp" << 34 << qint64(0) << ReadError;
    QTest::newRow("width 2^30") << rgb24 << 18 << (qint64(1) << 30)
                                << QStringLiteral("Not enough memory for a picture of 1073741824 x 3 pixels");
    // At 32 bits a pixel, one row of 67108865 pixels is 2^31 + 32 bits, more than a signed 32-bit
    // count can hold.
    QTest::newRow("RLE width past QImage") << rle8 << 18 << qint64((1 << 26) + 1)
                                           << QStringLiteral("Not enough memory for a picture of 67108865 x 3 pixels");
}

void TestBmp::headerFieldsAreChecked()
{
    QFETCH(QString, file);
    QFETCH(int, offset);
    QFETCH(qint64, value);
    QFETCH(QString, message);
    QByteArray bytes = fixture(file);
    // Negative values wrap to their two's complement form: -5 is stored as 0xFFFFFFFB, which reads
    // back as -5 from a signed field.
    qToLittleEndian<quint32>(quint32(value), bytes.data() + offset);
    QCOMPARE(errorOf([&] { bmp::decode(bytes); }), message);
}

// A width of zero is not an error like a negative one: the result is a null image, and nothing may
// be thrown on the way.
void TestBmp::zeroSizeIsTheEmptyPicture()
{
    QByteArray bytes = fixture(QStringLiteral("rgb24.bmp"));
    qToLittleEndian<qint32>(0, bytes.data() + 18);
    QVERIFY(bmp::decode(bytes).isNull());
}

void TestBmp::missingFileCannotBeOpened()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    QCOMPARE(errorOf([&] { bmp::read(missing); }), QStringLiteral("Cannot open file ") + missing);
    // A folder exists but cannot be read as a file, and it must give the same message as a missing
    // path.
    QCOMPARE(errorOf([&] { bmp::read(dir.path()); }), QStringLiteral("Cannot open file ") + dir.path());
}

void TestBmp::pictureOverQtsDefaultLimitLoads()
{
    // 11600 x 11600 at 8 bits is past Qt's 128 MiB default.
    const QImage image = bmp::decode(runLengthOnly(11600, 11600));
    // 11600 x 11600 is 134,560,000 pixels, against 134,217,728 bytes in 128 MiB. The stream sets
    // no pixel, so there is only the size to compare.
    QCOMPARE(image.size(), QSize(11600, 11600));
}

// Rows are padded to a multiple of 4 bytes. Five pixels take 15 bytes and one of padding, four
// take exactly 12, and a single pixel takes 3 and one of padding.
void TestBmp::writtenPictureReadsBack_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("5 x 3, padded rows") << picture(Colour);
    QTest::newRow("4 x 2, no padding") << picture({{K, W, R, G}, {B, K, W, 0xFF123456}});
    QTest::newRow("1 x 1") << picture({{0xFF808080}});
}

void TestBmp::writtenPictureReadsBack()
{
    QFETCH(QImage, image);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    bmp::write(image, path);
    QCOMPARE(bmp::read(path), image);
}

void TestBmp::writtenFileIsPlain24BitBmp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    bmp::write(picture(Colour), path);
    const QByteArray bytes = readFile(path);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // 14 bytes of file header and 40 of picture header make 54, then three rows of 16 bytes: 102
    // in all. There is no palette between them.
    QCOMPARE(bytes.size(), 54 + 3 * 16);
    QCOMPARE(u32(2), quint32(bytes.size()));
    QCOMPARE(u32(10), 54u);
    QCOMPARE(u32(14), 40u);
    QCOMPARE(u16(28), 24);
    QCOMPARE(u32(30), 0u);
    QCOMPARE(u32(34), 3u * 16);
}

void TestBmp::imageMagickReadsWrittenFile()
{
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty())
        QSKIP("ImageMagick's identify is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    bmp::write(picture(Colour), path);
    QProcess process;
    process.start(identify, {QStringLiteral("-format"),
                             QStringLiteral("%m %w %h %[hex:u.p{2,0}] %[hex:u.p{4,0}] %[hex:u.p{0,2}]"), path});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.readAllStandardOutput(), QByteArray("BMP3 5 3 FF0000 0000FF 0000FF"));
}

void TestBmp::saveReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    // The old content is much longer than the 102 bytes of the new file. The folder listing at the
    // end shows that no helper file stays behind.
    writeFile(path, QByteArray(5000, 'x'));
    bmp::write(picture(Colour), path);
    QCOMPARE(bmp::read(path), picture(Colour));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.bmp")});
}

void TestBmp::emptyPictureRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.bmp"));
    bmp::write(QImage(), path);
    // An empty picture is saved as the two headers alone, with no pixel data.
    QCOMPARE(readFile(path).size(), 54);
    QVERIFY(bmp::read(path).isNull());
}

void TestBmp::cannotCreate_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("a folder in its place") << QStringLiteral("folder.bmp");
    QTest::newRow("under a regular file") << QStringLiteral("plain/pic.bmp");
    QTest::newRow("missing folder") << QStringLiteral("missing/pic.bmp");
}

void TestBmp::cannotCreate()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    // "plain" is a regular file, so no path can lead through it. The other two targets meet the
    // folder made above and a parent that does not exist.
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    const QString path = dir.filePath(target);
    QCOMPARE(errorOf([&] { bmp::write(picture(Colour), path); }), QStringLiteral("Cannot create file ") + path);
}

void TestBmp::fullDeviceIsStreamWriteError()
{
    // Our own "full" device node, so a fault that renamed a file over the
    // device could only replace this one.
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full"));
    // Character device 1, 7 is the full device on Linux: it opens normally but each write fails
    // for lack of space. Making a node needs privileges, hence the skip.
    if (mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        QSKIP("cannot make a device node here");
    QCOMPARE(errorOf([&] { bmp::write(picture(Colour), full); }), QStringLiteral("Stream write error"));
    struct stat after = {};
    // The node must still be a device: a save that replaces its target by renaming would leave a
    // regular file here.
    QCOMPARE(stat(QFile::encodeName(full).constData(), &after), 0);
    QVERIFY(S_ISCHR(after.st_mode));
}

void TestBmp::failedSaveLeavesOldFileIntact()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    bmp::write(picture(Colour), path);
    const QByteArray old = readFile(path);

    {
        // The picture needs 54 + 200 x 600 = 120,054 bytes, so the write fails partway at the
        // limit. The block ends the limit's life before the file is read again.
        FileSizeLimit limit(4096);
        QCOMPARE(errorOf([&] { bmp::write(QImage(200, 200, QImage::Format_RGB32), path); }),
                 QStringLiteral("Stream write error"));
    }
    QCOMPARE(readFile(path), old);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pic.bmp")});
}

// No GUI application is needed, since QImage works without one.
QTEST_GUILESS_MAIN(TestBmp)
#include "tst_bmp.moc"
