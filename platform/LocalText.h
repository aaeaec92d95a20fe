#pragma once

#include <QByteArray>
#include <QString>

// A text file's bytes as text in the locale's 8-bit encoding. Bytes that are
// not valid in it (a file written on another system, say) would come back
// as replacement characters and be lost at the next save; such a file is
// read one byte per character instead, so every byte keeps its character.
QString decodeLocalText(const QByteArray &bytes);
