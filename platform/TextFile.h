#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files as the handlers use them: text is written in the locale's 8-bit
// encoding, lines end in CR LF, and every failure raises Error with the
// file layer's message ("File not found", "Invalid filename", "Too many open
// files", "File access denied", "I/O error %d").

// Creates or replaces a file. What is written goes to a temporary file beside
// the target; commit() moves it into place. A writer destroyed without a
// commit removes the temporary file and leaves the target as it was.
// While a writer is open, a second writer for the same file in this process
// fails with "I/O error 32", as on a platform that refuses to share a file
// opened for writing. A target that is a device (such as /dev/full) is written
// in place, since it cannot be replaced.
class TextFileWriter
{
public:
    explicit TextFileWriter(const QString &path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    void write(const QString &text);
    void write(QByteArrayView bytes);
    void writeLineEnd();
    void writeLine(const QString &text);

    // Writes out what is buffered and closes the file; the place of the
    // target is still untouched. Every write failure shows here at the latest.
    void close();
    // Closes the file if still open and moves it into place.
    void commit();

private:
    void flushBuffer();
    void writeOut(QByteArrayView bytes);
    void discard() noexcept;

    QByteArray m_target;    // resolved target, also the key of the open-file set
    QByteArray m_temporary; // empty when writing the target in place
    QByteArray m_buffer;
    int m_fd = -1;
};

// Reads a text file line by line. A line ends at CR LF, LF or CR.
class TextFileReader
{
public:
    explicit TextFileReader(const QString &path);
    ~TextFileReader();
    TextFileReader(const TextFileReader &) = delete;
    TextFileReader &operator=(const TextFileReader &) = delete;

    bool atEnd();
    // The next line without its line end; empty at the end of the file.
    QString readLine();

private:
    bool fill();

    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_eof = false;
};

// The first line of a file (empty for an empty file).
QString readFirstLine(const QString &path);
