#pragma once

#include "dcc/file_server_chats.h"
#include "dcc/served_tree.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace norvu {

class ChatRegistry;
class DccFileOfferer;
class OwnNickSource;
class StatusHistory;

// The file server's settings. They are never stored: every start begins with these.
struct FileServerSettings {
    static constexpr int kMinLimit = 1;
    static constexpr int kMaxLimit = 20;

    bool on = false;
    int maxUsers = 5; // file-server chats offered or connected at once
    int maxGets = 3;  // files one chat may fetch
    QString rootFolder;
    QString keyword = QStringLiteral("!FileServe");
    QString greetFile; // a file name of the greet folder; empty (or gone) for the first
};

// Lets other users browse one folder tree over a DCC chat and fetch files from it: the
// greeting and the listing when a peer connects, then "dir", "cd <folder>", "cd.." and
// "get <file>". Every answer goes to the peer with CR LF and into the chat as the user's
// own line. The tree's rules (ServedTree) keep every answer inside the root.
class FileServer : public QObject, public FileServerChats {
    Q_OBJECT
public:
    // A greet file is read up to this size; the rest is left out.
    static constexpr qint64 kMaxGreetBytes = 1'000'000;

    // programFolder ends in "/"; the greet files are in its "fileserver/", the default root
    // is its "fileserver/shared/".
    FileServer(ChatRegistry& registry, StatusHistory& status, const OwnNickSource& ownNick,
               DccFileOfferer& offerer, const QString& programFolder, QObject* parent = nullptr);

    // Edited in place by the settings page; SetOn tells the page of a change it did not make.
    FileServerSettings& Settings() { return settings_; }
    const FileServerSettings& Settings() const { return settings_; }
    void SetOn(bool on);

    QString GreetFolder() const { return programFolder_ + QStringLiteral("fileserver/"); }
    // The "*.txt" files of the greet folder, sorted.
    QStringList GreetFiles() const;
    // The folder the root names, canonical; empty when it names no folder.
    QString ServedFolder() const;

    // A message that asks for the file server: the keyword, ignoring case, while it is on.
    bool IsTrigger(const QByteArray& text) const;

    int MaxUsers() const override { return settings_.maxUsers; }
    void StartFileServerChat(Tpickeritem& chat, DccChatWriter& connection) override;
    void HandleFileServerCommand(const QByteArray& line, Tpickeritem& chat,
                                 DccChatWriter& connection) override;

signals:
    void Switched(bool on);

private:
    std::optional<ServedTree> Tree() const;
    // The listing lines of the current folder, then its folder line.
    void List(const ServedTree& tree, Tpickeritem& chat, DccChatWriter& connection);
    void Get(const ServedTree& tree, const QString& name, Tpickeritem& chat,
             DccChatWriter& connection);
    // The current folder as peers see it: from the served root down, the root being "/".
    void SendFolderLine(const ServedTree& tree, Tpickeritem& chat, DccChatWriter& connection);
    void Send(Tpickeritem& chat, DccChatWriter& connection, const QByteArray& line);

    ChatRegistry& registry_;
    StatusHistory& status_;
    const OwnNickSource& ownNick_;
    DccFileOfferer& offerer_;
    const QString programFolder_;
    FileServerSettings settings_;
};

} // namespace norvu
