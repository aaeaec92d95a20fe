/*
 * Reads and writes BMP files around Qt's decoder. read() maps or loads the file and decode() runs
 * checkHeader() before Qt sees a byte; the Layout it returns then decides whether the header is
 * rewritten ahead of Qt and whether colours are stretched after it. Writing does without Qt's
 * encoder and builds the header and rows by hand inside saveFile(). Problems found on either path
 * leave as exceptions.
 */
#include "platform/BmpFile.h"

#include "platform/Error.h"
#include "platform/PictureSize.h"
#include "platform/SafeSave.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

namespace bmp {

namespace {

const QString NotValid = QStringLiteral("Bitmap image is not valid");
const QString ReadError = QStringLiteral("Stream read error");
const QString WriteError = QStringLiteral("Stream write error");

constexpr qint64 FileHeaderSize = 14;
constexpr quint32 CoreHeader = 12;     // OS/2 1.x and Windows 2.x
constexpr quint32 InfoHeader = 40;     // Windows 3.x
constexpr quint32 V2Header = 52;       // 40 + RGB masks
constexpr quint32 V3Header = 56;       // 40 + RGBA masks
constexpr quint32 Os2V2Header = 64;
constexpr quint32 V4Header = 108;
constexpr quint32 V5Header = 124;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

[[noreturn]] void fail(const QString &message)
{
    throw Error(message);
}

// What the header says, checked against the file's length.
struct Layout
{
    quint32 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = Rgb;
    // Red, green, blue masks of the pixel values (16 and 32 bits).
    std::array<quint32, 3> masks = {};
};

// Little-endian access by file offset. It keeps a bare pointer, so the QByteArray has to outlive
// it.
class HeaderReader
{
public:
    explicit HeaderReader(const QByteArray &file)
        : m_data(reinterpret_cast<const uchar *>(file.constData())), m_size(file.size())
    {
    }

    qint64 size() const { return m_size; }
    // `end` is the offset just past the last byte needed. Ask this before u16(), u32(), i32() or
    // at(), which do no bounds check themselves.
    bool has(qint64 end) const { return end <= m_size; }
    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(m_data + at); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(m_data + at); }
    qint32 i32(qint64 at) const { return qFromLittleEndian<qint32>(m_data + at); }
    const uchar *at(qint64 offset) const { return m_data + offset; }

private:
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
};

bool isInfoSize(quint32 size)
{
    switch (size) {
    case CoreHeader:
    case InfoHeader:
    case V2Header:
    case V3Header:
    case Os2V2Header:
    case V4Header:
    case V5Header:
        return true;
    default:
        return false;
    }
}

bool compressionFits(quint32 compression, int bitCount)
{
    switch (compression) {
    case Rgb:
        return true;
    case Rle8:
        return bitCount == 8;
    case Rle4:
        return bitCount == 4;
    case BitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

// Qt scales mask fields of at most 8 contiguous bits; wider or broken
// masks come out black.
bool maskUsable(quint32 mask)
{
    // An absent channel is accepted. The early return also keeps the shift below defined, since
    // countr_zero(0) is 32.
    if (mask == 0)
        return true;
    // Shifting out the low zeros leaves a contiguous field as 2^n - 1, which shares no bit with
    // its successor. 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0, so its six bits pass; 0x0500
    // becomes 5, and 5 & 6 is 4, so it is refused.
    const quint32 field = mask >> std::countr_zero(mask);
    return (field & (field + 1)) == 0 && std::popcount(field) <= 8;
}

// True when the run-length data reaches its end-of-bitmap mark, or its
// line ends fill every row, before `size` bytes.
bool runLengthComplete(const uchar *data, qint64 size, qint64 height, bool fourBit)
{
    qint64 pos = 0;
    qint64 row = 0;
    while (row < height) {
        if (pos + 2 > size)
            return false;
        const uchar count = data[pos];
        const uchar code = data[pos + 1];
        pos += 2;
        // An encoded run: `code` holds the colour, and no further bytes follow. Pixels are not
        // counted, because only rows decide whether the data is complete.
        if (count != 0)
            continue;
        switch (code) {
        case 0:
            ++row;
            break;
        case 1:
            return true;
        case 2:
            // A jump carries two more bytes, columns and then rows; only the rows matter here.
            if (pos + 2 > size)
                return false;
            row += data[pos + 1];
            pos += 2;
            break;
        default: {
            // Literal pixels, `code` of them, padded to an even byte count. With code 5, 4-bit
            // data has 3 bytes and takes 4, 8-bit data has 5 and takes 6.
            const qint64 bytes = fourBit ? (code + 1) / 2 : code;
            pos += (bytes + 1) & ~qint64(1);
            if (pos > size)
                return false;
        }
        }
    }
    return true;
}

// Checks everything Qt would take on trust: the header's kind and fields,
// the picture's size against memory, and that the file holds all the data
// the header announces.
Layout checkHeader(const QByteArray &file)
{
    const HeaderReader in(file);
    // The length test stands first, so the two index accesses never go past a shorter file.
    if (!in.has(2) || file[0] != 'B' || file[1] != 'M')
        fail(NotValid);
    if (!in.has(FileHeaderSize + 4))
        fail(ReadError);
    Layout layout;
    layout.infoSize = in.u32(FileHeaderSize);
    if (!isInfoSize(layout.infoSize))
        fail(NotValid);
    const qint64 info = FileHeaderSize;
    const qint64 infoEnd = info + layout.infoSize;
    // From here on the fixed header fields can be read without further checks: the core branch
    // reads 12 bytes, the other one 36 of at least 40.
    if (!in.has(infoEnd))
        fail(ReadError);

    const bool core = layout.infoSize == CoreHeader;
    int planes = 0;
    qint64 coloursUsed = 0;
    qint64 sizeImage = 0;
    bool topDown = false;
    if (core) {
        layout.width = in.u16(info + 4);
        layout.height = in.u16(info + 6);
        planes = in.u16(info + 8);
        layout.bitCount = in.u16(info + 10);
        // Qt reads these two as signed.
        if (layout.width > SHRT_MAX || layout.height > SHRT_MAX)
            fail(NotValid);
        if (layout.bitCount == 16 || layout.bitCount == 32)
            fail(NotValid);
    } else {
        layout.width = in.i32(info + 4);
        // Held in 64 bits, so that negating the lowest 32-bit value, -2147483648, does not
        // overflow.
        const qint64 height = in.i32(info + 8);
        planes = in.u16(info + 12);
        layout.bitCount = in.u16(info + 14);
        layout.compression = in.u32(info + 16);
        sizeImage = in.u32(info + 20);
        coloursUsed = in.u32(info + 32);
        topDown = height < 0;
        layout.height = topDown ? -height : height;
    }
    const int bits = layout.bitCount;
    if (planes != 1 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        fail(NotValid);
    if (!compressionFits(layout.compression, bits) || layout.width < 0)
        fail(NotValid);
    const bool runLength = layout.compression == Rle8 || layout.compression == Rle4;
    // Run-length data is defined for bottom-up pictures only.
    if (runLength && topDown)
        fail(NotValid);

    qint64 headerEnd = infoEnd;
    if (layout.compression == BitFields) {
        // Headers of 52 bytes and more, except the 64-byte one, hold the masks at offset 40.
        // Behind a 40- or 64-byte header they are 12 extra bytes, which push the palette and the
        // pixel data back.
        qint64 masksAt = info + InfoHeader;
        if (layout.infoSize == InfoHeader || layout.infoSize == Os2V2Header) {
            masksAt = infoEnd;
            headerEnd += 12;
            if (!in.has(headerEnd))
                fail(ReadError);
        }
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = in.u32(masksAt + 4 * i);
        for (quint32 mask : layout.masks)
            if (!maskUsable(mask))
                fail(NotValid);
    } else if (bits == 16) {
        // The default 5-5-5 layout. decode() needs these masks too, to stretch the colours of a
        // 16-bit picture that brings none.
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    }

    if (bits <= 8) {
        // A count of 0 stands for the full palette, so 4 bits give 16 colours. The core header has
        // no such field and leaves it 0.
        const qint64 colours = coloursUsed ? coloursUsed : qint64(1) << bits;
        if (colours > 256)
            fail(NotValid);
        // Palette entries take 3 bytes after a core header and 4 after the others: a 40-byte
        // header with 256 colours ends at 54 + 1024 = 1078.
        headerEnd += colours * (core ? 3 : 4);
        if (!in.has(headerEnd))
            fail(ReadError);
    }

    // An empty picture needs no pixel data, so it returns before the memory and length checks.
    if (layout.width == 0 || layout.height == 0)
        return layout;
    if (!picture::fitsInMemory(layout.width, layout.height))
        picture::throwOutOfMemory(layout.width, layout.height);

    // Qt skips forward to the pixel offset, never back.
    const qint64 dataStart = std::max<qint64>(in.u32(10), headerEnd);
    if (runLength) {
        qint64 dataEnd = in.size();
        if (sizeImage != 0) {
            // With a size of 0 in the header, the run-length data may reach to the end of the
            // file.
            dataEnd = dataStart + sizeImage;
            if (!in.has(dataEnd))
                fail(ReadError);
        }
        // The pixel offset comes from the file and can point past the data; this test keeps the
        // size handed to runLengthComplete() from going negative.
        if (dataStart > dataEnd
            || !runLengthComplete(in.at(dataStart), dataEnd - dataStart, layout.height, layout.compression == Rle4))
            fail(ReadError);
    } else {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, so
        // the row takes 16 bytes.
        const qint64 rowBytes = (layout.width * bits + 31) / 32 * 4;
        if (!in.has(dataStart + rowBytes * layout.height))
            fail(ReadError);
    }
    return layout;
}

// Qt misreads the 52- and 56-byte headers: give it the 40-byte header with
// the masks behind it, which holds the same.
QByteArray withInfoHeader(const QByteArray &file, const Layout &layout)
{
    const bool masks = layout.compression == BitFields;
    // The masks sit at offset 40 in the longer header already, so keeping 52 bytes puts them right
    // behind the new 40-byte one. A 56-byte header then loses only its 4-byte alpha mask, and a
    // 52-byte one loses nothing.
    const qint64 kept = InfoHeader + (masks ? 12 : 0);
    const qint64 removed = layout.infoSize - kept;
    QByteArray result = file.left(FileHeaderSize + kept) + file.mid(FileHeaderSize + layout.infoSize);
    uchar *bytes = reinterpret_cast<uchar *>(result.data());
    const quint32 offset = qFromLittleEndian<quint32>(bytes + 10);
    // The pixel offset shrinks by the bytes taken out, for example from 70 to 66 when 4 are
    // removed. An offset too small for that becomes 0, where the subtraction would give a huge
    // unsigned number.
    qToLittleEndian<quint32>(offset > removed ? quint32(offset - removed) : 0, bytes + 10);
    qToLittleEndian<quint32>(InfoHeader, bytes + FileHeaderSize);
    return result;
}

// Qt widens an n-bit field by shifting it left, so full intensity of a
// 5-bit field comes out as 248. Stretch such fields to the whole 0..255.
void stretchShortFields(QImage &image, const std::array<quint32, 3> &masks)
{
    // One lookup per channel, from the value Qt delivers to the stretched one, so the pixel loop
    // needs no division.
    std::array<std::array<uchar, 256>, 3> table;
    bool needed = false;
    for (int channel = 0; channel < 3; ++channel) {
        const int bits = std::popcount(masks[channel]);
        for (int value = 0; value < 256; ++value) {
            // Absent and full 8-bit fields map to themselves; this also keeps the division by
            // `top` away from zero.
            if (bits == 0 || bits >= 8) {
                table[channel][value] = uchar(value);
                continue;
            }
            const int top = (1 << bits) - 1;
            // Undoes Qt's left shift, then scales with rounding. For 5 bits, 248 becomes 31 and
            // (31 * 255 + 15) / 31 gives 255; 128 becomes 16 and gives 132.
            const int field = value >> (8 - bits);
            table[channel][value] = uchar((field * 255 + top / 2) / top);
        }
        needed = needed || (bits > 0 && bits < 8);
    }
    if (!needed)
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgb(table[0][qRed(pixel)], table[1][qGreen(pixel)], table[2][qBlue(pixel)]);
        }
    }
}

// Rows bottom-up, blue-green-red, each padded to 4 bytes.
void writePicture(QIODevice &device, const QImage &picture)
{
    // Whatever format comes in, the rows below are read as QRgb values, which needs 32-bit pixels.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const qint64 width = image.width();
    const qint64 height = image.height();
    const qint64 rowBytes = (width * 3 + 3) / 4 * 4;
    const qint64 dataSize = rowBytes * height;
    const qint64 offset = FileHeaderSize + InfoHeader;
    // The size fields have 32 bits; a larger size is written as 0 rather than cut off.
    // checkHeader() looks at the image size for run-length data only, so it still accepts such a
    // file.
    const auto fieldOf = [](qint64 value) { return value <= UINT_MAX ? quint32(value) : 0u; };

    // Fields not set below stay 0: the reserved words, the resolution and the colour counts.
    std::array<uchar, FileHeaderSize + InfoHeader> header = {};
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian<quint32>(fieldOf(offset + dataSize), header.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), header.data() + 10);
    uchar *info = header.data() + FileHeaderSize;
    qToLittleEndian<quint32>(InfoHeader, info);
    qToLittleEndian<qint32>(qint32(width), info + 4);
    qToLittleEndian<qint32>(qint32(height), info + 8);
    qToLittleEndian<quint16>(1, info + 12);
    qToLittleEndian<quint16>(24, info + 14);
    qToLittleEndian<quint32>(Rgb, info + 16);
    qToLittleEndian<quint32>(fieldOf(dataSize), info + 20);
    if (device.write(reinterpret_cast<const char *>(header.data()), header.size()) != qint64(header.size()))
        fail(WriteError);

    // Zeroed once and reused. The loop writes only width * 3 bytes, so the padding stays 0 in
    // every row.
    QByteArray row(rowBytes, '\0');
    // The height in the header is positive, which means that the last row comes first.
    for (qint64 y = height - 1; y >= 0; --y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(int(y)));
        char *out = row.data();
        for (qint64 x = 0; x < width; ++x) {
            *out++ = char(qBlue(pixels[x]));
            *out++ = char(qGreen(pixels[x]));
            *out++ = char(qRed(pixels[x]));
        }
        if (device.write(row) != rowBytes)
            fail(WriteError);
    }
}

}

void configureReader()
{
    // In megabytes; our own header check bounds the size first.
    const qint64 megabytes = picture::physicalMemory() / (1024 * 1024);
    // Stays at or above Qt's own default of 128 and within what an int can hold.
    QImageReader::setAllocationLimit(int(std::clamp<qint64>(megabytes, 128, INT_MAX)));
}

QImage decode(const QByteArray &file)
{
    const Layout layout = checkHeader(file);
    if (layout.width == 0 || layout.height == 0)
        return {};
    QByteArray data = file;
    // Other header kinds go to Qt as they are.
    if (layout.infoSize == V2Header || layout.infoSize == V3Header)
        data = withInfoHeader(file, layout);
    // QBuffer works on `data` without a copy, so `data` has to stay in place until the reader is
    // done.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    if (!reader.read(&image))
        fail(NotValid);
    // Qt may deliver indexed or other formats. A null result after a successful read means that
    // the converted picture could not be allocated.
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        picture::throwOutOfMemory(layout.width, layout.height);
    // Only here has checkHeader() filled the masks; for the other pictures they are all 0.
    if (layout.bitCount == 16 || layout.compression == BitFields)
        stretchShortFields(image, layout.masks);
    return image;
}

QImage read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file %1").arg(path));
    const qint64 size = file.size();
    // The bytes are used in place, and the mapping ends with `file`. That is enough, since
    // decode() returns an image with pixels of its own. Empty files and failed mappings take the
    // path below.
    if (uchar *mapped = size > 0 ? file.map(0, size) : nullptr)
        return decode(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size));
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so the error has to be asked for.
    if (file.error() != QFileDevice::NoError)
        fail(ReadError);
    return decode(bytes);
}

void write(const QImage &picture, const QString &path)
{
    // writePicture() reports trouble by throwing, so the callback itself has only success to
    // return.
    const SaveResult result = saveFile(path, [&](QIODevice &file) {
        writePicture(file, picture);
        return true;
    });
    if (result == SaveResult::CannotCreate)
        fail(QStringLiteral("Cannot create file %1").arg(path));
    if (result == SaveResult::WriteFailed)
        fail(WriteError);
}

}
