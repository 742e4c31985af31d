// The Ignore and Notify pages offscreen: what they show of the core's lists and what their
// buttons do.
#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "automation/notify_list.h"
#include "automation/widgets/ignore_page.h"
#include "automation/widgets/notify_page.h"
#include "base/asker.h"
#include "base/program_events.h"
#include "base/status_history.h"
#include "interfaces/dcc_chat_offerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace norvu {
namespace {

// Row collects one top-level row's texts, column by column. A missing row gives an empty list
// because the loop stops at once on a null item, so a bad row index fails the comparison instead
// of crashing.
QStringList Row(QTreeWidget* tree, int row) {
    QStringList texts;
    QTreeWidgetItem* item = tree->topLevelItem(row);
    for (int column = 0; item && column < tree->columnCount(); ++column)
        texts.append(item->text(column));
    return texts;
}

// Entries show sorted by name, so Abe comes before Pest, and an entry of 0 minutes reads
// "Permanent". Each Tick takes a minute off every timed entry, and an entry at zero leaves the
// list: 2 minutes, then "1 minute", then gone.
TEST(IgnorePage, ShowsTheListCountsDownAndDeletes) {
    StatusHistory status;
    ProgramEvents events;
    IgnoreList list(status, events);
    FloodProtection flood(list, status, events, {});
    IgnorePage page(list, flood, false, 10);
    page.show();
    // Both delete buttons follow the list: disabled while it is empty, enabled once it holds an
    // entry.
    EXPECT_FALSE(page.DeleteButton()->isEnabled());
    EXPECT_FALSE(page.DeleteAllButton()->isEnabled());
    EXPECT_EQ(page.List()->headerItem()->text(2), "Time Left");

    list.AddIgnore("Pest", "p@h", 2);
    list.AddIgnore("Abe", {}, 0);
    EXPECT_EQ(Row(page.List(), 0), (QStringList{"Abe", "", "Permanent"}));
    EXPECT_EQ(Row(page.List(), 1), (QStringList{"Pest", "p@h", "2 minutes"}));
    EXPECT_TRUE(page.DeleteButton()->isEnabled());
    list.Tick();
    EXPECT_EQ(Row(page.List(), 1).last(), "1 minute");
    // The second Tick brings Pest to zero. Only the permanent Abe stays, at row 0.
    list.Tick();
    EXPECT_EQ(page.List()->topLevelItemCount(), 1);

    // The duration chosen here is what a flood's entry gets.
    page.Duration()->setCurrentIndex(0);
    EXPECT_EQ(list.DurationChoice(), 0);

    // Deleting one selected entry writes a status line that names it.
    page.List()->setCurrentItem(page.List()->topLevelItem(0));
    page.DeleteButton()->click();
    EXPECT_EQ(status.Last(), "Abe is now off the Ignore List");
    EXPECT_EQ(page.List()->topLevelItemCount(), 0);
    EXPECT_FALSE(page.DeleteAllButton()->isEnabled());

    list.AddIgnore("a", {}, 0);
    list.AddIgnore("b", {}, 0);
    // Delete All empties the list without adding any status line. The line count is taken first so
    // the test can check that nothing was written.
    const qsizetype lines = status.Lines().size();
    page.DeleteAllButton()->click();
    EXPECT_EQ(page.List()->topLevelItemCount(), 0);
    EXPECT_EQ(status.Lines().size(), lines);
}

// Any change to the flood-line threshold throws away the per-sender records counted so far. The
// page reports the new value through FloodLinesChanged. A page built with true starts with its
// flood box ticked.
TEST(IgnorePage, ChangingTheThresholdStartsTheCountsAgain) {
    StatusHistory status;
    ProgramEvents events;
    IgnoreList list(status, events);
    FloodProtection::Hooks hooks;
    // With the enabled hook answering true, one CheckFlood leaves exactly one record, as the
    // ASSERT below requires before the threshold changes.
    hooks.enabled = [] { return true; };
    FloodProtection flood(list, status, events, std::move(hooks));
    IgnorePage page(list, flood, true, 10);
    int saved = 0;
    QObject::connect(&page, &IgnorePage::FloodLinesChanged, [&](int lines) { saved = lines; });
    flood.CheckFlood("#c", "a", "a@h");
    ASSERT_EQ(flood.RecordCount(), 1);
    page.FloodLines()->setValue(3);
    EXPECT_EQ(flood.RecordCount(), 0);
    EXPECT_EQ(saved, 3);
    EXPECT_TRUE(page.FloodBox()->isChecked());
}

// NoAsker answers every question with Ok inside the same call, so an action that asks first goes
// straight on. NoDcc and NoSender drop whatever they are given.
struct NoAsker : Asker {
    void Ask(const Question&, std::function<void(AnswerKind)> callback) override {
        callback(AnswerKind::Ok);
    }
};
struct NoDcc : DccChatOfferer {
    void OfferDccChat(const QByteArray&, bool) override {}
};
struct NoSender : ServerLineSender {
    void SendServerLine(const QByteArray&, SendLane) override {}
};

// A row's private-chat button follows the row's online state only after Refresh. The 800 detail
// updates, four for each of the 200 nicks, are followed by a single processEvents, and together
// they cause exactly one sizing pass. The sizing therefore waits for the event loop instead of
// running once per update.
TEST(NotifyPage, ButtonsColumnsAndOneSizingPerBurst) {
    StatusHistory status;
    NoSender sender;
    NoAsker asker;
    NoDcc dcc;
    NotifyList list(status, sender, asker, dcc, {});
    std::array<bool, kNotifyDetailCount> shown;
    shown.fill(true);
    QStringList nicks;
    for (int i = 0; i < 200; ++i)
        nicks.append(QStringLiteral("nick%1").arg(i));
    list.Load(nicks, shown);
    NotifyPage page(list);
    page.show();
    // Lets the page's queued work run before its rows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.List()->topLevelItemCount(), 200);
    EXPECT_EQ(page.List()->headerItem()->text(0), "NickName");

    page.List()->setCurrentItem(page.List()->topLevelItem(3));
    EXPECT_TRUE(page.Button("Edit User")->isEnabled());
    EXPECT_FALSE(page.Button("Request Private Chat")->isEnabled()); // offline
    list.SetRowOnline(3, true);
    list.Refresh();
    EXPECT_TRUE(page.Button("Request Private Chat")->isEnabled());

    const int before = page.SizingPasses();
    for (int i = 0; i < 800; ++i)
        list.TakeDetail(nicks.at(i % 200).toUtf8(), NotifyColumn::Version,
                        "a long version text " + QByteArray::number(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.SizingPasses(), before + 1);
    // The long version texts widen the Version column beyond 50 pixels.
    EXPECT_GT(page.List()->columnWidth(int(NotifyColumn::Version)), 35 + 15);

    // The toggle hides the column in the view and also records it as not shown in the NotifyList
    // itself.
    page.Toggle(NotifyColumn::Version)->click();
    EXPECT_TRUE(page.List()->isColumnHidden(int(NotifyColumn::Version)));
    EXPECT_FALSE(list.ColumnShown(NotifyColumn::Version));
}

} // namespace
} // namespace norvu
