#pragma once

#include "chat/widgets/chat_window.h"

#include <QObject>
#include <memory>

class QLineEdit;

namespace norvu {

class ChatArea;
class ChatRegistry;
class Client;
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

private:
    QWidget* BuildPublicChatPage();
    QWidget* BuildPrivateChatPage();
    QWidget* BuildDccChatPage();
    QWidget* BuildFilesPage();

    Client& client_;
    ChatRegistry& registry_;
    ChatArea& area_;
    std::unique_ptr<WidgetChatWindowFactory> factory_;
    QLineEdit* privateField_ = nullptr;
};

} // namespace norvu
