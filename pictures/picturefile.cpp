/*
 * Reads a regular file into memory through one descriptor: open, check its kind and size,
 * allocate, then read until that size or the end. The checks ask the descriptor, not the path, so
 * they hold for the very file being read. Failed system calls end in refuse(), which throws a
 * PictureError naming the full path.
 */
#include "picturefile.h"

#include "pictureerror.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PictureFile {

namespace {

std::string trimmedReason(std::string reason)
{
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

[[noreturn]] void refuse(const std::string &path, const std::string &reason)
{
    throw PictureError("Cannot open file \"" + fullPath(path) + "\". " + trimmedReason(reason));
}

[[noreturn]] void refuseWithErrno(const std::string &path, int error)
{
    refuse(path, std::strerror(error));
}

// Closes on every way out of read(), throws included; a copy would close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { ::close(fd); }
    const int fd;
};

} // namespace

std::string fullPath(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

QByteArray read(const std::string &path)
{
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        refuseWithErrno(path, errno);
    const FileDescriptor file(fd);

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        refuseWithErrno(path, errno);
    // Opening a directory read-only succeeds, so its error is supplied here.
    if (S_ISDIR(status.st_mode))
        refuseWithErrno(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        refuse(path, "Not a regular file");
    if (status.st_size > MaxBytes)
        refuseWithErrno(path, EFBIG);

    const qint64 size = status.st_size;
    QByteArray content;
    try {
        // Left unfilled: truncate() below drops whatever the loop did not write.
        content = QByteArray(qsizetype(size), Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        refuseWithErrno(path, ENOMEM);
    }
    qint64 done = 0;
    while (done < size) {
        // One call may return less than asked: with 100 bytes wanted and 60 got, the next asks for
        // 40 at offset 60.
        const ssize_t got = ::read(fd, content.data() + done, size_t(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            refuseWithErrno(path, errno);
        }
        if (got == 0)
            break; // the file shrank since fstat: keep what is there
        done += got;
    }
    content.truncate(qsizetype(done));
    return content;
}

} // namespace PictureFile
