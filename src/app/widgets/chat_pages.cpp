#include "app/widgets/chat_pages.h"

#include "app/client.h"
#include "app/guard.h"
#include "chat/chat_registry.h"
#include "irc/entry_codes.h"
#include "irc/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace norvu {

namespace {

// A group page: its heading and, where it has one, a "Start ... with" row.
QWidget* GroupPage(const QString& heading, const QString& note) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(heading, page);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    if (!note.isEmpty())
        layout->addWidget(new QLabel(note, page));
    layout->addStretch(1);
    return page;
}

QIcon IconFor(const QWidget& widget, int kind) {
    switch (kind) {
    case kChannelKind:
        return widget.style()->standardIcon(QStyle::SP_DirOpenIcon);
    case kPrivateKind:
        return widget.style()->standardIcon(QStyle::SP_FileIcon);
    case kDccKind:
        return widget.style()->standardIcon(QStyle::SP_DriveNetIcon);
    default:
        return widget.style()->standardIcon(QStyle::SP_DirIcon);
    }
}

} // namespace

ChatPages::ChatPages(Client& client, QListWidget& switcher, QStackedWidget& stack,
                     QWidget& settingsPage)
    : QObject(&switcher), client_(client), registry_(client.Chats()), switcher_(switcher),
      stack_(stack) {
    IrcSession& session = client.Session();
    WidgetChatWindowFactory::Hooks hooks;
    hooks.ownNick = [&session] { return session.CurrentNick().toUtf8(); };
    hooks.linkActions.joinChannel = [this](const QByteArray& channel) {
        registry_.JoinChannel(channel);
    };
    hooks.linkActions.requestPrivateChat = [this](const QByteArray& nick) {
        registry_.RequestPrivateChat(nick);
    };
    hooks.linkActions.addStatus = [&client](const QString& text) {
        client.Status().AddStatus(text);
    };
    hooks.linkActions.ownNick = [&session] { return session.CurrentNick().toUtf8(); };
    hooks.entryReturn = [this](Tpickeritem& record, const QString& text) {
        SendTyped(record, text);
    };
    factory_ = std::make_unique<WidgetChatWindowFactory>(std::move(hooks));
    registry_.SetWindowFactory(factory_.get());

    // The headers' pages, each placed right after the entry before it.
    const QHash<QString, QWidget*> groupPages = {
        {QStringLiteral("Settings"), &settingsPage},
        {QStringLiteral("Public Chat"), BuildPublicChatPage()},
        {QStringLiteral("Private Chat"), BuildPrivateChatPage()},
        {QStringLiteral("DCC Chat"), BuildDccChatPage()},
        {QStringLiteral("Filest"), BuildFilesPage()},
    };
    int row = std::max(0, stack_.indexOf(&settingsPage));
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& record = registry_.At(i);
        QWidget* page = groupPages.value(registry_.Key(i));
        if (!page)
            continue;
        pages_.insert(&record, page);
        if (page == &settingsPage)
            continue;
        ++row;
        stack_.insertWidget(row, page);
        switcher_.insertItem(row,
                             new QListWidgetItem(IconFor(switcher_, record.kind), record.caption));
    }

    connect(&registry_, &ChatRegistry::ChatAdded, this,
            [this](Tpickeritem* record) { Guarded([&] { OnChatAdded(record); }); });
    connect(&registry_, &ChatRegistry::ChatRemoving, this,
            [this](Tpickeritem* record, bool) { Guarded([&] { OnChatRemoving(record); }); });
    connect(&registry_, &ChatRegistry::PickerChanged, this,
            [this] { Guarded([&] { Refresh(); }); });
    connect(&switcher_, &QListWidget::currentRowChanged, this,
            [this](int row) { Guarded([&] { OnCurrentRowChanged(row); }); });
}

ChatPages::~ChatPages() {
    registry_.SetWindowFactory(nullptr);
}

QWidget* ChatPages::BuildPublicChatPage() {
    return GroupPage(QStringLiteral("Public Chat"),
                     QStringLiteral("Channels you join are listed under Public Chat."));
}

QWidget* ChatPages::BuildPrivateChatPage() {
    QWidget* page = GroupPage(QStringLiteral("Private Chat"), QString());
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Start a Private Chat with"), row));
    privateField_ = new QLineEdit(row);
    privateField_->setObjectName(QStringLiteral("privatechatfield"));
    layout->addWidget(privateField_, 1);
    auto* doButton = new QPushButton(QStringLiteral("Do"), row);
    doButton->setObjectName(QStringLiteral("privatechatdo"));
    layout->addWidget(doButton);
    qobject_cast<QVBoxLayout*>(page->layout())->insertWidget(1, row);
    connect(doButton, &QPushButton::clicked, this, [this] { Guarded([&] { PrivateChatDo(); }); });
    connect(privateField_, &QLineEdit::returnPressed, this,
            [this] { Guarded([&] { PrivateChatDo(); }); });
    return page;
}

QWidget* ChatPages::BuildDccChatPage() {
    return GroupPage(QStringLiteral("DCC Chat"),
                     QStringLiteral("Direct chats with other users are listed under DCC Chat."));
}

QWidget* ChatPages::BuildFilesPage() {
    return GroupPage(QStringLiteral("Files"), QStringLiteral("File transfers are shown here."));
}

void ChatPages::PrivateChatDo() {
    const QString nick = privateField_->text().trimmed();
    if (!nick.isEmpty())
        registry_.RequestPrivateChat(nick.toUtf8());
}

QListWidgetItem* ChatPages::ItemOf(const Tpickeritem* record) const {
    QWidget* page = pages_.value(record);
    const int row = page ? stack_.indexOf(page) : -1;
    return row < 0 ? nullptr : switcher_.item(row);
}

void ChatPages::OnChatAdded(Tpickeritem* record) {
    auto* views = dynamic_cast<WidgetChatViews*>(record->views.get());
    if (!views || !views->Window())
        return;
    // Right after the page of the entry before it in the registry.
    const int index = registry_.IndexOf(record);
    QWidget* before = index > 0 ? pages_.value(&registry_.At(index - 1)) : nullptr;
    const int row = before ? stack_.indexOf(before) + 1 : stack_.count();
    ChatWindow* window = views->Window();
    pages_.insert(record, window);
    stack_.insertWidget(row, window);
    auto* item = new QListWidgetItem(IconFor(switcher_, record->kind), record->caption);
    switcher_.insertItem(row, item);
    Refresh();
}

void ChatPages::OnChatRemoving(Tpickeritem* record) {
    QWidget* page = pages_.take(record);
    if (!page)
        return;
    const int row = stack_.indexOf(page);
    const bool wasCurrent = row >= 0 && row == switcher_.currentRow();
    if (row >= 0) {
        // The page's window belongs to the record; only the list entry goes here.
        stack_.removeWidget(page);
        delete switcher_.takeItem(row);
    }
    if (wasCurrent && switcher_.count() > 0)
        switcher_.setCurrentRow(std::max(0, row - 1));
}

void ChatPages::Refresh() {
    for (auto it = pages_.constBegin(); it != pages_.constEnd(); ++it) {
        const Tpickeritem* record = it.key();
        if (record->IsHeader() || !registry_.Contains(record))
            continue;
        QListWidgetItem* item = ItemOf(record);
        if (!item)
            continue;
        item->setText(record->caption);
        QFont font = item->font();
        font.setBold(record->newText);
        item->setFont(font);
    }
}

void ChatPages::OnCurrentRowChanged(int row) {
    QWidget* shownPage = row >= 0 ? stack_.widget(row) : nullptr;
    for (auto it = pages_.constBegin(); it != pages_.constEnd(); ++it) {
        auto* record = const_cast<Tpickeritem*>(it.key());
        if (record->IsHeader() || !registry_.Contains(record))
            continue;
        const bool shown = it.value() == shownPage;
        if (record->shown != shown)
            registry_.SetShown(record, shown);
        record->displayState = shown ? 2 : 0;
    }
}

void ChatPages::SendTyped(Tpickeritem& record, const QString& typed) {
    IrcSession& session = client_.Session();
    if (typed.startsWith(QLatin1Char('/'))) {
        session.SendServerLine(EscapeEntryCodes(typed.mid(1)).toUtf8());
        return;
    }
    const QByteArray target = record.IsChannel() ? record.name : record.nick;
    if (record.IsDcc() || target.isEmpty() || !session.IsConnected())
        return;
    const QByteArray text = EscapeEntryCodes(typed).toUtf8();
    session.SendServerLine("PRIVMSG " + target + " :" + text);
    registry_.WriteChatLine(&record, "<" + session.CurrentNick().toUtf8() + "> " + text, 2);
    client_.Events().RaiseEvent(&record, QStringLiteral("You Sending Message"),
                                session.CurrentNick().toUtf8(), {}, QString::fromUtf8(text));
}

} // namespace norvu
