#pragma once

// The whole client, its main window offscreen, logged in to a real ngircd, with a second
// raw client ("the peer") on the same server. Each test gets fresh nicks and channels, so
// the one server of a test suite serves every test of it.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/ttextentry.h"
#include "handlers/inquiries.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace norvu::test {

class TalkNgircdTest : public ::testing::Test {
protected:
    // Our answer to a CTCP VERSION.
    static constexpr const char* kVersionReply = "NorvuIRC under test";

    // One server per test suite.
    static void SetUpTestSuite() {
        if (!NgircdServer::Available())
            return;
        server_ = new NgircdServer;
        if (!server_->Start()) {
            serverError_ = server_->Error().toStdString();
            delete server_;
            server_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_NE(server_, nullptr) << serverError_;
        const QByteArray serial = QByteArray::number(++serial_);
        nick = "norvu" + serial;
        peerNick = "Peer" + serial; // mixed case: replies must find it anyway
        channel = "#talk" + serial;
        folder.Write("norvu.ini", "[USER]\nnicks=" + nick + ",\nlastnick=" + nick +
                                      "\n[MESSAGES]\nversion=" + kVersionReply + "\nxversion=1\n");
        client = std::make_unique<Client>(folder.Path() + "/");
        window = std::make_unique<MainWindow>(*client);
        window->show(); // runs the start-up
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Two seconds at every look: the pace never holds a line back.
        WithoutSendPacing(client->Session(), 2000);
        QObject::connect(&client->Session(), &IrcSession::LineSent,
                         [this](const QByteArray& line) { sent.append(line); });
        ASSERT_TRUE(LogIn(*client, server_->Port())) << Status().join('\n').toStdString();
        ASSERT_TRUE(peer.Connect(server_->Port(), peerNick));
    }

    void TearDown() override {
        if (window)
            window->close(); // the shut-down: QUIT frees the nick
        window.reset();
        client.reset();
    }

    quint16 Port() const { return server_->Port(); }
    ChatRegistry& Chats() { return client->Chats(); }
    const QStringList& Status() const { return client->Status().Lines(); }

    // We join the channel first (so we are its operator), then the peer; returns our chat
    // once both are in its nick list.
    Tpickeritem* JoinWithPeer(const QByteArray& name) {
        Chats().JoinChannel(name);
        if (!WaitUntil([&] { return Chats().FindChannelChat(name) != nullptr; }))
            return nullptr;
        Tpickeritem* chat = Chats().FindChannelChat(name);
        if (!WaitUntil([&] { return chat->channel.ownRank == "op"; }))
            return nullptr;
        peer.Send("JOIN " + name);
        if (!WaitUntil([&] { return chat->nicks.Count() == 2; }))
            return nullptr;
        return chat;
    }

    ChatWindow* WindowOf(Tpickeritem* chat) const {
        return qobject_cast<ChatWindow*>(window->Chats().PageOf(chat));
    }

    // Shows the chat and types into its entry as the user would, then presses Enter.
    // Ctrl-letter keys go in with TypeKey.
    void Type(Tpickeritem* chat, const QString& text, bool enter = true) {
        client->Picker().Select(chat);
        ChatWindow* chatWindow = WindowOf(chat);
        ASSERT_NE(chatWindow, nullptr);
        QWidget& entry = chatWindow->Entry();
        entry.setFocus();
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(&entry, char(ch.unicode()));
            else // no key code for it: the text alone, as an input method delivers it
                QTest::sendKeyEvent(QTest::Click, &entry, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
        if (enter)
            QTest::keyClick(&entry, Qt::Key_Return);
    }
    void TypeKey(Tpickeritem* chat, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        client->Picker().Select(chat);
        ChatWindow* chatWindow = WindowOf(chat);
        ASSERT_NE(chatWindow, nullptr);
        QTest::keyClick(&chatWindow->Entry(), key, modifiers);
    }

    QString EntryText(Tpickeritem* chat) const { return WindowOf(chat)->Entry().toPlainText(); }

    // The waits: each bounded; a failure shows what arrived instead.
    ::testing::AssertionResult WaitForChatLine(Tpickeritem* chat, const QString& line) {
        if (WaitUntil([&] { return ChatLines(chat).contains(line); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "missing chat line \"" << line.toStdString() << "\" in:\n"
               << ChatLines(chat).join('\n').toStdString();
    }
    // We sent exactly this line to the server.
    ::testing::AssertionResult WaitForSent(const QByteArray& line) {
        if (WaitUntil([&] { return sent.contains(line); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "not sent: \"" << line.toStdString() << "\"; sent:\n"
               << sent.join('\n').toStdString();
    }
    ::testing::AssertionResult WaitForStatus(const QString& line) {
        if (WaitUntil([&] { return Status().contains(line); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "missing status line \"" << line.toStdString() << "\" in:\n"
               << Status().join('\n').toStdString();
    }
    // The peer receives text (anywhere in a line from the server).
    ::testing::AssertionResult WaitForPeer(const QByteArray& text) {
        if (peer.WaitFor(text))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the peer did not get \"" << text.toStdString() << "\"; it got:\n"
               << peer.Received().toStdString();
    }
    // The first whole line the peer received that contains text (without CR LF), waiting
    // for it; empty when none came.
    QByteArray PeerLineWith(const QByteArray& text) {
        if (!peer.WaitFor(text))
            return {};
        const QByteArrayList lines = peer.Received().split('\n');
        for (const QByteArray& line : lines) {
            if (line.contains(text))
                return line.trimmed();
        }
        return {};
    }

    TempProgramFolder folder;
    std::unique_ptr<Client> client;
    std::unique_ptr<MainWindow> window;
    IrcPeer peer;
    QByteArray nick;
    QByteArray peerNick;
    QByteArray channel;
    QByteArrayList sent; // every line we sent, without CR LF

private:
    static inline NgircdServer* server_ = nullptr;
    static inline std::string serverError_;
    static inline int serial_ = 0;
};

} // namespace norvu::test
