#pragma once

#include "chat/chat_kind.h"
#include "dcc/dcc_chat_prompt.h"
#include "dcc/dcc_file_prompt.h"
#include "interfaces/desktop_notifier.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

namespace norvu {

class ChatPicker;
class ChatRegistry;
class OwnNickSource;
struct ProgramEvent;
struct Tpickeritem;

// Decides when the desktop hears of something: a private or DCC chat line, a channel line
// naming our nick, or a DCC offer that waits for an answer, each only while the window is
// not in front and the Misc page's switch is on. It stands before the DCC prompts, so an
// offer is announced exactly when the user is asked about it. A click on a notice shows
// its chat and asks for the window.
class DesktopNotices final : public QObject, public DccChatPrompt, public DccFilePrompt {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> enabled;       // "Desktop notifications" on the Misc page
        std::function<bool()> windowInFront; // the user is looking at the program
        std::function<qint64()> clockMs;     // monotonic, for the rate bound
    };

    DesktopNotices(DesktopNotifier& notifier, ChatRegistry& registry, ChatPicker& picker,
                   const OwnNickSource& ownNick, DccChatPrompt& chatPrompt,
                   DccFilePrompt& filePrompt, Hooks hooks, QObject* parent = nullptr);

    // A crowd of strangers or a busy channel calling our nick must not bury the desktop:
    // notices beyond this many a minute are dropped (the chats still turn bold).
    static constexpr int kMaxPerMinute = 12;
    static constexpr qint64 kWindowMs = 60000;
    // A notice shows the start of the text; the chat has the rest.
    static constexpr int kMaxBodyChars = 200;

    // Text from the network as a notice shows it: no mIRC codes, control characters as
    // blanks, blanks run together, at most kMaxBodyChars characters.
    static QString NoticeText(const QString& text);
    // Whether text names nick as a word of its own (ignoring ASCII case): "Me:" and "hi me"
    // do, "Meow" does not.
    static bool Mentions(const QString& text, const QString& nick);

    // A reaction to the program events: channel lines and DCC chat lines.
    void OnEvent(const ProgramEvent& event);

    void AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) override;
    void AskDccFile(const DccFileQuestion& question, Done done) override;

signals:
    // A notice was clicked: the window should come to the front.
    void WindowWanted();

private:
    void PrivateMessage(Tpickeritem* chat, const QByteArray& text);
    // Shows the notice unless the switch, the window or the rate says no. The click looks
    // the chat up again by kind and name: it may have gone meanwhile.
    void Raise(const DesktopNotice& notice, ChatKind kind, const QByteArray& name);
    void Clicked(ChatKind kind, const QByteArray& name);
    bool Admit();

    DesktopNotifier& notifier_;
    ChatRegistry& registry_;
    ChatPicker& picker_;
    const OwnNickSource& ownNick_;
    DccChatPrompt& chatPrompt_;
    DccFilePrompt& filePrompt_;
    const Hooks hooks_;
    std::deque<qint64> recent_; // when the notices of the last minute went
};

} // namespace norvu
