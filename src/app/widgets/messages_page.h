#pragma once

#include <QWidget>

class QCheckBox;

namespace norvu {

class CodeLineEdit;
struct SessionSettings;
struct Settings;

// The "Messages" settings page: the quit, leave, TIME, VERSION, PING and away texts (at
// most 200 characters, with the code keys) each with the box that switches it on, joining
// on invitation and ignoring all requests for private chat. The session's own texts live
// in its SessionSettings, the others in Settings; the page edits them in place.
class MessagesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMessageLength = 200;

    MessagesPage(SessionSettings& session, Settings& settings, QWidget* parent = nullptr);

    // Row order: quit, leave, time, version, ping, away.
    CodeLineEdit* TextField(int row) const { return fields_.at(row); }
    QCheckBox* Switch(int row) const { return switches_.at(row); }
    QCheckBox* JoinOnInvite() const { return joinOnInvite_; }
    QCheckBox* IgnoreAllPrivateChat() const { return ignoreAll_; }

signals:
    // The user switched the away box (the setting already holds the new state).
    void AwaySwitched(bool on);

private:
    QList<CodeLineEdit*> fields_;
    QList<QCheckBox*> switches_;
    QCheckBox* joinOnInvite_;
    QCheckBox* ignoreAll_;
};

} // namespace norvu
