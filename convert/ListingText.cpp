/*
 * Turns a byte table into the two output texts, the formatted listing and the plain hex payload.
 * Both work out the exact length first, size the buffer once and then write through a moving
 * pointer, so a change to what is written must also be made in the length sum. composeListing also
 * records where its lines lie, and viewText uses those ranges to build the view without the file's
 * line ends.
 */
#include "convert/ListingText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr char LineEnd[] = "\r\n";

// Returns the position after the text, so nested calls write from the inside out; the caller
// provides the room.
inline char *put(char *out, const QByteArray &text)
{
    std::memcpy(out, text.constData(), std::size_t(text.size()));
    return out + text.size();
}

inline char *putHex(char *out, std::uint8_t byte)
{
    out[0] = HexDigits[byte >> 4];
    out[1] = HexDigits[byte & 0xF];
    return out + 2;
}

}

QString ListingText::viewText() const
{
    qsizetype size = 0;
    for (const auto &[begin, end] : lines)
        size += end - begin + 1;
    QByteArray joined;
    joined.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined.append('\n');
        joined.append(bytes.constData() + lines[i].first, lines[i].second - lines[i].first);
    }
    // The text came from toLocal8Bit, which Qt 6 on Linux always makes UTF-8;
    // fromUtf8 decodes it several times faster than fromLocal8Bit.
    return QString::fromUtf8(joined);
}

QString headerLine(const QString &picturePath, int width, int height)
{
    // Only the size goes through arg, so a %1 in the path stays as it is.
    return u';' + picturePath + QStringLiteral(" (%1 x %2)").arg(width).arg(height);
}

QString sizeText(int width, int height)
{
    // Widened before multiplying, so large sides do not overflow int. The byte figure rounds down:
    // 10 x 10 gives 100 pixels and 12 bytes.
    const std::int64_t pixels = std::int64_t(width) * height;
    return QStringLiteral("SIZE: %1 pixels X:=%2 Y:=%3 Bytes:=%4").arg(pixels).arg(width).arg(height).arg(pixels / 8);
}

ListingText composeListing(const QString &header, const ByteTable &table, const ListingFormat &format)
{
    const QByteArray headerBytes = header.toLocal8Bit();
    const QByteArray lineHeader = format.lineHeader.toLocal8Bit();
    const QByteArray trailer = format.lineTrailer.toLocal8Bit();
    const QByteArray prefix = format.valuePrefix.toLocal8Bit();
    const QByteArray separator = format.separator.toLocal8Bit();
    const qsizetype values = table.bytesPerLine;

    // Every value but a line's last is prefix, two digits and separator: one
    // cell per byte value, copied in whole 8-byte words (the slack at the end
    // of the text takes the overrun).
    const qsizetype cellSize = prefix.size() + 2 + separator.size();
    // With prefix "0x" and separator "," a cell has 5 characters and the stride is 8.
    const qsizetype cellStride = (cellSize + 7) / 8 * 8;
    std::vector<char> cells(std::size_t(256 * cellStride));
    for (int byte = 0; byte < 256; ++byte) {
        char *cell = cells.data() + byte * cellStride;
        put(putHex(put(cell, prefix), std::uint8_t(byte)), separator);
    }

    // A line without values holds the line header alone, with no trailer.
    const qsizetype lineSize = lineHeader.size()
                               + (values > 0 ? (values - 1) * cellSize + prefix.size() + 2 + trailer.size() : 0);
    const qsizetype bodyLineEnd = format.addLineFeed ? 2 : 0;
    const qsizetype textSize = headerBytes.size() + 2 + table.lineCount * (lineSize + bodyLineEnd);

    ListingText listing;
    listing.bytes.resize(textSize + cellStride);
    listing.lines.reserve(std::size_t(table.lineCount) + 1);
    char *const start = listing.bytes.data();
    char *out = put(start, headerBytes);
    listing.lines.emplace_back(0, out - start);
    out = std::copy_n(LineEnd, 2, out);

    for (int index = 0; index < table.lineCount; ++index) {
        const qsizetype begin = out - start;
        out = put(out, lineHeader);
        const std::uint8_t *bytes = table.line(index);
        // Stops one short, because the last value takes the trailer in place of the separator.
        for (qsizetype x = 0; x + 1 < values; ++x) {
            const char *cell = cells.data() + bytes[x] * cellStride;
            for (qsizetype word = 0; word < cellStride; word += 8)
                std::memcpy(out + word, cell + word, 8);
            // Moves on by the real cell length, so the next write covers the padding just copied.
            out += cellSize;
        }
        if (values > 0)
            out = put(putHex(put(out, prefix), bytes[values - 1]), trailer);
        listing.lines.emplace_back(begin, out - start);
        if (format.addLineFeed)
            out = std::copy_n(LineEnd, 2, out);
    }
    Q_ASSERT(out == start + textSize);
    listing.bytes.truncate(textSize);
    return listing;
}

QByteArray payloadHex(const ByteTable &table, const PayloadDelimiter &delimiter)
{
    const qsizetype count = qsizetype(table.bytes.size());
    const bool delimited = delimiter.every > 0 && !delimiter.text.isEmpty();
    // A delimiter also follows the last byte when the count divides evenly: with `every` at 2, 4
    // bytes take 2 delimiters and so do 5.
    const qsizetype delimiters = delimited ? count / delimiter.every : 0;
    QByteArray hex;
    hex.resize(count * 2 + delimiters * delimiter.text.size());
    char *out = hex.data();
    if (!delimited) {
        for (const std::uint8_t byte : table.bytes)
            out = putHex(out, byte);
        return hex;
    }
    // Counts the byte being written, so it starts at 1; the reset to 0 becomes 1 again before the
    // next byte.
    int sinceDelimiter = 1;
    for (const std::uint8_t byte : table.bytes) {
        out = putHex(out, byte);
        if (sinceDelimiter == delimiter.every) {
            out = put(out, delimiter.text);
            sinceDelimiter = 0;
        }
        ++sinceDelimiter;
    }
    return hex;
}
