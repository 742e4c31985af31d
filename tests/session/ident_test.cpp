#include "base/status_history.h"
#include "session/ident_responder.h"
#include "session/raw_data.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::WaitUntil;

TEST(IdentResponder, AnswersOneRequestThenStops) {
    StatusHistory status;
    RawData raw(status);
    raw.SetShowRawData(true);
    QSignalSpy shown(&raw, &RawData::LineShown);
    IdentResponder ident(status, raw);
    ident.Start(0, "  norvu ");
    ASSERT_TRUE(ident.IsListening());
    const quint16 port = ident.ServerPort();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write("6667, 1234\r\n");
    ASSERT_TRUE(WaitUntil([&] { return client.canReadLine(); }));
    EXPECT_EQ(client.readLine(), "6667, 1234: USERID : UNIX : norvu\r\n");
    EXPECT_FALSE(ident.IsListening());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).at(0).toString(), "6667, 1234");
    EXPECT_EQ(shown.at(1).at(0).toString(), "6667, 1234: USERID : UNIX : norvu");
    EXPECT_TRUE(shown.at(1).at(1).toBool());

    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(500) && late.waitForReadyRead(300));
}

TEST(IdentResponder, PortInUseGivesOneStatusLineAndNoAnswer) {
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, 0));
    StatusHistory status;
    RawData raw(status);
    IdentResponder ident(status, raw);
    ident.Start(occupant.serverPort(), "id");
    EXPECT_FALSE(ident.IsListening());
    ASSERT_EQ(status.Lines().size(), 1);
    EXPECT_TRUE(status.Last().startsWith("Ident server not started"))
        << status.Last().toStdString();
    ident.Stop(); // harmless when not listening
}

TEST(IdentResponder, ReplyFormat) {
    EXPECT_EQ(IdentResponder::Reply(" 113 , 6667 \r\n", " me "), "113 , 6667: USERID : UNIX : me");
}
