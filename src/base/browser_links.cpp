/*
 * Turns an address a user wrote into one for the web browser and opens it. IsWebAddress admits
 * only a fixed set of prefixes, RewriteWebAddress completes the scheme, slashes and host,
 * BrowserUrl combines the two, and OpenWebLink opens the result only for http, https or ftp.
 */
#include "base/browser_links.h"

#include <QDesktopServices>
#include <QUrl>

namespace norvu {

namespace {

// Must start with an ASCII letter, then only ASCII letters, digits, "+", "-" or ".": "host"
// qualifies, "1x" does not.
bool IsSchemeName(QStringView name) {
    if (name.isEmpty() || !name[0].isLetter() || name[0].unicode() > 0x7F)
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.';
        if (!allowed)
            return false;
    }
    return true;
}

bool IsBrowserScheme(const QString& scheme) {
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp";
}

} // namespace

bool IsWebAddress(const QString& address) {
    static const char* const starts[] = {"http://", "https://", "ftp://", "www."};
    for (const char* start : starts) {
        if (address.startsWith(QLatin1StringView(start), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The scheme counts only when it is followed by "/" (so "host:8080/x" and a colon later
// in a path are not taken for one), and the slashes only right after it.
QString RewriteWebAddress(const QString& address) {
    QString rest = address;
    rest.replace(u'\\', u'/');

    QString scheme;
    const qsizetype colon = rest.indexOf(u':');
    if (colon > 0 && IsSchemeName(QStringView(rest).first(colon)) && colon + 1 < rest.size() &&
        rest[colon + 1] == u'/') {
        scheme = rest.first(colon + 1);
        rest.remove(0, colon + 1);
    }

    QString slashes;
    if (rest.startsWith(u"///")) {
        slashes = QStringLiteral("///");
        rest.remove(0, 3);
    } else if (rest.startsWith(u"//")) {
        // For "//Example.com" there is no further slash, so the rest is all host: slashes becomes
        // "//Example.com/" and rest empties.
        const qsizetype hostEnd = rest.indexOf(u'/', 2);
        const QString host = hostEnd < 0 ? rest.sliced(2) : rest.sliced(2, hostEnd - 2);
        if (!host.isEmpty()) {
            slashes = QStringLiteral("//") + host + QStringLiteral("/");
            rest.remove(0, hostEnd < 0 ? rest.size() : hostEnd + 1);
        }
    }

    if (scheme.isEmpty())
        scheme = QStringLiteral("http:");
    if (slashes.isEmpty())
        slashes = QStringLiteral("//");
    return scheme.toLower() + slashes + rest;
}

QUrl BrowserUrl(const QString& address) {
    if (!IsWebAddress(address))
        return {};
    // "www.a:/x" would read as the scheme "www.a"; a www. address is always http.
    const bool bare = address.startsWith(u"www.", Qt::CaseInsensitive);
    return QUrl(RewriteWebAddress(bare ? QStringLiteral("http://") + address : address),
                QUrl::TolerantMode);
}

void OpenWebLink(const QString& address, const std::function<void(const QString&)>& addStatus) {
    if (!IsWebAddress(address))
        return;
    const QUrl url = BrowserUrl(address);
    // A valid URL with another scheme is dropped silently; an invalid one falls through to the
    // browser message.
    if (url.isValid() && !IsBrowserScheme(url.scheme()))
        return;
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        if (addStatus)
            addStatus(QStringLiteral("Unable to find Browser."));
    }
}

} // namespace norvu
