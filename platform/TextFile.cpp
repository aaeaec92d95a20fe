/*
 * Writes and reads text through POSIX descriptors with a 64 KiB buffer on each side, and turns
 * errno values into Error messages. A writer resolves its target, enters it in a process-wide set
 * of open targets, gathers output in its buffer and, on commit, flushes, closes and renames the
 * temporary file over the target. Without a commit, the destructor cleans up through discard(). A
 * reader refills its buffer through fill(), on which both the end test and the line splitting
 * rest.
 */
#include "platform/TextFile.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 64 * 1024;
constexpr int SharingViolation = 32;

// Files this process holds open for writing, by resolved path.
QSet<QByteArray> &filesOpenForWriting()
{
    static QSet<QByteArray> files;
    return files;
}

// The messages of the file layer, chosen the way the original platform chose
// them for its error codes 2 to 5.
Error fileError(int osError)
{
    switch (osError) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return Error(QStringLiteral("File access denied"));
    case EMFILE:
    case ENFILE:
        return Error(QStringLiteral("Too many open files"));
    default:
        return Error(QStringLiteral("I/O error %1").arg(osError));
    }
}

Error invalidFilename()
{
    return Error(QStringLiteral("Invalid filename"));
}

// A missing folder on the way to a file: the platform's "path not found".
Error missingEntryError(int osError)
{
    return osError == ENOENT || osError == ENOTDIR ? invalidFilename() : fileError(osError);
}

QByteArray resolvedFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        throw missingEntryError(errno);
    // realpath() also accepts a plain file: for "a.txt/b" the folder part is "a.txt", which this
    // test rejects.
    struct stat info {};
    if (::stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))
        throw invalidFilename();
    return QByteArray(resolved);
}

QByteArray joined(const QByteArray &folder, const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

int temporaryCounter = 0;

}

TextFileWriter::TextFileWriter(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const QByteArray folder = resolvedFolder(path);
    struct stat info {};
    const bool exists = ::stat(native.constData(), &info) == 0;
    if (!exists && errno != ENOENT)
        throw missingEntryError(errno);
    if (exists && S_ISDIR(info.st_mode))
        throw fileError(EISDIR);

    // Following links here makes a commit replace the file a link points to, not the link, and
    // gives two spellings of one path the same key in the open set.
    if (exists) {
        char resolved[PATH_MAX];
        if (!::realpath(native.constData(), resolved))
            throw fileError(errno);
        m_target = resolved;
    } else {
        m_target = joined(folder, path);
    }
    if (filesOpenForWriting().contains(m_target))
        throw fileError(SharingViolation);

    if (exists && !S_ISREG(info.st_mode)) {
        // Without O_NONBLOCK, opening a pipe that has no reader would hang; the flag is dropped
        // again afterwards so that writes wait as usual.
        m_fd = ::open(m_target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            throw fileError(errno);
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        // A rename needs write permission on the folder, not on the file, so a read-only target
        // has to be refused here.
        if (exists && ::access(m_target.constData(), W_OK) != 0)
            throw fileError(errno);
        // The temporary file shares the target's folder, as rename() cannot cross file systems.
        // For "/data/out.txt" and process 412 the first name is "/data/.out.txt.412-1.tmp"; the
        // target's part is cut to 100 bytes to leave room for the rest.
        const QByteArray targetFolder = m_target.left(m_target.lastIndexOf('/') + 1);
        const QByteArray targetName = m_target.mid(m_target.lastIndexOf('/') + 1).left(100);
        do {
            m_temporary = targetFolder + '.' + targetName + '.' + QByteArray::number(::getpid()) + '-'
                          + QByteArray::number(++temporaryCounter) + ".tmp";
            m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EEXIST);
        if (m_fd < 0) {
            const int error = errno;
            m_temporary.clear();
            throw missingEntryError(error);
        }
        if (exists)
            ::fchmod(m_fd, info.st_mode & 07777);
    }
    filesOpenForWriting().insert(m_target);
    m_buffer.reserve(BufferSize);
}

TextFileWriter::~TextFileWriter()
{
    discard();
}

void TextFileWriter::write(const QString &text)
{
    write(QByteArrayView(text.toLocal8Bit()));
}

void TextFileWriter::write(QByteArrayView bytes)
{
    Q_ASSERT(m_fd >= 0);
    // Flushing first keeps the byte order: with 65000 bytes held and 1000 more, the 65000 go out
    // and the 1000 are held. A piece of 65536 bytes or more skips the buffer.
    if (m_buffer.size() + bytes.size() > BufferSize)
        flushBuffer();
    if (bytes.size() >= BufferSize)
        writeOut(bytes);
    else
        m_buffer.append(bytes);
}

void TextFileWriter::writeLineEnd()
{
    write(QByteArrayView("\r\n", 2));
}

void TextFileWriter::writeLine(const QString &text)
{
    write(text);
    writeLineEnd();
}

void TextFileWriter::close()
{
    if (m_fd < 0)
        return;
    flushBuffer();
    // The member is reset before the call, so a failed close is not tried again by discard() on a
    // number that may be in use elsewhere.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        throw fileError(errno);
}

void TextFileWriter::commit()
{
    Q_ASSERT(!m_target.isEmpty());
    close();
    if (!m_temporary.isEmpty()) {
        // When this throws, both names are still set, and the destructor removes the temporary
        // file and the set entry.
        if (::rename(m_temporary.constData(), m_target.constData()) != 0)
            throw fileError(errno);
        m_temporary.clear();
    }
    filesOpenForWriting().remove(m_target);
    m_target.clear();
}

void TextFileWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    writeOut(m_buffer);
    m_buffer.clear();
}

void TextFileWriter::writeOut(QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw fileError(errno);
        if (written == 0)
            throw fileError(ENOSPC);
        data += written;
        left -= written;
    }
}

void TextFileWriter::discard() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    if (!m_target.isEmpty())
        filesOpenForWriting().remove(m_target);
    m_target.clear();
}

TextFileReader::TextFileReader(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        if (error != ENOENT)
            throw missingEntryError(error);
        // ENOENT can also mean a missing folder; this call then throws "Invalid filename", and its
        // result is not needed.
        resolvedFolder(path);
        throw Error(QStringLiteral("File not found"));
    }
    struct stat info {};
    // Opening a folder for reading succeeds, so it is caught here, and closed here because the
    // destructor of a throwing constructor does not run.
    if (::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw fileError(EISDIR);
    }
}

TextFileReader::~TextFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TextFileReader::fill()
{
    if (m_position < m_buffer.size())
        return true;
    if (m_eof)
        return false;
    m_buffer.resize(BufferSize);
    m_position = 0;
    ssize_t got = 0;
    do {
        got = ::read(m_fd, m_buffer.data(), static_cast<size_t>(BufferSize));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        const int error = errno;
        // The resized buffer holds no file data; left in place, the next call would hand it out as
        // unread bytes.
        m_buffer.clear();
        throw fileError(error);
    }
    m_buffer.resize(got);
    m_eof = got == 0;
    return got > 0;
}

bool TextFileReader::atEnd()
{
    return !fill();
}

QString TextFileReader::readLine()
{
    QByteArray line;
    while (fill()) {
        const char *begin = m_buffer.constData() + m_position;
        const char *end = m_buffer.constData() + m_buffer.size();
        const char *stop = begin;
        while (stop != end && *stop != '\r' && *stop != '\n')
            ++stop;
        line.append(begin, stop - begin);
        m_position += stop - begin;
        if (stop == end)
            continue;
        const bool carriageReturn = *stop == '\r';
        ++m_position;
        // The LF of a CR LF may lie in the next block, so fill() is asked before looking.
        // "ab\r\ncd" gives "ab", then "cd".
        if (carriageReturn && fill() && m_buffer[m_position] == '\n')
            ++m_position;
        break;
    }
    // Decoding waits for the whole line, so a multibyte character split between two blocks stays
    // intact.
    return QString::fromLocal8Bit(line);
}

QString readFirstLine(const QString &path)
{
    TextFileReader reader(path);
    return reader.readLine();
}
