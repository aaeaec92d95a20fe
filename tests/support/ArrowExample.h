#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QTest>

// The worked example of a vertical conversion, checked both on the plain
// conversion and through the main window: a 3 x 16 arrow with column 0
// black, column 1 black at top and bottom, column 2 white.
inline QImage arrowPicture()
{
    QImage image(3, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
        image.setPixel(0, y, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(1, 15, qRgb(0, 0, 0));
    return image;
}

inline const QByteArray ArrowPayloadFile = "FF0100FF8000\r\n";
inline const QString ArrowSizeText = QStringLiteral("SIZE: 48 pixels X:=3 Y:=16 Bytes:=6");

// The listing as the view shows it, for the picture at `path`.
inline QStringList arrowViewLines(const QString &path)
{
    return {u';' + path + QStringLiteral(" (3 x 16)"), "Data: $FF,$01,$00;", "Data: $FF,$80,$00;"};
}

// Data rows: the Add LF choice and the listing file it gives, with %1 for the
// picture's path.
inline void addArrowListingRows()
{
    QTest::addColumn<bool>("addLineFeed");
    QTest::addColumn<QByteArray>("listing");
    QTest::newRow("Add LF ticked") << true
                                   << QByteArray(";%1 (3 x 16)\r\nData: $FF,$01,$00;\r\nData: $FF,$80,$00;\r\n\r\n");
    QTest::newRow("Add LF cleared") << false
                                    << QByteArray(";%1 (3 x 16)\r\nData: $FF,$01,$00;Data: $FF,$80,$00;\r\n");
}
