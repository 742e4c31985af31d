/*
 * ChatPages wires the chat area to the client. The constructor builds the hooks a
 * WidgetChatWindowFactory uses for new chat windows, installs that factory in the chat registry,
 * and fills the area's header pages for settings, public chat, private chat, DCC chat and files.
 * Each hook forwards to the client, its session or the registry, so chat windows reach the
 * connection only through these lambdas. The destructor detaches the factory from the registry
 * before the factory is destroyed. The start rows and the files page turn user input into
 * registry, DCC chat or DCC send calls.
 */
#include "app/widgets/chat_pages.h"

#include "app/client.h"
#include "base/guard.h"
#include "channels/widgets/channel_list_page.h"
#include "channels/widgets/favourite_channels_page.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_area.h"
#include "dcc/dcc_chats.h"
#include "dcc/dcc_sends.h"
#include "dcc/widgets/dcc_receive_page.h"
#include "dcc/widgets/dcc_send_page.h"
#include "dcc/widgets/select_files_dialog.h"
#include "handlers/chat_menu.h"
#include "handlers/entry_sender.h"
#include "handlers/widgets/chat_menu_popup.h"
#include "session/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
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
    // An empty note adds no label, so the page then holds only the heading and the stretch.
    if (!note.isEmpty())
        layout->addWidget(new QLabel(note, page));
    layout->addStretch(1);
    return page;
}

// The lists take the room of the group page's stretch.
void TabsInPlaceOfStretch(QWidget* page, QTabWidget* tabs) {
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Removes the stretch that GroupPage added last; takeAt hands back the layout item, which is
    // deleted here, and the tabs take its place with stretch factor 1.
    delete layout->takeAt(layout->count() - 1);
    layout->addWidget(tabs, 1);
}

} // namespace

ChatPages::ChatPages(Client& client, ChatArea& area, QWidget& settingsPage)
    : QObject(&area), client_(client), registry_(client.Chats()), area_(area) {
    IrcSession& session = client.Session();
    // Several hooks capture the session and client by reference, so both must outlive every chat
    // window that calls them.
    WidgetChatWindowFactory::Hooks hooks;
    hooks.ownNick = [&session] { return session.OwnNick(); };
    hooks.linkActions.joinChannel = [this](const QByteArray& channel) {
        registry_.JoinChannel(channel);
    };
    hooks.linkActions.requestPrivateChat = [this](const QByteArray& nick) {
        registry_.RequestPrivateChat(nick);
    };
    hooks.linkActions.askDccChat = [&client](const QByteArray& nick) { client.AskDccChat(nick); };
    hooks.linkActions.addStatus = [&client](const QString& text) {
        client.Status().AddStatus(text);
    };
    hooks.linkActions.ownNick = [&session] { return session.OwnNick(); };
    hooks.linkActions.serverTraits = [&session]() -> const ServerTraits& {
        return session.Traits();
    };
    hooks.requestSound = [this](Tpickeritem& record, const QByteArray& nick, const QString& file) {
        client_.Entry().RequestSound(record, nick, file);
    };
    hooks.entryReturn = [this](Tpickeritem& record, const QString& text) {
        client_.Entry().Enter(record, text);
    };
    hooks.openMenu = [this](Tpickeritem& record, const QList<QByteArray>& selectedNicks,
                            const QPoint& globalPos) {
        // menuPopup_ is assigned below, after this lambda is built, and the lambda reads it only
        // when a chat window opens its menu.
        menuPopup_->Apply(client_.Menu().Prepare(record, selectedNicks));
        menuPopup_->popup(globalPos);
    };
    // One pop-up for every chat, prepared afresh at each opening.
    menuPopup_ = new ChatMenuPopup(
        [this](const QString& caption) { client_.Menu().Select(caption); }, &area_);
    // The registry is handed a raw pointer while the unique_ptr keeps ownership; the destructor
    // clears that pointer again.
    factory_ = std::make_unique<WidgetChatWindowFactory>(std::move(hooks));
    registry_.SetWindowFactory(factory_.get());

    area_.SetHeaderPage(QStringLiteral("Settings"), &settingsPage);
    area_.SetHeaderPage(QStringLiteral("Public Chat"), BuildPublicChatPage());
    area_.SetHeaderPage(QStringLiteral("Private Chat"), BuildPrivateChatPage());
    area_.SetHeaderPage(QStringLiteral("DCC Chat"), BuildDccChatPage());
    area_.SetHeaderPage(QStringLiteral("Filest"), BuildFilesPage());
}

ChatPages::~ChatPages() {
    registry_.SetWindowFactory(nullptr);
}

QWidget* ChatPages::BuildPublicChatPage() {
    QWidget* page = GroupPage(QStringLiteral("Public Chat"),
                              QStringLiteral("Channels you join are listed under Public Chat."));
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("channeltabs"));
    channelListPage_ = new ChannelListPage(client_.Channels(), tabs);
    tabs->addTab(channelListPage_, QStringLiteral("Channel List"));
    favouritesPage_ = new FavouriteChannelsPage(client_.Favourites(), tabs);
    tabs->addTab(favouritesPage_, QStringLiteral("Favorite Channels"));
    TabsInPlaceOfStretch(page, tabs);
    return page;
}

QWidget* ChatPages::BuildPrivateChatPage() {
    QWidget* page = GroupPage(QStringLiteral("Private Chat"), QString());
    // The returned field is kept so that PrivateChatDo can read it later.
    privateField_ = AddStartRow(page, QStringLiteral("Start a Private Chat with"),
                                QStringLiteral("privatechat"), &ChatPages::PrivateChatDo);
    return page;
}

QWidget* ChatPages::BuildDccChatPage() {
    QWidget* page =
        GroupPage(QStringLiteral("DCC Chat"),
                  QStringLiteral("Direct chats with other users are listed under DCC Chat."));
    dccField_ = AddStartRow(page, QStringLiteral("Start a DCC Chat with"),
                            QStringLiteral("dccchat"), &ChatPages::DccChatDo);
    return page;
}

QLineEdit* ChatPages::AddStartRow(QWidget* page, const QString& caption, const QString& name,
                                  void (ChatPages::*action)()) {
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, row));
    auto* field = new QLineEdit(row);
    field->setObjectName(name + QStringLiteral("field"));
    layout->addWidget(field, 1);
    auto* doButton = new QPushButton(QStringLiteral("Do"), row);
    doButton->setObjectName(name + QStringLiteral("do"));
    layout->addWidget(doButton);
    // Index 1 puts the row right after the heading, above any note and the stretch. The cast holds
    // for pages built by GroupPage, whose layout is a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(page->layout())->insertWidget(1, row);
    // The Do button and Enter in the field call the same member through the pointer-to-member,
    // e.g. PrivateChatDo on the private chat page.
    connect(doButton, &QPushButton::clicked, this,
            [this, action] { Guarded([&] { (this->*action)(); }); });
    connect(field, &QLineEdit::returnPressed, this,
            [this, action] { Guarded([&] { (this->*action)(); }); });
    return field;
}

QWidget* ChatPages::BuildFilesPage() {
    QWidget* page = GroupPage(QStringLiteral("Files"), QString());
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("filetabs"));
    sendPage_ = new DccSendPage(client_.DccSendList(), tabs);
    tabs->addTab(sendPage_, QStringLiteral("Sending"));
    connect(sendPage_, &DccSendPage::SendFileRequested, this,
            [this] { Guarded([&] { ChooseFilesToSend(sendPage_->window(), QByteArray()); }); });
    receivePage_ = new DccReceivePage(client_.DccReceiveList(), tabs);
    tabs->addTab(receivePage_, QStringLiteral("Receiving"));
    TabsInPlaceOfStretch(page, tabs);
    return page;
}

void ChatPages::ChooseFilesToSend(QWidget* window, const QByteArray& nick) {
    // The returned dialog's nick field is filled in below; sends start only when the callback runs
    // with the chosen files.
    SelectFilesDialog* dialog =
        AskFilesToSend(window, lastFilesToSend_, [this](const FilesToSend& chosen) {
            // In the list's order, each its own offer.
            for (const QString& file : chosen.files)
                client_.DccSendList().StartSend(chosen.nick.toUtf8(), file, chosen.folder);
        });
    // An empty nick leaves the field as the dialog set it up.
    if (!nick.isEmpty())
        dialog->NickField()->setText(QString::fromUtf8(nick));
}

void ChatPages::PrivateChatDo() {
    // Trimmed, so a blank or whitespace-only entry does nothing; the nick is passed on as UTF-8.
    const QString nick = privateField_->text().trimmed();
    if (!nick.isEmpty())
        registry_.RequestPrivateChat(nick.toUtf8());
}

void ChatPages::DccChatDo() {
    // Same rule as the private row, but the nick goes to the DCC chat list as an offer.
    const QString nick = dccField_->text().trimmed();
    if (!nick.isEmpty())
        client_.DccChatList().OfferDccChat(nick.toUtf8());
}

QWidget* ChatPages::PageOf(const Tpickeritem* record) const {
    // A null record gives null instead of asking the area.
    return record ? area_.PageOf(*record) : nullptr;
}

} // namespace norvu
