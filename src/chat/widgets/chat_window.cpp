/*
 * Builds the widget tree of one chat window from its registry record and wires the window's
 * signals to the hooks given to the factory. The ChatWindow constructor always lays out the text
 * view over the entry strip; a channel record adds the topic strip and a splitter with the nick
 * list and the control button, while other chats get the button at the right end of the entry
 * strip. The factory creates the window, gives each one its own sound-link action, and binds every
 * hook to a pointer to the record, so the record and the factory have to outlive the window.
 * WidgetChatViews holds the window through a QPointer, so it can free it or find it already gone.
 */
#include "chat/widgets/chat_window.h"

#include "base/guard.h"
#include "chat/tpickeritem.h"
#include "chat/widgets/tchattext.h"
#include "chat/widgets/tnicklistbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace norvu {

namespace {

// Also the side of the square control button in private and DCC chats.
constexpr int kEntryHeight = 20;
// A line of the panel colour between the text view and the entry, which share the theme's
// back colour: without it the user cannot see where to type.
constexpr int kEntrySeparator = 1;
// The nick column's share next to 600 for the centre in the splitter's first sizes; the splitter
// shares out its real width in that ratio.
constexpr int kNickColumnWidth = 80;
constexpr int kButtonStripHeight = 22;
constexpr int kTopStripHeight = 15;
// The control button is right-aligned inside this part of the entry strip.
constexpr int kPrivateButtonPartWidth = 70;

// Fills with the palette's Button colour, the same as the window's own background, so the gaps
// between the parts look like one surface.
QWidget* Panel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Button);
    return panel;
}

} // namespace

// The kind is kept only for Kind() and Tag(); private and DCC windows later drop the caption and
// keep only the icon.
Tchatcontrol::Tchatcontrol(ChatKind kind, QWidget* parent)
    : QPushButton(QStringLiteral("Control"), parent), kind_(kind) {
    setObjectName(QStringLiteral("controlbutton"));
    setFlat(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
    setIconSize(QSize(8, 8));
}

ChatWindow::ChatWindow(Tpickeritem& record, std::function<QByteArray()> ownNick, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("chatwindow"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Decides the topic strip, the splitter and the nick list; none of them exist otherwise, so
    // their pointers stay null.
    const bool channel = record.IsChannel();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QWidget* centre = Panel(this);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    if (channel) {
        topStrip_ = new QLabel(centre);
        topStrip_->setObjectName(QStringLiteral("topstrip"));
        topStrip_->setFixedHeight(kTopStripHeight);
        // The topic is shown literally, never read as rich text.
        topStrip_->setTextFormat(Qt::PlainText);
        topStrip_->setContentsMargins(3, 0, 3, 0);
        topStrip_->setText(record.topStrip);
        centreLayout->addWidget(topStrip_);
    }
    // The view shows the record's text model; the model is not handed over to the window.
    text_ = new Tchattext(*record.chatText, centre);
    centreLayout->addWidget(text_, 1);

    QWidget* bottom = Panel(centre);
    // 20 + 1 = 21 pixels tall, with a top margin of 1, so the panel colour shows as a one-pixel
    // line above the entry.
    bottom->setFixedHeight(kEntryHeight + kEntrySeparator);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, kEntrySeparator, 0, 0);
    bottomLayout->setSpacing(0);
    entry_ = new Ttextentry(record.kind, bottom);
    entry_->setFixedHeight(kEntryHeight);
    // The first theme is copied from the model here; later changes arrive through ThemeChanged
    // below.
    entry_->ApplyTheme(record.chatText->Theme());
    bottomLayout->addWidget(entry_, 1);
    centreLayout->addWidget(bottom);

    // Created on the window and then reparented, into the nick column or the entry strip,
    // depending on the kind.
    control_ = new Tchatcontrol(record.kind, this);
    if (channel) {
        splitter_ = new QSplitter(Qt::Horizontal, this);
        splitter_->setHandleWidth(3);
        splitter_->setChildrenCollapsible(false);
        splitter_->addWidget(centre);
        QWidget* column = Panel(splitter_);
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        nicks_ = new Tnicklistbox(record.nicks, std::move(ownNick), column);
        nicks_->ApplyTheme(record.chatText->Theme());
        columnLayout->addWidget(nicks_, 1);
        control_->setParent(column);
        control_->setFixedHeight(kButtonStripHeight);
        columnLayout->addWidget(control_);
        splitter_->addWidget(column);
        // Only the centre grows when the window widens; the nick column keeps its width.
        splitter_->setStretchFactor(0, 1);
        splitter_->setSizes({600, kNickColumnWidth});
        outer->addWidget(splitter_);
    } else {
        QWidget* part = Panel(bottom);
        part->setFixedWidth(kPrivateButtonPartWidth);
        auto* partLayout = new QHBoxLayout(part);
        partLayout->setContentsMargins(0, 0, 0, 0);
        control_->setParent(part);
        control_->setFixedSize(kEntryHeight, kEntryHeight);
        // With the caption gone the 20 by 20 button shows only its icon; the tooltip keeps the
        // name.
        control_->setText(QString());
        control_->setToolTip(QStringLiteral("Control"));
        partLayout->addWidget(control_, 0, Qt::AlignRight);
        bottomLayout->addWidget(part);
        outer->addWidget(centre);
    }

    // Showing the chat puts the focus where the user types; so does typing in its text.
    setFocusProxy(entry_);
    text_->SetTypingTarget(entry_);

    // nicks_ is null outside channels, hence the check.
    connect(text_, &Tchattext::ThemeChanged, this, [this](const ChatTheme& theme) {
        entry_->ApplyTheme(theme);
        if (nicks_)
            nicks_->ApplyTheme(theme);
    });
    connect(
        entry_, &Ttextentry::Return, this,
        [this](const QString& text) { Guarded([&] { emit EntryReturn(text); }); },
        Qt::QueuedConnection);
    // The menu opens under the button: its bottom-left corner in global coordinates.
    connect(control_, &QPushButton::clicked, this, [this] {
        Guarded(
            [this] { emit MenuRequested(control_->mapToGlobal(QPoint(0, control_->height()))); });
    });
    if (nicks_) {
        // A right click on an unselected row selects it alone first (the list view's own
        // press handling), so the menu acts on the nick under the pointer.
        nicks_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(nicks_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            // pos comes in the viewport's coordinates, so it is mapped from there.
            Guarded([&] { emit MenuRequested(nicks_->viewport()->mapToGlobal(pos)); });
        });
    }
    // The window starts hidden and appears only when something shows it.
    hide();
}

WidgetChatViews::~WidgetChatViews() {
    // data() is null once the window went with its parent; deleting null does nothing.
    delete window_.data();
}

void WidgetChatViews::SetTopStrip(const QString& text) {
    // Only channel windows have a topic strip; for other chats the text is ignored.
    if (window_ && window_->TopStrip())
        window_->TopStrip()->setText(text);
}

const QObject* WidgetChatViews::TextView() const {
    return window_ ? &window_->TextView() : nullptr;
}

std::unique_ptr<ChatViews> WidgetChatWindowFactory::CreateWindow(Tpickeritem& record) {
    auto* window = new ChatWindow(record, hooks_.ownNick);
    Tpickeritem* target = &record;
    // A copy of the shared actions, with requestSound replaced for this window alone.
    ChatLinkActions actions = hooks_.linkActions;
    // The request goes to the chat the link was clicked in.
    actions.requestSound = [this, target](const QByteArray& nick, const QString& file) {
        if (hooks_.requestSound)
            hooks_.requestSound(*target, nick, file);
    };
    window->TextView().SetLinkActions(std::move(actions));
    // With the window as context, the connection goes when the window goes.
    QObject::connect(window, &ChatWindow::EntryReturn, window, [this, target](const QString& text) {
        if (hooks_.entryReturn)
            hooks_.entryReturn(*target, text);
    });
    QObject::connect(window, &ChatWindow::MenuRequested, window,
                     [this, target, window](const QPoint& globalPos) {
                         if (!hooks_.openMenu)
                             return;
                         // Outside channels there is no nick list, so the menu gets an empty list.
                         Tnicklistbox* nicks = window->NickListBox();
                         hooks_.openMenu(*target,
                                         nicks ? nicks->SelectedNicks() : QList<QByteArray>(),
                                         globalPos);
                     });
    return std::make_unique<WidgetChatViews>(window);
}

} // namespace norvu
