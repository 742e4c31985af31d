#pragma once

#include "chat/widgets/chat_window.h"
#include "dcc/widgets/select_files_dialog.h"

#include <QObject>
#include <memory>

class QLineEdit;

namespace norvu {

class ChannelListPage;
class ChatArea;
class ChatMenuPopup;
class ChatRegistry;
class Client;
class DccReceivePage;
class DccSendPage;
class FavouriteChannelsPage;
struct Tpickeritem;

// The pages the picker shows in the chat area: it builds the group headers' pages and,
// through the registry's window factory, the chat windows.
class ChatPages : public QObject {
    Q_OBJECT
public:
    ChatPages(Client& client, ChatArea& area, QWidget& settingsPage);
    ~ChatPages() override;

    // The page of a registry entry (a group page or a chat window), or null.
    QWidget* PageOf(const Tpickeritem* record) const;
    // The "Private Chat" page's field and its "Do" button's action.
    QLineEdit* PrivateChatField() const { return privateField_; }
    void PrivateChatDo();
    // The "DCC Chat" page's field and its "Do" button's action.
    QLineEdit* DccChatField() const { return dccField_; }
    void DccChatDo();
    // The "Files" page's "Sending" and "Receiving" tabs.
    DccSendPage* SendPage() const { return sendPage_; }
    DccReceivePage* ReceivePage() const { return receivePage_; }
    // The "Select Files for DCC Send" dialog over window, as "Send a File" opens it; nick,
    // when given, fills its nickname. The files chosen are offered at once.
    void ChooseFilesToSend(QWidget* window, const QByteArray& nick);
    // The "Public Chat" page's "Channel List" and "Favorite Channels" tabs.
    ChannelListPage* ChannelListTab() const { return channelListPage_; }
    FavouriteChannelsPage* FavouritesTab() const { return favouritesPage_; }
    // The chat menu, popped up by a chat's "Control" button and a channel's nick list.
    ChatMenuPopup& MenuPopup() const { return *menuPopup_; }

private:
    QWidget* BuildPublicChatPage();
    QWidget* BuildPrivateChatPage();
    QWidget* BuildDccChatPage();
    QWidget* BuildFilesPage();
    // A "Start ... with" row with its field and "Do" under the page's heading.
    QLineEdit* AddStartRow(QWidget* page, const QString& caption, const QString& name,
                           void (ChatPages::*action)());

    Client& client_;
    ChatRegistry& registry_;
    ChatArea& area_;
    std::unique_ptr<WidgetChatWindowFactory> factory_;
    QLineEdit* privateField_ = nullptr;
    QLineEdit* dccField_ = nullptr;
    DccSendPage* sendPage_ = nullptr;
    // "Send a File" offers the last nickname and folder again, for this run only.
    LastFilesToSend lastFilesToSend_;
    DccReceivePage* receivePage_ = nullptr;
    ChannelListPage* channelListPage_ = nullptr;
    FavouriteChannelsPage* favouritesPage_ = nullptr;
    ChatMenuPopup* menuPopup_ = nullptr;
};

} // namespace norvu
