#pragma once

#include <QList>
#include <QPoint>
#include <Qt>

class Canvas;
class PictureControl;

// The main window's picture control and the canvas it shows.
PictureControl *picture();
Canvas &canvas();

// Mouse input straight to the main window's picture, at positions in the
// control's own coordinates.
void press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
// A move while a button is held.
void moveTo(QPoint at);
void release(QPoint at, Qt::MouseButton button = Qt::LeftButton);
// Press and release at one point.
void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton);
// Press at the first point, move through the others, release at the last.
void drag(const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton);
// A move with no button held.
void hover(QPoint at);
