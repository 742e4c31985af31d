/*
 * Checks how bare or odd web addresses are rewritten into full URLs, and how OpenWebLink passes
 * them to QDesktopServices or reports failure through a status callback. Each test registers a URL
 * handler object so no real browser opens, and unregisters it so later tests are not affected.
 * Which handler gets called, and what was opened, show the rewritten address and which schemes may
 * leave the program.
 */
#include "base/browser_links.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace norvu {
namespace {

TEST(BrowserLinks, AddressRewriting) {
    const QString longPath = QString(300, u'a');
    const struct {
        QString address;
        QString expected;
    } cases[] = {
        {"www.example.com/path", "http://www.example.com/path"},
        {"HTTP://Example.COM/Path", "http://Example.COM/Path"},
        {"http://example.com", "http://example.com/"},
        {"https://Example.com/A?B=C", "https://Example.com/A?B=C"},
        {"ftp://files.example.org/pub/x.tgz", "ftp://files.example.org/pub/x.tgz"},
        {"file:///home/user/page.html", "file:///home/user/page.html"},
        {"http:\\\\example.com\\a\\b", "http://example.com/a/b"},
        {"www.example.com\\dir", "http://www.example.com/dir"},
        // A port or a colon in the path is no scheme.
        {"www.example.com:8080/x", "http://www.example.com:8080/x"},
        {"www.wikipedia.org/wiki/Special:Random", "http://www.wikipedia.org/wiki/Special:Random"},
        // Slashes later in the address are left alone.
        {"www.a.org/go?to=http://b.org/", "http://www.a.org/go?to=http://b.org/"},
        // Not cut at 255 characters.
        {"www.example.com/" + longPath, "http://www.example.com/" + longPath},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RewriteWebAddress(c.address), c.expected) << c.address.toStdString();
}

// QDesktopServices calls the slot by its name "Open" with the URL, so every opened address is
// collected instead of reaching a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

TEST(BrowserLinks, OpensTheRewrittenAddress) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    QStringList status;
    OpenWebLink(QStringLiteral("www.Example.com/Case"), [&](const QString& s) { status << s; });
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.opened.size(), 1);
    // The host is case-blind (Qt lower-cases it); the path keeps its case.
    EXPECT_EQ(catcher.opened[0].toString(), QStringLiteral("http://www.example.com/Case"));
    EXPECT_TRUE(status.isEmpty());
}

// Only http, https and ftp reach the browser; anything else is dropped without a word.
TEST(BrowserLinks, OnlyWebSchemesAreOpened) {
    UrlCatcher catcher;
    const QStringList schemes = {"http", "https", "ftp", "file", "javascript", "www.a", "smb"};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    QStringList status;
    const auto addStatus = [&](const QString& s) { status << s; };
    for (const char* address :
         {"file:///etc/passwd#www.example.org", "javascript:alert(1)//www.a.org",
          "smb://host/share", " http://a.org", "www.a:/x", "HTTPS://b.org/", "ftp://c.org/f",
          "www.d.org"})
        OpenWebLink(QString::fromUtf8(address), addStatus);
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    QStringList opened;
    for (const QUrl& url : catcher.opened)
        opened << url.toString();
    EXPECT_EQ(opened, (QStringList{"http://www.a/x", "https://b.org/", "ftp://c.org/f",
                                   "http://www.d.org/"}));
    EXPECT_TRUE(status.isEmpty());
}

// The slot named here does not exist, so the call fails and the one failure message is reported.
TEST(BrowserLinks, FailureIsReported) {
    UrlCatcher catcher;
    // A handler that cannot be called makes opening fail, as a missing browser would.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "NoSuchSlot");
    QStringList status;
    OpenWebLink(QStringLiteral("www.example.com"), [&](const QString& s) { status << s; });
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(status, QStringList{QStringLiteral("Unable to find Browser.")});
}

} // namespace
} // namespace norvu

#include "browser_links_test.moc"
