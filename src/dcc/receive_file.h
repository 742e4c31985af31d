#pragma once

#include <QString>
#include <optional>

namespace norvu {

// The file a receive writes into, written without a buffer of ours: what write() took is
// what the file holds, so a full disk shows at once.
class ReceiveFile {
public:
    ReceiveFile() = default;
    ReceiveFile(const ReceiveFile&) = delete;
    ReceiveFile& operator=(const ReceiveFile&) = delete;
    ~ReceiveFile() { Close(); }

    // A new file; never one that exists, never through a symlink.
    bool Create(const QString& path);
    // The file the user chose to resume: it must be a regular file of exactly position
    // bytes, written on from its end.
    bool OpenForResume(const QString& path, quint64 position);
    // False when not all of it could be written (a full disk, a file size limit).
    bool Write(const char* data, qint64 size);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The size of a regular file at path when it is shorter than the offered size and not
// empty, so that a resume has something to continue; nothing otherwise.
std::optional<quint64> ResumableSize(const QString& path, quint64 offeredSize);

} // namespace norvu
