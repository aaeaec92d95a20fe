#include "convert/Conversion.h"

#include "convert/ByteTable.h"
#include "convert/OutputNames.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "platform/TrimText.h"

namespace {

constexpr QByteArrayView LineEnd("\r\n");

// The buffer-size field is read at the payload's first byte: a picture
// without bytes never reads it, and an invalid text fails there. Nothing can
// change its text while a conversion runs, so one reading serves every byte.
PayloadDelimiter horizontalDelimiter(const ConversionRequest &request, const ByteTable &table)
{
    if (table.bytes.empty())
        return {};
    return {parseInteger(request.bufferSizeText) / 2, trimBlanksAndControls(request.delimiterText).toLocal8Bit()};
}

void convertInto(const ConversionRequest &request, ConversionOutcome &outcome)
{
    const QSize size = request.pictureSize();
    const int width = size.width();
    const int height = size.height();
    const QString payloadName = payloadFileName(request.currentFileName);
    TextFileWriter listingFile(listingFileName(request.currentFileName, request.extension));
    TextFileWriter payloadFile(payloadName);

    const QString header = headerLine(request.currentFileName, width, height);
    const bool vertical = request.layout == Layout::Vertical;
    const ByteTable table = vertical ? packVertical(request.picture, size) : packHorizontal(request.picture, size);
    // The view shows the header line alone should the body fail.
    outcome.listingViewCleared = true;
    outcome.listing = composeListing(header, ByteTable {}, request.format);
    const PayloadDelimiter delimiter = vertical ? PayloadDelimiter {} : horizontalDelimiter(request, table);
    outcome.listing = composeListing(header, table, request.format);

    listingFile.write(QByteArrayView(outcome.listing.bytes));
    listingFile.write(LineEnd);
    payloadFile.write(QByteArrayView(payloadHex(table, delimiter)));
    payloadFile.write(LineEnd);
    // Both are closed before either is moved into place, so a failing write
    // replaces neither.
    listingFile.close();
    payloadFile.close();
    listingFile.commit();
    payloadFile.commit();

    outcome.record = {payloadName, request.currentFileName, std::int64_t(width) * height, width, height, !vertical};
    outcome.sizeText = sizeText(width, height);
}

}

ConversionOutcome convertPicture(const ConversionRequest &request)
{
    ConversionOutcome outcome;
    try {
        convertInto(request, outcome);
    } catch (const Error &error) {
        outcome.failure = error;
    }
    return outcome;
}
