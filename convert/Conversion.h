#pragma once

#include "convert/ListingText.h"
#include "platform/Error.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

enum class Layout { Vertical, Horizontal };

// What a conversion reads, taken as the controls stand when it starts.
struct ConversionRequest
{
    Layout layout = Layout::Vertical;
    QImage picture;
    // The picture's size where it differs from its pixels': a picture with
    // one side 0 has no pixels but keeps its other side. Unset: the pixels'.
    QSize size;
    QString currentFileName;
    ListingFormat format;
    QString extension;
    // Horizontal only: the buffer-size field (halved, the byte interval of
    // the payload delimiter) and the delimiter field.
    QString bufferSizeText;
    QString delimiterText;

    QSize pictureSize() const { return size.isValid() ? size : picture.size(); }
};

// The last-conversion record as a completed conversion sets it.
struct LastConversion
{
    QString payloadFileName;
    QString convertedFileName;
    std::int64_t pixelCount = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool horizontal = false;
};

// How far a conversion got. The listing view is cleared and refilled once
// both files could be created; on a failure it holds the lines added before
// the failure. Record and size text are meaningful only when completed.
struct ConversionOutcome
{
    bool listingViewCleared = false;
    ListingText listing;
    std::optional<Error> failure;
    LastConversion record;
    QString sizeText;

    bool completed() const { return !failure.has_value(); }
};

// Writes the listing file and the payload file. Both are written beside
// their targets and moved into place only once everything has been written,
// so a failed conversion leaves the previous files as they were.
ConversionOutcome convertPicture(const ConversionRequest &request);
