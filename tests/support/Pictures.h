#pragma once

#include <QColor>
#include <QImage>

// A picture of one colour, in the format the program keeps its pictures in.
inline QImage filledPicture(QSize size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QImage filledPicture(int width, int height, const QColor &colour)
{
    return filledPicture(QSize(width, height), colour);
}

inline QImage blackPicture(int width, int height)
{
    return filledPicture(width, height, Qt::black);
}
