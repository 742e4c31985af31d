#pragma once

#include <QString>

namespace norvu {

// Certificates the user chose to trust although they failed verification: the file
// tlspins.txt in the program folder, one "host:port fingerprint" per line (the SHA-256
// fingerprint as "AB:CD:..."). A pin holds for that host and port only, and a certificate
// that changes is asked about again.
class TlsPins {
public:
    // Lines read from the file; the rest is left out (the file is ours, a line per server).
    static constexpr int kMaxPins = 1000;

    explicit TlsPins(QString path) : path_(std::move(path)) {}

    // The pinned fingerprint for host and port, empty when none.
    QString Pinned(const QString& host, quint16 port) const;
    // Pins fingerprint for host and port, replacing an earlier pin; false when the file
    // could not be written (the pin then holds for nothing).
    bool Pin(const QString& host, quint16 port, const QString& fingerprint);

private:
    QString path_;
};

} // namespace norvu
