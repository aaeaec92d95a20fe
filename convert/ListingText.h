#pragma once

#include "convert/ByteTable.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The texts a listing line is made of, as the format fields hold them.
struct ListingFormat
{
    QString lineHeader;
    QString lineTrailer;
    QString valuePrefix;
    QString separator;
    bool addLineFeed = true;
};

// The listing file's text, without its closing line end, and where each line
// of the listing view (the header, then one per body line) lies in it.
struct ListingText
{
    QByteArray bytes;
    std::vector<std::pair<qsizetype, qsizetype>> lines; // [begin, end) in bytes

    // The listing view's text: its lines joined by "\n".
    QString viewText() const;
};

// ";" + path + " (W x H)"; the path is taken as it stands.
QString headerLine(const QString &picturePath, int width, int height);

// "SIZE: <W*H> pixels X:=<W> Y:=<H> Bytes:=<W*H div 8>".
QString sizeText(int width, int height);

// The header line with CR LF, then per table line: the line header, each
// value as prefix and two uppercase hex digits, the separator between values
// and the trailer after the last, then CR LF only when addLineFeed is set.
ListingText composeListing(const QString &header, const ByteTable &table, const ListingFormat &format);

// The delimiter the horizontal payload carries after every `every` bytes of
// the whole picture; none when `every` is 0 or less.
struct PayloadDelimiter
{
    int every = 0;
    QByteArray text;
};


// All bytes of the table as uppercase hex digits on one line, without a line end.
QByteArray payloadHex(const ByteTable &table, const PayloadDelimiter &delimiter = {});
