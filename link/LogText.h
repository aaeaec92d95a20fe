#pragma once

#include <QString>
#include <QStringList>

// The transaction log is the log window's text, kept with "\n" line ends as
// the text control holds it; the file carries CR LF.

// Largest log file the log window takes in.
inline constexpr qint64 LogCapacityBytes = 16 * 1024 * 1024;

// What adding `line` to the log text appends: the line and a line end when
// the text is empty or already ends in one, else a line end and the line.
QString lineAddition(const QString &text, const QString &line);

// A log file's text cut at its line ends, where CR LF, a lone CR and a lone
// LF each end a line; a file that ends in a line end gives a last, empty
// piece, so joining the pieces gives back the text. Raises Error "Cannot
// open file %s" or "Text exceeds memo capacity".
QStringList readLogLines(const QString &path);

// The log text the window shows for the pieces of readLogLines.
QString logTextOfLines(const QStringList &lines);

// Writes the whole log text with CR LF line ends. The previous file is
// replaced only once the new one is complete. Raises Error "Cannot create
// file %s" or "Stream write error".
void saveLogText(const QString &path, const QString &text);
