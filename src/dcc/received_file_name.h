#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace norvu {

// The name an offered file is saved under, inside the received-files folder whatever the
// peer wrote: the last path component (after "/" or "\"), quotes stripped, control
// characters as "_", at most kMaxNameBytes of UTF-8. Nothing for "", "." and "..".
inline constexpr int kMaxReceivedNameBytes = 255;
std::optional<QString> SafeReceivedName(const QByteArray& offered);

// folder/name when nothing is there and busy() does not hold it, else the first free of
// name.1, name.2, ...: an offer never replaces a file. busy names the paths other
// transfers are writing. Nothing when no free name was found.
std::optional<QString> UnusedReceivePath(const QString& folder, const QString& name,
                                         const std::function<bool(const QString&)>& busy);

} // namespace norvu
