#pragma once

#include <QImage>

// Pictures on the system clipboard.
namespace clipboard {

bool holdsPicture();

// Replaces everything the clipboard held by a copy of the picture.
void putPicture(const QImage &picture);

// The clipboard's picture as Format_RGB32; throws Error
// "Unsupported clipboard format" when it holds none.
QImage takePicture();

}
