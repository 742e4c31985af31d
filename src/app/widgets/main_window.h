#pragma once

#include "base/asker.h"
#include "dcc/widgets/dcc_chat_prompt_box.h"
#include "dcc/widgets/dcc_file_prompt_box.h"

#include <QIcon>
#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;

namespace norvu {

class BanListWindowChooser;
class ChatArea;
class ChatMenuDialogBoxes;
class ChatPages;
class Client;
class TPickerpanel;
class MessageBoxAsker;
class ServerInfoPage;
class SettingsArea;
class StatusStrip;

// The one main window: it assembles the pages and shows the state the core owns. The
// toolbar runs along the top, the picker on the left chooses what the chat area on the
// right shows (a group page, a chat, or up to eight tiled chats), and the status strip
// sits at the bottom.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Client& client, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The page of the group header with this caption ("Public Chat", "Files", ...); the
    // window takes ownership. False when there is no such header.
    bool AddPage(const QString& title, QWidget* page);
    // Selects that header in the picker.
    bool ShowPage(const QString& title);
    // A page of the "Settings" area, listed on its left.
    int AddSettingsPage(const QString& title, QWidget* page, const QIcon& icon = QIcon());
    bool ShowSettingsPage(const QString& title);
    // Shows the window in front of the others, restored if it was minimised (a clicked
    // desktop notice, a second start of the program).
    void BringToFront();

    SettingsArea& Settings() const { return *settings_; }
    ServerInfoPage& ServerInfo() const { return *serverInfo_; }
    StatusStrip& Strip() const { return *strip_; }
    QToolBar* ToolBar() const { return toolBar_; }
    // The window-modal message boxes of this window.
    Asker& Questions();
    QAction* ConnectAction() const { return connectAction_; }
    QAction* DisconnectAction() const { return disconnectAction_; }
    // "host:port" the connect button uses until the server list takes its place.
    QLineEdit* ServerField() const { return serverField_; }
    QLabel* NickPanel() const { return nickPanel_; }
    // The toolbar switch "Auto-Log all Chats".
    QAction* AutoLogAction() const { return autoLogAction_; }
    ChatPages& Chats() const { return *chatPages_; }
    TPickerpanel& Picker() const { return *picker_; }
    ChatArea& Area() const { return *chatArea_; }

    // The connect button: connects to the server field's host and port, or to the server
    // list's selected server when the field is empty.
    void ConnectToServerField();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();
    void BuildPages();
    // The pages that show settings are filled once the settings were read.
    void FillSettingsPages();
    void FillProtectionPages();
    // "Import settings": a new dialog each time, so a second import is possible.
    void OpenImportDialog();
    // The poster chosen, behind the picker with its colours.
    void ShowPoster();

    Client& client_;
    QToolBar* toolBar_ = nullptr;
    QAction* connectAction_ = nullptr;
    QAction* disconnectAction_ = nullptr;
    QLineEdit* serverField_ = nullptr;
    QLabel* nickPanel_ = nullptr;
    QAction* autoLogAction_ = nullptr;
    ChatPages* chatPages_ = nullptr;
    TPickerpanel* picker_ = nullptr;
    ChatArea* chatArea_ = nullptr;
    SettingsArea* settings_ = nullptr;
    ServerInfoPage* serverInfo_ = nullptr;
    StatusStrip* strip_ = nullptr;
    bool shown_ = false;
    std::unique_ptr<MessageBoxAsker> asker_;
    std::unique_ptr<DccChatPromptBox> dccChatPrompt_;
    std::unique_ptr<DccFilePromptBox> dccFilePrompt_;
    std::unique_ptr<BanListWindowChooser> banListChooser_;
    std::unique_ptr<ChatMenuDialogBoxes> chatMenuDialogs_;
    QWidget* connectPage_ = nullptr;
    QWidget* youPage_ = nullptr;
    QWidget* messagesPage_ = nullptr;
    QWidget* soundsPage_ = nullptr;
    QWidget* dccPage_ = nullptr;
    QWidget* themesPage_ = nullptr;
    QWidget* miscPage_ = nullptr;
    QWidget* ignorePage_ = nullptr;
    QWidget* notifyPage_ = nullptr;
};

} // namespace norvu
