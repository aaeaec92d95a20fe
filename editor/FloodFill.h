#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QPoint>

// Border fill: paints the area around `seed` that is reachable by steps to a
// horizontally or vertically adjacent pixel without touching a pixel of
// exactly `border`; the picture's edges also end the area. A solid brush paints
// every pixel of the area in its colour, a hatch brush only its hatch pixels
// (aligned to the picture's origin). A seed outside the picture or on a
// border pixel fills nothing. `image` must be Format_RGB32.
void floodFill(QImage &image, QPoint seed, Color border, const Brush &brush);
