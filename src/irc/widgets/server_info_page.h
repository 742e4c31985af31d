#pragma once

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

namespace norvu {

class IrcSession;
class RawDataTab;

// The "Server Info" settings page: the tabs "Message of the Day" and "Raw Data".
class ServerInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit ServerInfoPage(IrcSession& session, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    // Read-only text until the chat text view takes its place.
    QPlainTextEdit* MotdView() const { return motd_; }
    RawDataTab* Raw() const { return raw_; }
    void ShowRawTab();

private:
    QTabWidget* tabs_;
    QPlainTextEdit* motd_;
    RawDataTab* raw_;
};

} // namespace norvu
