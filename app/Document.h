#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The picture document's rules, free of windows: what Open reads, what Save
// names, what New makes, and what the caption and the frame show.
namespace document {

// The main window's caption before any Open.
QString plainCaption();
// The caption after opening `path`: the plain caption, "  File: ", the name
// after the last "/" and " (W x H)".
QString captionFor(const QString &path, QSize pictureSize);

// The frame round the picture: its 2-pixel border on each side.
QSize frameSizeFor(QSize pictureSize);

// Reads the picture at `path`, choosing the reader by the name's extension
// (any letter case): ".bmp" is a Windows BMP. Raises Error("Unknown picture
// file extension (.ext)") for any other, or the BMP reader's errors.
QImage readPicture(const QString &path);

// The name Save writes: `chosen`, with ".bmp" appended unless it already
// ends in it (any letter case).
QString saveName(const QString &chosen);

// A new picture's path: the typed name without leading and trailing
// characters of code 0 to 32, plus ".bmp".
QString newPictureName(const QString &typed);

// A white picture of the typed size; 0 wide or high gives the null image of
// a picture without pixels, installed with its size. Raises Error naming the
// size when it is negative or cannot be allocated.
QImage newPicture(int width, int height);

// Where the picture dialogs start before they have accepted a name.
QString firstOpenProposal();
QString firstSaveProposal();

}
