#pragma once

#include <QString>

#include <functional>

class QIODevice;

enum class SaveResult { Saved, CannotCreate, WriteFailed };

// Writes a file through a temporary one beside it, renamed into place only
// once `write` has returned true and every byte reached the disk, so a
// failed save leaves the previous file as it was. A device (/dev/full, say)
// is written in place: renaming over it would replace the device.
SaveResult saveFile(const QString &path, const std::function<bool(QIODevice &)> &write);
