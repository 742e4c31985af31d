#pragma once

#include "base/irc_chars.h"

#include <QByteArray>
#include <QByteArrayList>

// Every line the program sends to the server is built here, bytes in and bytes out: names
// keep the bytes they arrived with, and the form of each command (where the trailing
// parameter starts) is decided once.
namespace norvu::lines {

QByteArray Nick(const QByteArray& nick);
QByteArray User(const QByteArray& userName, const QByteArray& realName);
QByteArray Pong(const QByteArray& token);
// Without a message the server supplies its own.
QByteArray Quit();
QByteArray Quit(const QByteArray& message);

QByteArray Join(const QByteArray& channel);
QByteArray Part(const QByteArray& channel);
QByteArray Privmsg(const QByteArray& target, const QByteArray& text);
QByteArray Notice(const QByteArray& target, const QByteArray& text);
// A CTCP request goes in a PRIVMSG, its reply in a NOTICE, so two programs never answer
// each other's answers.
QByteArray CtcpRequest(const QByteArray& target, const QByteArray& body);
QByteArray CtcpReply(const QByteArray& target, const QByteArray& body);
QByteArray Ctcp(const QByteArray& body);
// The start of a CTCP request whose text is sent in pieces ("PRIVMSG #c :\x01ACTION "):
// each piece goes between it and a closing kCtcpDelimiter.
QByteArray CtcpRequestHead(const QByteArray& target, const QByteArray& command);

// DCC offers and their answers, as CTCP requests. The address is as offers write it (an
// IPv4 address as one decimal number); a file name with blanks goes in quotes, the form
// other clients read.
QByteArray DccChat(const QByteArray& nick, const QByteArray& address, quint16 port);
QByteArray DccSend(const QByteArray& nick, const QByteArray& fileName, const QByteArray& address,
                   quint16 port, quint64 size);
QByteArray DccResume(const QByteArray& nick, const QByteArray& fileName, quint16 port,
                     quint64 position);
QByteArray DccAccept(const QByteArray& nick, const QByteArray& fileName, quint16 port,
                     quint64 position);

// "MODE target" asks for the modes; with changes it sets them ("+o nick", "+i").
QByteArray Mode(const QByteArray& target);
QByteArray Mode(const QByteArray& target, const QByteArray& changes);
// One change with its parameter ("+o", nick; "+k", key; "-k" with an empty key keeps the
// blank before it).
QByteArray Mode(const QByteArray& target, const QByteArray& change, const QByteArray& argument);
QByteArray Ban(const QByteArray& channel, const QByteArray& mask);
QByteArray Unban(const QByteArray& channel, const QByteArray& mask);
QByteArray Kick(const QByteArray& channel, const QByteArray& nick, const QByteArray& reason);
// Without a reason the nick is the trailing parameter; servers then give the kicker's nick.
QByteArray Kick(const QByteArray& channel, const QByteArray& nick);
QByteArray Topic(const QByteArray& channel, const QByteArray& topic);
QByteArray Invite(const QByteArray& nick, const QByteArray& channel);
// The whole channel list, or only channels with minUsers to maxUsers users (the form
// Undernet's servers understand: "LIST >min,<max").
QByteArray List();
QByteArray List(int minUsers, int maxUsers);

QByteArray Whois(const QByteArray& nick);
QByteArray Names(const QByteArray& channel);
QByteArray Userhost(const QByteArray& nick);
QByteArray Ison(const QByteArrayList& nicks);

// Away with the message as the trailing parameter, so every word arrives.
QByteArray Away(const QByteArray& message);
// Back from away.
QByteArray AwayBack();

} // namespace norvu::lines
