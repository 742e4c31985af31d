#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace norvu::test {

// Bytes a file transfer cannot pass by luck: every value, no pattern; the same for a seed.
inline QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& c : bytes)
        c = char(generator.generate());
    return bytes;
}

} // namespace norvu::test
