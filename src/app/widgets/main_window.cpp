/*
 * Builds the main window: a toolbar with Connect, Disconnect, a host:port field, an auto-log
 * switch and a nickname label; a splitter with the picker panel and the chat area; and a settings
 * area whose pages start as empty holders. The constructor hands the client its dialog boxes and
 * the destructor takes them back. Filling the holders is appended to the client's startup steps,
 * and client_.Startup() runs on the first show. The session's signals keep the toolbar actions and
 * the nickname label current, and closing the window shuts the client down.
 */
#include "app/widgets/main_window.h"

#include "app/client.h"
#include "app/desktop_notices.h"
#include "app/nickname_list.h"
#include "app/posters.h"
#include "app/settings_import_apply.h"
#include "app/version.h"
#include "app/widgets/about_page.h"
#include "app/widgets/chat_menu_dialogs_box.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/message_box_asker.h"
#include "app/widgets/messages_page.h"
#include "app/widgets/misc_page.h"
#include "app/widgets/server_info_page.h"
#include "app/widgets/settings_area.h"
#include "app/widgets/sounds_page.h"
#include "app/widgets/status_strip.h"
#include "app/widgets/themes_page.h"
#include "app/widgets/you_page.h"
#include "automation/widgets/ignore_page.h"
#include "automation/widgets/notify_page.h"
#include "automation/widgets/scripts_page.h"
#include "base/browser_links.h"
#include "base/guard.h"
#include "base/server_address.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/chat_theme.h"
#include "chat/chat_themes.h"
#include "chat/widgets/chat_area.h"
#include "chat/widgets/tpickerpanel.h"
#include "dcc/widgets/dcc_file_prompt_box.h"
#include "dcc/widgets/dcc_page.h"
#include "dcc/widgets/file_server_page.h"
#include "handlers/entry_sender.h"
#include "handlers/widgets/ban_list_window.h"
#include "servers/server_list.h"
#include "servers/widgets/connect_page.h"
#include "servers/widgets/import_dialog.h"
#include "servers/widgets/recent_connect_button.h"
#include "session/session.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace norvu {

namespace {

// Shown alone at construction and put before the session's current nick on the first show; later
// updates replace the label with the signal's text as given.
const QString kNickPrefix = QStringLiteral("Your Nickname is: ");

} // namespace

MainWindow::MainWindow(Client& client, QWidget* parent) : QMainWindow(parent), client_(client) {
    setObjectName(QStringLiteral("mainwindow"));
    setWindowTitle(QString::fromLatin1(kVersionText));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    // The boxes are owned here through unique_ptr while the client is only given raw pointers,
    // which the destructor clears.
    asker_ = std::make_unique<MessageBoxAsker>(this);
    client_.SetAsker(asker_.get());
    dccChatPrompt_ = std::make_unique<DccChatPromptBox>(this);
    client_.SetDccChatPrompt(dccChatPrompt_.get());
    dccFilePrompt_ = std::make_unique<DccFilePromptBox>(this);
    client_.SetDccFilePrompt(dccFilePrompt_.get());
    banListChooser_ = std::make_unique<BanListWindowChooser>(client_.Inquiry(), this);
    BuildToolBar();
    BuildPages();
    // Needs chatArea_ and settings_, which BuildPages creates, so the order of these calls
    // matters; chatMenuDialogs_ in turn needs chatPages_.
    chatPages_ = new ChatPages(client_, *chatArea_, *settings_);
    chatMenuDialogs_ = std::make_unique<ChatMenuDialogBoxes>(*this, *chatPages_);
    client_.SetChatMenuDialogs(chatMenuDialogs_.get());
    client_.Picker().SelectHeader(QStringLiteral("Settings"));
    // Runs later, from the client's startup, not in the constructor.
    client_.StartupSteps().Append(QStringLiteral("settings pages"),
                                  [this] { FillSettingsPages(); });
    connect(&client_.Posters(), &PosterChoice::Changed, this,
            [this] { Guarded([this] { ShowPoster(); }); });
    connect(&client_.Notices(), &DesktopNotices::WindowWanted, this,
            [this] { Guarded([this] { BringToFront(); }); });

    strip_ = new StatusStrip(client_.Status(), this);
    statusBar()->addWidget(strip_, 1);
    statusBar()->setSizeGripEnabled(true);

    IrcSession& session = client_.Session();
    // connectAction_, disconnectAction_ and nickPanel_ exist only once BuildToolBar has run, so
    // these connections must come after it.
    connect(&session, &IrcSession::ConnectEnabledChanged, this,
            [this](bool on) { Guarded([&] { connectAction_->setEnabled(on); }); });
    connect(&session, &IrcSession::DisconnectEnabledChanged, this,
            [this](bool on) { Guarded([&] { disconnectAction_->setEnabled(on); }); });
    connect(&session, &IrcSession::NicknamePanelChanged, this,
            [this](const QString& text) { Guarded([&] { nickPanel_->setText(text); }); });

    // Within the screen's free area: on a 1024-pixel-wide screen the Control buttons and the
    // nickname panel at the right edge would start off the screen.
    resize(QSize(1040, 700).boundedTo(screen()->availableGeometry().size()));
    setMinimumSize(640, 420);
}

void MainWindow::BringToFront() {
    // Clears only the minimised bit and keeps any maximised or full-screen state, then shows,
    // raises and activates the window.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// The client holds raw pointers to boxes owned by this window's members; they are set to null
// before those members are destroyed.
MainWindow::~MainWindow() {
    client_.SetAsker(nullptr);
    client_.SetDccChatPrompt(nullptr);
    client_.SetDccFilePrompt(nullptr);
    client_.SetChatMenuDialogs(nullptr);
}

void MainWindow::BuildToolBar() {
    QToolBar* bar = toolBar_ = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("maintoolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));

    connectAction_ =
        bar->addAction(style()->standardIcon(QStyle::SP_DriveNetIcon), QStringLiteral("Connect"));
    connectAction_->setObjectName(QStringLiteral("connectbutton"));
    connectAction_->setToolTip(QStringLiteral("Connect to Server"));
    disconnectAction_ =
        bar->addAction(style()->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("Disconnect"));
    disconnectAction_->setObjectName(QStringLiteral("disconnectbutton"));
    disconnectAction_->setToolTip(QStringLiteral("Disconnect from Server"));
    // Starts disabled; the session's DisconnectEnabledChanged turns it on.
    disconnectAction_->setEnabled(false);

    auto* fieldBox = new QWidget(bar);
    auto* fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(8, 0, 8, 0);
    fieldLayout->setSpacing(6);
    fieldLayout->addWidget(new QLabel(QStringLiteral("Server:"), fieldBox));
    serverField_ = new QLineEdit(fieldBox);
    serverField_->setObjectName(QStringLiteral("serverfield"));
    serverField_->setPlaceholderText(QStringLiteral("host:port"));
    serverField_->setClearButtonEnabled(true);
    serverField_->setMinimumWidth(220);
    fieldLayout->addWidget(serverField_);
    bar->addWidget(fieldBox);

    // The expanding spacer pushes the auto-log switch and the nickname label to the right edge.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    autoLogAction_ = bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                    QStringLiteral("Auto-Log all Chats"));
    autoLogAction_->setObjectName(QStringLiteral("autologbutton"));
    autoLogAction_->setCheckable(true);
    // Writes straight into the settings values; showEvent's setChecked from those same values
    // fires this once and writes back what was read.
    connect(autoLogAction_, &QAction::toggled, this, [this](bool on) {
        Guarded([&] { client_.SettingsFile().Values().misc.autoLog = on; });
    });

    nickPanel_ = new QLabel(kNickPrefix, bar);
    nickPanel_->setObjectName(QStringLiteral("nickpanel"));
    nickPanel_->setTextFormat(Qt::PlainText); // the server names us: never markup
    nickPanel_->setContentsMargins(8, 0, 12, 0);
    QFont bold = nickPanel_->font();
    bold.setBold(true);
    nickPanel_->setFont(bold);
    bar->addWidget(nickPanel_);

    connect(connectAction_, &QAction::triggered, this,
            [this] { Guarded([this] { ConnectToServerField(); }); });
    // Return follows the Connect action's enabled state, so it does nothing while the session has
    // switched connecting off.
    connect(serverField_, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            if (connectAction_->isEnabled())
                ConnectToServerField();
        });
    });
    connect(disconnectAction_, &QAction::triggered, this,
            [this] { Guarded([this] { client_.Session().Disconnect(); }); });
}

void MainWindow::BuildPages() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("pagesplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(4);

    ChatPicker& picker = client_.Picker();
    // The picker is capped at 260 pixels, and its frame at 262: the picker plus the 1-pixel
    // margins on each side.
    picker_ = new TPickerpanel(picker, splitter);
    picker_->setMinimumWidth(120);
    picker_->setMaximumWidth(260);
    auto* pickerFrame = new QFrame(splitter);
    pickerFrame->setObjectName(QStringLiteral("pickerframe"));
    pickerFrame->setFrameShape(QFrame::StyledPanel);
    auto* pickerLayout = new QVBoxLayout(pickerFrame);
    pickerLayout->setContentsMargins(1, 1, 1, 1);
    pickerLayout->addWidget(picker_);
    pickerFrame->setMaximumWidth(262);

    auto* areaFrame = new QFrame(splitter);
    areaFrame->setObjectName(QStringLiteral("chatareaframe"));
    areaFrame->setFrameShape(QFrame::StyledPanel);
    auto* areaLayout = new QVBoxLayout(areaFrame);
    areaLayout->setContentsMargins(1, 1, 1, 1);
    chatArea_ = new ChatArea(picker, areaFrame);
    areaLayout->addWidget(chatArea_);
    splitter->addWidget(pickerFrame);
    splitter->addWidget(areaFrame);
    // Extra width on a resize goes to the chat area; the first sizes, 170 and 870, add up to the
    // 1040 the constructor asks for.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 870});

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 2);
    layout->addWidget(splitter);
    setCentralWidget(central);

    settings_ = new SettingsArea;
    // An empty page with a zero-margin layout is registered now, so the settings list has its
    // order at once; FillSettingsPages later puts the real page inside its layout.
    const auto holder = [this](const QString& title, QStyle::StandardPixmap icon) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        AddSettingsPage(title, page, style()->standardIcon(icon));
        return page;
    };
    connectPage_ = holder(QStringLiteral("Connect"), QStyle::SP_DriveNetIcon);
    youPage_ = holder(QStringLiteral("You"), QStyle::SP_DirHomeIcon);
    messagesPage_ = holder(QStringLiteral("Messages"), QStyle::SP_FileDialogContentsView);
    ignorePage_ = holder(QStringLiteral("Ignore"), QStyle::SP_DialogCancelButton);
    notifyPage_ = holder(QStringLiteral("Notify"), QStyle::SP_FileDialogInfoView);
    // Scripts, File Server, Server Info and About are built complete here, without a holder.
    AddSettingsPage(QStringLiteral("Scripts"), new ScriptsPage(client_.ScriptObjects()),
                    style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    soundsPage_ = holder(QStringLiteral("Sounds"), QStyle::SP_MediaVolume);
    dccPage_ = holder(QStringLiteral("DCC"), QStyle::SP_ArrowRight);
    themesPage_ = holder(QStringLiteral("Themes"), QStyle::SP_DesktopIcon);
    AddSettingsPage(QStringLiteral("File Server"), new FileServerPage(client_.FileService()),
                    style()->standardIcon(QStyle::SP_DirOpenIcon));
    miscPage_ = holder(QStringLiteral("Misc"), QStyle::SP_DesktopIcon);
    serverInfo_ = new ServerInfoPage(client_.Session());
    AddSettingsPage(QStringLiteral("Server Info"), serverInfo_,
                    style()->standardIcon(QStyle::SP_MessageBoxInformation));
    const auto openWebLink = [this](const QString& address) {
        // A link that cannot be opened is reported as status text.
        OpenWebLink(address, [this](const QString& text) { client_.Status().AddStatus(text); });
    };
    AddSettingsPage(QStringLiteral("About"), new AboutPage(client_.ProgramFolder(), openWebLink),
                    style()->standardIcon(QStyle::SP_MessageBoxQuestion));
}

void MainWindow::OpenImportDialog() {
    auto* dialog = new ImportDialog(
        [this](ImportedSettings settings) {
            ApplyImport(std::move(settings), client_.Notify(), client_.Nicknames(),
                        client_.Servers());
        },
        this);
    // open() shows the dialog window-modal without blocking; WA_DeleteOnClose frees it when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainWindow::FillSettingsPages() {
    IrcSession& session = client_.Session();
    auto* connectPage = new ConnectPage(client_.Servers());
    connectPage_->layout()->addWidget(connectPage);
    connect(connectPage, &ConnectPage::DisconnectRequested, this,
            [this] { Guarded([this] { client_.Session().Disconnect(); }); });
    connect(connectPage, &ConnectPage::ImportRequested, this,
            [this] { Guarded([this] { OpenImportDialog(); }); });
    RecentConnectButton* connectButton = connectPage->ConnectButton();
    // Through the button as context: the connection goes when the button does.
    connect(&session, &IrcSession::ConnectStarting, connectButton,
            [connectButton] { Guarded([&] { connectButton->StopRecentTimer(); }); });
    // Holding the toolbar's connect button down opens the same recent-servers menu.
    if (auto* toolButton = qobject_cast<QToolButton*>(toolBar_->widgetForAction(connectAction_)))
        connectButton->AttachRecentMenu(toolButton);

    youPage_->layout()->addWidget(new YouPage(client_.Nicknames(), session.Settings()));
    connect(&client_.Nicknames(), &NicknameList::CurrentNickChanged, this,
            [this](const QString& text) { Guarded([&] { nickPanel_->setText(text); }); });
    auto* messagesPage = new MessagesPage(session.Settings(), client_.SettingsFile().Values());
    messagesPage_->layout()->addWidget(messagesPage);
    connect(messagesPage, &MessagesPage::AwaySwitched, this,
            [this](bool on) { Guarded([&] { client_.Entry().SetAway(on); }); });
    auto* soundsPage = new SoundsPage(client_.Sounds(), client_.SettingsFile().Values().sound);
    // The sounds shipped with the program, as the new program folder was given them.
    soundsPage->SetOwnSounds(client_.ProgramFolder() + QStringLiteral("sounds"),
                             QDir(QStringLiteral(":/seed/sounds")).entryList(QDir::Files));
    soundsPage_->layout()->addWidget(soundsPage);
    // A reference into the settings values, so the DCC page works on the stored fields themselves.
    DccSettings& dcc = client_.SettingsFile().Values().dcc;
    dccPage_->layout()->addWidget(new DccPage(dcc.chatInboundAction, dcc.fileInboundAction));
    themesPage_->layout()->addWidget(new ThemesPage(
        {client_.ProgramFolder() + QStringLiteral("themes"), client_.Themes().Cache(),
         client_.Chats(), client_.SettingsFile().Values().display, *asker_}));
    FillProtectionPages();
    auto* miscPage = new MiscPage(client_.Posters(), client_.SettingsFile().Values().misc);
    miscPage_->layout()->addWidget(miscPage);
    // A colour picked on the Misc page reaches the chat area at once; showEvent sets the stored
    // one at start.
    connect(miscPage, &MiscPage::TileFrameColorPicked, this, [this](const QColor& colour) {
        Guarded([&] { chatArea_->SetTileFrameColor(colour); });
    });
}

// The ignore and notify pages show the core's lists; the flood settings go to norvu.ini.
void MainWindow::FillProtectionPages() {
    IgnoreSettings& ignore = client_.SettingsFile().Values().ignore;
    // The page is given the stored flood values to start from; its signals write changes back into
    // the same settings.
    auto* ignorePage = new IgnorePage(client_.Ignore(), client_.Flood(), ignore.floodProtection,
                                      ignore.floodLines);
    ignorePage_->layout()->addWidget(ignorePage);
    connect(ignorePage, &IgnorePage::FloodProtectionSwitched, this, [this](bool on) {
        Guarded([&] { client_.SettingsFile().Values().ignore.floodProtection = on; });
    });
    connect(ignorePage, &IgnorePage::FloodLinesChanged, this, [this](int lines) {
        Guarded([&] { client_.SettingsFile().Values().ignore.floodLines = lines; });
    });
    notifyPage_->layout()->addWidget(new NotifyPage(client_.Notify()));
}

void MainWindow::ShowPoster() {
    const std::optional<PosterImage>& poster = client_.Posters().Shown();
    // With no poster the picker gets an empty pixmap and no palette.
    if (poster)
        picker_->SetBackground(QPixmap::fromImage(poster->picture), poster->palette);
    else
        picker_->SetBackground(QPixmap(), std::nullopt);
}

Asker& MainWindow::Questions() {
    return *asker_;
}

bool MainWindow::AddPage(const QString& title, QWidget* page) {
    const ChatRegistry& registry = client_.Chats();
    // A linear search over the registry; only headers are compared, and the first caption that
    // matches gets the page.
    for (int i = 0; i < registry.Count(); ++i) {
        if (registry.At(i).IsHeader() && registry.At(i).caption == title) {
            chatArea_->SetHeaderPage(registry.Key(i), page);
            return true;
        }
    }
    return false;
}

bool MainWindow::ShowPage(const QString& title) {
    return client_.Picker().SelectHeader(title);
}

int MainWindow::AddSettingsPage(const QString& title, QWidget* page, const QIcon& icon) {
    return settings_->AddPage(title, page, icon);
}

bool MainWindow::ShowSettingsPage(const QString& title) {
    // Short-circuits: if the "Settings" header cannot be selected, the settings page is not
    // switched.
    return ShowPage(QStringLiteral("Settings")) && settings_->ShowPage(title);
}

void MainWindow::ConnectToServerField() {
    const auto [host, ports] = SplitServerField(serverField_->text());
    if (host.isEmpty()) {
        // Nothing typed: the server selected in the server list, as its own button does.
        client_.Servers().Connect();
        return;
    }
    // An empty return means the connect went ahead; any other text is the reason it was refused.
    const QString refusal = client_.Session().Connect(host, ports, host);
    if (refusal.isEmpty())
        return;
    Question question;
    question.text = refusal;
    question.warning = true;
    // A warning with nothing to do on the answer: the user only reads it.
    asker_->Ask(question, [](AnswerKind) {});
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Startup runs on the first show only; showing again after hiding does not start the client a
    // second time.
    if (shown_)
        return;
    shown_ = true;
    Guarded([this] {
        client_.Startup();
        autoLogAction_->setChecked(client_.SettingsFile().Values().misc.autoLog);
        chatArea_->SetTileFrameColor(ToQColor(client_.SettingsFile().Values().misc.tileFrameColor));
        nickPanel_->setText(kNickPrefix + client_.Session().CurrentNick());
        const IrcSession& session = client_.Session();
        // Only when the user has typed nothing and the session already has a host: host h with
        // port text 6667 fills in h:6667.
        if (serverField_->text().isEmpty() && !session.ServerHost().isEmpty())
            serverField_->setText(session.ServerHost() + QLatin1Char(':') +
                                  session.ChosenPort().Text());
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Shutdown runs before the close is accepted; the close is never refused.
    Guarded([this] { client_.Shutdown(); });
    event->accept();
}

} // namespace norvu
