/*
 * Decodes strictly first, and starts over from the same bytes as Latin-1 on error.
 */
#include "platform/LocalText.h"

#include <QStringDecoder>

QString decodeLocalText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}
