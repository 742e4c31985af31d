#pragma once

#include "chat/chat_text_model.h"

#include <QWidget>

class QTabWidget;

namespace norvu {

class IrcSession;
class RawDataTab;
class Tchattext;

// The "Server Info" settings page: the tabs "Message of the Day" and "Raw Data".
class ServerInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit ServerInfoPage(IrcSession& session, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    // The message-of-the-day view: a chat text view in the font "terminal".
    Tchattext* MotdView() const { return motd_; }
    RawDataTab* Raw() const { return raw_; }
    void ShowRawTab();

private:
    QTabWidget* tabs_;
    ChatTextModel motdText_; // before its view
    Tchattext* motd_;
    RawDataTab* raw_;
};

} // namespace norvu
