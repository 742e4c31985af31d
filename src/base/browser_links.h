#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace norvu {

// Makes a complete address of what a user wrote: a missing scheme becomes "http:", a
// missing "//" is added, a bare host gets its "/", the scheme is lower-cased (the rest
// keeps its case) and backslashes become slashes. "www.a.org/x" gives
// "http://www.a.org/x"; "HTTP://Example.com" gives "http://Example.com/".
QString RewriteWebAddress(const QString& address);

// True when an address may go to the browser: it starts with http://, https://, ftp:// or
// www. (ignoring case). An address with any other scheme (file:, javascript:, a scheme
// some local program registered) is not opened, whatever else it contains.
bool IsWebAddress(const QString& address);

// The address the browser would be given for what a user wrote: empty for no web address,
// otherwise the rewritten one (a www. address always as http). It may be invalid.
QUrl BrowserUrl(const QString& address);

// Opens the rewritten address in the user's web browser. An address that is no web address
// is not opened and nothing is said. When opening fails, addStatus (when set) gets
// "Unable to find Browser.".
void OpenWebLink(const QString& address, const std::function<void(const QString&)>& addStatus);

} // namespace norvu
