#include "dcc/file_server.h"

#include "base/irc_chars.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "interfaces/dcc_chat_writer.h"
#include "interfaces/dcc_file_offerer.h"
#include "session/own_nick_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norvu {

namespace {

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// The path above the served root names the user's own folders (their login among them),
// which is none of a peer's business: peers see folders from the root down.
QString ShownFolder(const QString& root, const QString& folder) {
    QString shown = folder.startsWith(root) ? folder.mid(root.size()) : QString();
    if (!shown.startsWith(u'/'))
        shown.prepend(u'/');
    if (!shown.endsWith(u'/'))
        shown += u'/';
    return shown.toLower();
}

} // namespace

FileServer::FileServer(ChatRegistry& registry, StatusHistory& status, const OwnNickSource& ownNick,
                       DccFileOfferer& offerer, const QString& programFolder, QObject* parent)
    : QObject(parent), registry_(registry), status_(status), ownNick_(ownNick), offerer_(offerer),
      programFolder_(programFolder) {
    settings_.rootFolder = programFolder_ + QStringLiteral("fileserver/shared/");
}

void FileServer::SetOn(bool on) {
    if (settings_.on == on)
        return;
    settings_.on = on;
    emit Switched(on);
}

QStringList FileServer::GreetFiles() const {
    return QDir(GreetFolder())
        .entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
}

QString FileServer::ServedFolder() const {
    const std::optional<ServedTree> tree = Tree();
    return tree ? tree->Root() : QString();
}

std::optional<ServedTree> FileServer::Tree() const {
    return ServedTree::Open(settings_.rootFolder, programFolder_);
}

bool FileServer::IsTrigger(const QByteArray& text) const {
    const QString keyword = settings_.keyword.trimmed().toLower();
    return settings_.on && !keyword.isEmpty() && DecodeProtocolText(text).toLower() == keyword;
}

void FileServer::StartFileServerChat(Tpickeritem& chat, DccChatWriter& connection) {
    // Switched off while the offer was pending: the chat stays a plain one.
    if (!settings_.on)
        return;
    const std::optional<ServedTree> tree = Tree();
    chat.fileServer = {tree ? tree->Root() : QString(), 0};
    const QStringList greetFiles = GreetFiles();
    if (greetFiles.isEmpty())
        return;
    const QString greetFile =
        greetFiles.contains(settings_.greetFile) ? settings_.greetFile : greetFiles.first();
    QFile file(GreetFolder() + greetFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Each line of the file on its own, with CR LF whatever the file has.
    QByteArrayList lines = file.read(kMaxGreetBytes).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        Send(chat, connection, line);
    }
    if (!tree) {
        status_.AddStatus(QStringLiteral("Can't start FileServer - Invalid Root Folder."));
        return;
    }
    SendFolderLine(*tree, chat, connection);
    List(*tree, chat, connection);
}

void FileServer::HandleFileServerCommand(const QByteArray& line, Tpickeritem& chat,
                                         DccChatWriter& connection) {
    if (!settings_.on)
        return;
    const std::optional<ServedTree> tree = Tree();
    if (!tree)
        return;
    // A folder removed or replaced by a link meanwhile, or a root changed since: back to
    // the root rather than anywhere the tree does not reach.
    chat.fileServer.folder = tree->Recheck(chat.fileServer.folder).value_or(tree->Root());
    const QString text = DecodeProtocolText(line);
    const QString lower = text.toLower();
    if (lower == u"dir") {
        List(*tree, chat, connection);
        return;
    }
    if (lower.startsWith(u"get")) {
        Get(*tree, text.mid(3).trimmed(), chat, connection);
        return;
    }
    if (lower.startsWith(u"cd ")) {
        // Refused or not found: the folder stays, and its line says where the peer is.
        if (const std::optional<QString> to =
                tree->Walk(chat.fileServer.folder, text.mid(3).trimmed()))
            chat.fileServer.folder = *to;
        SendFolderLine(*tree, chat, connection);
        return;
    }
    if (lower.startsWith(u"cd..")) {
        if (const std::optional<QString> up = tree->Parent(chat.fileServer.folder))
            chat.fileServer.folder = *up;
        SendFolderLine(*tree, chat, connection);
    }
}

void FileServer::List(const ServedTree& tree, Tpickeritem& chat, DccChatWriter& connection) {
    for (const ServedEntry& entry : tree.List(chat.fileServer.folder)) {
        const QString name = entry.name.toLower();
        Send(chat, connection,
             entry.folder ? Utf8(QStringLiteral(" [") + name + u']')
                          : Utf8(QStringLiteral("  ") + name + QStringLiteral(" - ")) +
                                QByteArray::number(entry.size));
    }
    SendFolderLine(tree, chat, connection);
}

void FileServer::Get(const ServedTree& tree, const QString& name, Tpickeritem& chat,
                     DccChatWriter& connection) {
    if (chat.fileServer.fetches >= settings_.maxGets) {
        Send(chat, connection, "File Limit Exceeded.");
        return;
    }
    const std::optional<ServedEntry> file = tree.FindFile(chat.fileServer.folder, name);
    if (!file) {
        Send(chat, connection, "Can't find " + Utf8(name.toLower()));
        return;
    }
    Send(chat, connection, "Sending " + Utf8(name.toLower()));
    // The resolved file, so the send opens what was checked, not a link's new target.
    const QFileInfo target(file->target);
    offerer_.OfferFile(chat.nick, target.fileName(), target.absolutePath() + u'/');
    ++chat.fileServer.fetches;
}

void FileServer::SendFolderLine(const ServedTree& tree, Tpickeritem& chat,
                                DccChatWriter& connection) {
    const QString folder = ShownFolder(tree.Root(), chat.fileServer.folder);
    Send(chat, connection, Utf8(QChar(kCodeBold) + folder + QChar(kCodeBold)));
}

void FileServer::Send(Tpickeritem& chat, DccChatWriter& connection, const QByteArray& line) {
    connection.WriteDccChat(chat, line + "\r\n");
    registry_.WriteChatLine(&chat, "<" + ownNick_.OwnNick() + "> " + line, kOriginYou);
}

} // namespace norvu
