// The "Sending" page offscreen in the main window, over real transfers on loopback.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "dcc/dcc_offer.h"
#include "dcc/dcc_sends.h"
#include "dcc/widgets/dcc_send_page.h"
#include "dcc/widgets/select_files_dialog.h"
#include "support/fake_link_client.h"
#include "support/wait_until.h"
#include "tree_rows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpSocket>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

TEST(SendingPage, ShowsTheSendsOfTheFilesPageAndItsButtonsActOnTheirRows) {
    FakeLinkClient world;
    auto window = std::make_unique<MainWindow>(*world.client);
    window->show();
    // Every read of the session clock moves it on by 10000, so time passes without waiting.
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

    ASSERT_TRUE(world.folder.Write("hello.txt", "hello"));
    DccSends& sends = world.client->DccSendList();
    sends.StartSend("bob", QStringLiteral("hello.txt"), world.folder.Path());
    sends.StartSend("cid", QStringLiteral("hello.txt"), world.folder.Path());
    // Two sends make four lines. The second line carries the offer to bob; with its last byte
    // chopped, the port is its second-to-last word.
    const QByteArrayList lines = world.link->TakeLines();
    ASSERT_EQ(lines.size(), 4);
    const QList<QByteArray> words = lines[1].chopped(1).split(' ');
    QTcpSocket bob;
    bob.connectToHost(QHostAddress::LocalHost, quint16(words.value(words.size() - 2).toUInt()));
    // bob answers each read with an acknowledgement of that read's length.
    QObject::connect(&bob, &QTcpSocket::readyRead,
                     [&] { bob.write(DccAcknowledgement(quint64(bob.readAll().size()))); });

    // Rows are newest first: cid's send is row 0 and bob's is row 1.
    page->Refresh();
    ASSERT_TRUE(WaitUntil([&] {
        page->Refresh();
        return list.topLevelItemCount() == 2 && list.topLevelItem(1)->text(6) == u"Done.";
    }));
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"bob", "hello.txt", "100%", "5", "5",
                                              list.topLevelItem(1)->text(5), "Done."}));
    // Number columns are right-aligned.
    EXPECT_EQ(list.topLevelItem(1)->textAlignment(3), int(Qt::AlignRight | Qt::AlignVCenter));
    // Nobody connected for cid, so its numbers show as --- and its status counts toward a timeout.
    EXPECT_EQ(RowTexts(list, 0), (QStringList{"cid", "hello.txt", "---", "5", "---", "---",
                                              "Looking...120 sec. to Timeout"}));

    // Dead rows go; the selected live one goes with its transfer.
    page->RemoveDeadButton()->click();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    list.topLevelItem(0)->setSelected(true);
    page->RemoveButton()->click();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    // Removing the row also ended its transfer, leaving no live send.
    EXPECT_EQ(sends.LiveCount(), 0);
}

// "Send a File" opens the file selection; each chosen file is offered, in the list's order,
// and the dialog opens with the same nickname and folder next time.
TEST(SendingPage, SendAFileOffersEveryChosenFileToTheNickname) {
    FakeLinkClient world;
    auto window = std::make_unique<MainWindow>(*world.client);
    window->show();
    world.Session().SetClock([now = qint64(0)]() mutable { return now += 10000; });
    world.LogIn();
    ASSERT_TRUE(world.folder.Write("outbox/b.txt", "bb") &&
                world.folder.Write("outbox/a.txt", "a"));
    const QString outbox = world.folder.FilePath("outbox") + u'/';
    DccSendPage* page = window->Chats().SendPage();

    // Each click of Send a File opens a dialog found among the window's children.
    const auto open = [&] {
        page->SendButton()->click();
        return window->findChild<SelectFilesDialog*>();
    };
    SelectFilesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->NickField()->setText(QStringLiteral("bob"));
    ASSERT_TRUE(dialog->OpenFolder(outbox));
    // Both files are selected; they are offered in list order, a.txt first.
    dialog->FileList()->selectAll();
    dialog->SendButton()->click();

    const QList<DccSendRow>& rows = world.client->DccSendList().Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].fileName, u"a.txt"); // the first offered, now below the second
    EXPECT_EQ(rows[0].fileName, u"b.txt");
    EXPECT_EQ(rows[0].destination, u"bob");
    // Size is kept as text; bb is two bytes.
    EXPECT_EQ(rows[0].size, u"2");

    // Waiting until the old dialog is gone keeps findChild from returning it on the next open.
    ASSERT_TRUE(WaitUntil([&] { return window->findChild<SelectFilesDialog*>() == nullptr; }));
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->NickField()->text(), u"bob");
    EXPECT_EQ(dialog->Folder(), outbox);
    dialog->CancelButton()->click();
}

} // namespace
} // namespace norvu::test
