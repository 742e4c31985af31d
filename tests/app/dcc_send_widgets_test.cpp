// The "Sending" page offscreen in the main window, over real transfers on loopback.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "dcc/dcc_offer.h"
#include "dcc/dcc_sends.h"
#include "dcc/widgets/dcc_send_page.h"
#include "support/fake_link_client.h"
#include "support/wait_until.h"
#include "tree_rows.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

TEST(SendingPage, ShowsTheSendsOfTheFilesPageAndItsButtonsActOnTheirRows) {
    FakeLinkClient world;
    auto window = std::make_unique<MainWindow>(*world.client);
    window->show();
    world.Session().SetClock([now = qint64(0)]() mutable { return now += 10000; });
    world.LogIn();
    DccSendPage* page = window->Chats().SendPage();
    ASSERT_NE(page, nullptr);
    QTreeWidget& list = *page->List();
    QStringList titles;
    for (int c = 0; c < list.columnCount(); ++c)
        titles.append(list.headerItem()->text(c));
    EXPECT_EQ(titles, (QStringList{"Destination", "File Name", "Completed", "Size", "Sent",
                                   "K/sec.", "Status"}));
    EXPECT_EQ(list.columnWidth(6), 300);

    QSignalSpy asked(page, &DccSendPage::SendFileRequested);
    page->SendButton()->click();
    EXPECT_EQ(asked.count(), 1);

    ASSERT_TRUE(world.folder.Write("hello.txt", "hello"));
    DccSends& sends = world.client->DccSendList();
    sends.StartSend("bob", QStringLiteral("hello.txt"), world.folder.Path());
    sends.StartSend("cid", QStringLiteral("hello.txt"), world.folder.Path());
    const QByteArrayList lines = world.link->TakeLines();
    ASSERT_EQ(lines.size(), 4);
    const QList<QByteArray> words = lines[1].chopped(1).split(' ');
    QTcpSocket bob;
    bob.connectToHost(QHostAddress::LocalHost, quint16(words.value(words.size() - 2).toUInt()));
    QObject::connect(&bob, &QTcpSocket::readyRead,
                     [&] { bob.write(DccAcknowledgement(quint64(bob.readAll().size()))); });

    page->Refresh();
    ASSERT_TRUE(WaitUntil([&] {
        page->Refresh();
        return list.topLevelItemCount() == 2 && list.topLevelItem(1)->text(6) == u"Done.";
    }));
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"bob", "hello.txt", "100%", "5", "5",
                                              list.topLevelItem(1)->text(5), "Done."}));
    EXPECT_EQ(list.topLevelItem(1)->textAlignment(3), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(RowTexts(list, 0), (QStringList{"cid", "hello.txt", "---", "5", "---", "---",
                                              "Looking...120 sec. to Timeout"}));

    // Dead rows go; the selected live one goes with its transfer.
    page->RemoveDeadButton()->click();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    list.topLevelItem(0)->setSelected(true);
    page->RemoveButton()->click();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(sends.LiveCount(), 0);
}

} // namespace
} // namespace norvu::test
