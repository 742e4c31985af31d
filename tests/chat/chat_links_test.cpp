// Which tokens are links, of what kind, and what a click hands on.
#include "chat/chat_links.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

struct LinkCase {
    const char* line;
    const char* pointAt; // a word of the line
    LinkKind kind;
    const char* target;
    const char* token = nullptr;
};

const LinkCase kLinks[] = {
    {"see (www.Example.org/A). ok", "(www.Example.org/A). ", LinkKind::Web, "www.Example.org/A",
     "(www.Example.org/A)."},
    {"at \"https://a.org/x?y=1\", ok", "\"https://a.org/x?y=1\", ", LinkKind::Web,
     "https://a.org/x?y=1"},
    {"get ftp://files.org/pub", "ftp://files.org/pub", LinkKind::Web, "ftp://files.org/pub"},
    {"HTTP://LOUD.ORG", "HTTP://LOUD.ORG", LinkKind::Web, "HTTP://LOUD.ORG"},
    {"join #norvu now", "#norvu ", LinkKind::Channel, "#norvu"},
    {"join @#ops", "@#ops", LinkKind::Channel, "#ops"},
    {"join +#voiced", "+#voiced", LinkKind::Channel, "#voiced"},
    {"<bob> !bob tune.MID", "tune.MID", LinkKind::Wav, "tune.MID"},
    {"x tune.wav", "tune.wav", LinkKind::None, ""}, // no one to ask for it
    {"<alice> hello", "<alice> ", LinkKind::Nick, "alice"},
    {"<> hello", "<> ", LinkKind::None, ""},
    {"just words", "words", LinkKind::None, ""},
    {"mail a#b", "a#b", LinkKind::None, ""},
};

int FindWord(const ChatTextModel& model, const QString& text) {
    for (int i = 0; i < model.WordCount(); ++i) {
        if (model.WordText(i) == text)
            return i;
    }
    return -1;
}

TEST(ChatLinks, Classification) {
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.line);
        ChatTextModel model;
        model.SetViewSize(2000, 400);
        model.addline(1, QString::fromUtf8(c.line));
        // The word holding the first character of pointAt (long tokens are cut in several).
        const qsizetype offset = QString::fromUtf8(c.line).indexOf(QString::fromUtf8(c.pointAt));
        ASSERT_GE(offset, 0);
        int word = 0;
        for (qsizetype seen = model.WordText(0).size(); seen <= offset; ++word)
            seen += model.WordText(word + 1).size();
        const ChatLink link = FindLink(model, word);
        EXPECT_EQ(link.kind, c.kind);
        if (c.kind != LinkKind::None) {
            EXPECT_EQ(link.target, QString::fromUtf8(c.target));
        }
        if (c.token) {
            EXPECT_EQ(link.token, QString::fromUtf8(c.token));
        }
    }
}

// A line from the network, clicked: what reaches the server or the browser. Only a web
// address of the browser's schemes opens, only a channel that can be joined on its own is
// joined and only one nick gets a private chat.
TEST(ChatLinks, HostileTokensReachOnlySafeActions) {
    const struct {
        const char* announced; // the server's 005 tokens ("" for the common servers)
        const char* token;
        const char* action; // "" when the click does nothing
    } cases[] = {
        {"", "#help,0", "join #help"},
        {"", "#a,#b", "join #a"},
        {"", ",#a", ""},
        {"", "#", ""},
        {"", "#,0", ""},
        {"", "@#ops", "join #ops"},
        {"", "+#voiced", "join #voiced"},
        {"", "&local", "join &local"},
        {"CHANTYPES=#", "&local", ""},
        {"CHANTYPES=#", "!abcdeops", ""},
        {"CHANTYPES=# STATUSMSG=~@", "~#staff", "join #staff"},
        {"", "<bob,#ops>", "chat bob"},
        {"", "<#ops>", ""},
        {"", "<&ops>", ""},
        {"", "<:bob>", ""},
        {"", "<bob!u@h>", ""},
        {"", "<*>", ""},
        {"", "<\tbob>", ""},
        {"", "<,bob>", ""},
        {"", "(https://a.org/x).", "open https://a.org/x"},
        {"", "WWW.A.ORG", "open WWW.A.ORG"},
        {"", "ftp://f.org/pub", "open ftp://f.org/pub"},
        {"", "file:///etc/passwd#www.example.org", ""},
        {"", "javascript:alert(1)//www.a.org", ""},
        {"", "xhttp://a.org", ""},
        {"", "mailto:me@www.a.org", ""},
        {"", "smb://host/http://a.org", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.announced) + " " + c.token);
        ServerTraits traits;
        traits.ReadSupportLine(c.announced);
        ChatTextModel model;
        model.SetViewSize(4000, 400);
        model.addline(1, QStringLiteral("say ") + QString::fromUtf8(c.token));
        QStringList done;
        ChatLinkActions actions;
        actions.joinChannel = [&](const QByteArray& channel) { done << "join " + channel; };
        actions.requestPrivateChat = [&](const QByteArray& nick) { done << "chat " + nick; };
        actions.askDccChat = [&](const QByteArray& nick) { done << "dcc " + nick; };
        actions.openWebLink = [&](const QString& address) { done << "open " + address; };
        actions.ownNick = [] { return QByteArray("me"); };
        actions.serverTraits = [&]() -> const ServerTraits& { return traits; };
        const ChatLink link = FindLink(model, model.WordCount() - 1, traits);
        EXPECT_EQ(link.IsLink(), *c.action != 0);
        ActOnLink(link, true, actions);
        EXPECT_EQ(done.join(u'|'), QString::fromUtf8(c.action));
    }
}

// A click acts only on what a link could have found, whatever the link record says.
TEST(ChatLinks, ActingChecksTheTargetAgain) {
    QStringList done;
    ChatLinkActions actions;
    actions.joinChannel = [&](const QByteArray& channel) { done << "join " + channel; };
    actions.requestPrivateChat = [&](const QByteArray& nick) { done << "chat " + nick; };
    actions.askDccChat = [&](const QByteArray& nick) { done << "dcc " + nick; };
    actions.openWebLink = [&](const QString& address) { done << "open " + address; };
    const struct {
        LinkKind kind;
        const char* target;
    } forged[] = {
        {LinkKind::Channel, "#a,0"},
        {LinkKind::Channel, "0"},
        {LinkKind::Web, "file:///etc/passwd"},
        {LinkKind::Nick, "bob,#ops"},
        {LinkKind::Nick, "#ops"},
    };
    for (const auto& f : forged) {
        ChatLink link;
        link.kind = f.kind;
        link.target = QString::fromUtf8(f.target);
        ActOnLink(link, true, actions);
        ActOnLink(link, false, actions);
    }
    EXPECT_TRUE(done.isEmpty()) << done.join(u'|').toStdString();
}

TEST(ChatLinks, TokenJoinsCutWordsButNotLines) {
    ChatTextModel model;
    model.SetViewSize(2000, 400);
    model.addline(1, QStringLiteral("end"));
    const QString address = QStringLiteral("www.example.org/") + QString(60, u'x');
    model.addline(1, address + QStringLiteral(" tail"));
    ASSERT_GT(model.WordCount(), 4); // the address is cut into several words
    const int last = FindWord(model, QStringLiteral("tail")) - 1;
    const ChatLink link = FindLink(model, last);
    EXPECT_EQ(link.kind, LinkKind::Web);
    EXPECT_EQ(link.token, address);
    EXPECT_EQ(link.firstWord, 1);
    EXPECT_EQ(link.lastWord, last);
}

// Tokens longer than any address are not links, however they are cut into words; the
// parentheses of a long tail are weighed once, not again for each one trimmed.
TEST(ChatLinks, OverlongTokensAreNoLinks) {
    const QString fits = QStringLiteral("www.example.org/") + QString(kMaxLinkToken - 16, u'x');
    const QString tooLong = fits + QStringLiteral("y");
    for (const auto& [token, isLink] : {std::pair{fits, true}, std::pair{tooLong, false}}) {
        ChatTextModel model;
        model.SetViewSize(2000, 400);
        model.addline(1, token + QStringLiteral(" tail"));
        const int last = FindWord(model, QStringLiteral("tail")) - 1;
        EXPECT_EQ(FindLink(model, last).IsLink(), isLink) << token.size();
        EXPECT_EQ(FindLink(model, 0).IsLink(), isLink) << token.size();
    }
    const QString wiki = QStringLiteral("www.a.org/Foo_(bar)");
    EXPECT_EQ(StripEnclosingPunctuation(wiki + QString(60000, u')')), wiki);
    EXPECT_EQ(StripEnclosingPunctuation(QStringLiteral("(") + wiki + QStringLiteral(").")), wiki);
}

TEST(ChatLinks, NickClickNeedsAnotherNick) {
    ChatTextModel model;
    model.SetViewSize(2000, 400);
    model.addline(1, QStringLiteral("<ME> hi"));
    const ChatLink link = FindLink(model, 0);
    QList<QByteArray> chats;
    ChatLinkActions actions;
    actions.requestPrivateChat = [&](const QByteArray& nick) { chats << nick; };
    actions.ownNick = [] { return QByteArray("me"); };
    ActOnLink(link, true, actions);
    EXPECT_TRUE(chats.isEmpty());
    actions.ownNick = [] { return QByteArray("other"); };
    ActOnLink(link, true, actions);
    EXPECT_EQ(chats, QList<QByteArray>{"ME"});
}

TEST(ChatLinks, Texts) {
    EXPECT_EQ(DccChatQuestion(QStringLiteral("bob")),
              QStringLiteral("Are you sure you want to Start a DCC Chat with bob?"));
    EXPECT_EQ(SoundRequestLine(QStringLiteral("bob"), QStringLiteral("a.wav")),
              QStringLiteral("- Requesting a.wav from bob."));
}

} // namespace
} // namespace norvu

namespace norvu {
namespace {

TEST(ChatLinks, PointerFindsLinksOnlyInsideTokens) {
    ChatTextModel model;
    model.SetViewSize(2000, 400);
    model.addline(1, QStringLiteral("hello www.example.org/") + QString(60, u'x') +
                         QStringLiteral(" world"));
    const int second = 2; // "hello ", then the address cut in pieces
    ASSERT_FALSE(model.EndsWithSpace(1));
    const int y = model.WordRect(second).center().y();
    // Where two pieces of the address meet there is no gap.
    const int joint = model.WordX(second);
    EXPECT_GE(model.LinkWordAt(QPoint(joint, y)), 0);
    EXPECT_GE(model.LinkWordAt(QPoint(joint - 1, y)), 0);
    // Next to a space there is.
    const int address = 1;
    EXPECT_EQ(model.LinkWordAt(QPoint(model.WordX(address) + 1, y)), -1);
    EXPECT_EQ(model.LinkWordAt(QPoint(model.WordX(address) - 2, y)), -1);
    EXPECT_EQ(model.LinkWordAt(QPoint(model.WordX(address) + 5, y)), address);
}

} // namespace
} // namespace norvu
