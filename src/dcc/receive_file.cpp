/*
 * Writes an incoming file through a raw descriptor. Create makes a new file only where none
 * exists, OpenForResume reopens one whose length equals the agreed position, and Write loops until
 * every byte is out. ResumableSize tells whether a partial file can be resumed against an offer.
 */
#include "dcc/receive_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvu {

bool ReceiveFile::Create(const QString& path) {
    Close();
    // O_EXCL fails if the path exists and O_NOFOLLOW if it is a symbolic link, so nothing already
    // there is overwritten.
    fd_ = ::open(QFile::encodeName(path).constData(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool ReceiveFile::OpenForResume(const QString& path, quint64 position) {
    Close();
    fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat info {};
    // Resumes only when the file is exactly as long as the position, so the new bytes leave no gap
    // and no overlap.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || quint64(info.st_size) != position ||
        ::lseek(fd_, off_t(position), SEEK_SET) < 0) {
        Close();
        return false;
    }
    return true;
}

bool ReceiveFile::Write(const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(size));
        // An interrupted write is retried, while a write of zero bytes counts as failure.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

void ReceiveFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::optional<quint64> ResumableSize(const QString& path, quint64 offeredSize) {
    struct stat info {};
    // lstat does not follow a link. An empty file, or one as large as the offer or larger, has
    // nothing to resume.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size <= 0 || quint64(info.st_size) >= offeredSize)
        return std::nullopt;
    return quint64(info.st_size);
}

} // namespace norvu
