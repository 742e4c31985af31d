#pragma once

#include <QString>

namespace norvu {

// A bare file name: no separators, not "." or "..", no control characters.
bool IsPlainFileName(const QString& name);

// The name of an entry of folder matching name, exactly or else ignoring case (names reach
// us lower-cased or typed by hand, while Linux file systems tell case apart); empty when
// there is none or when name is not a plain file name, so nothing outside folder is found.
QString FindFolderEntry(const QString& folder, const QString& name);

} // namespace norvu
