#pragma once

#include <QImage>
#include <QString>

class AppHarness;

// Saves `image` as a BMP named `name` in the working directory and opens it
// with the main window's Open button, the scripted dialog choosing it.
// Returns the file's path.
QString openPicture(AppHarness &app, const QImage &image, const QString &name);

// A picture from the new-image-size dialog: typed size and name, then OK.
// Named without a folder, never on disk.
void newPicture(int width, int height, const QString &name);
