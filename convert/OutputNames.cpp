/*
 * Builds both output names from one shared base, so they differ in their extension.
 */
#include "convert/OutputNames.h"

namespace {

constexpr qsizetype DroppedSuffixLength = 4;
constexpr qsizetype MaxBaseLength = 81;

}

QString outputBase(const QString &picturePath)
{
    const qsizetype length = picturePath.size();
    // A path under 4 characters stays whole; one of exactly 4 leaves an empty base.
    const QString base = length >= DroppedSuffixLength ? picturePath.left(length - DroppedSuffixLength) : picturePath;
    return base.left(MaxBaseLength);
}

QString listingFileName(const QString &picturePath, const QString &extension)
{
    return outputBase(picturePath) + u'.' + extension;
}

QString payloadFileName(const QString &picturePath)
{
    return outputBase(picturePath) + QStringLiteral(".eep");
}
