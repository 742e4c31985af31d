/*
 * Builds outgoing IRC lines as raw bytes from two helpers. Command joins a command and its middle
 * parameters with one blank. WithTrailing adds " :" and a final parameter that may hold blanks.
 * The CTCP forms wrap a body in kCtcpDelimiter and send it through Privmsg or Notice, and the DCC
 * forms build on CtcpRequest. No line gets CR LF here, and inputs are joined as given.
 */
#include "session/line_builders.h"

namespace norvu::lines {

namespace {

QByteArray Command(const char* command, const QByteArray& middle) {
    // Command("NICK", "bob") gives "NICK bob"; an empty middle leaves a trailing blank.
    return QByteArray(command) + ' ' + middle;
}

QByteArray WithTrailing(const char* command, const QByteArray& middle, const QByteArray& trailing) {
    // Everything after " :" is one parameter, blanks included: WithTrailing("PRIVMSG", "#c", "hi
    // all") gives "PRIVMSG #c :hi all".
    return Command(command, middle) + " :" + trailing;
}

QByteArray DccFileName(const QByteArray& name) {
    // Only a blank triggers quoting: a name with a blank is wrapped in double quotes, and a name
    // without one is sent bare.
    return name.contains(' ') ? '"' + name + '"' : name;
}

} // namespace

QByteArray Nick(const QByteArray& nick) {
    return Command("NICK", nick);
}

QByteArray User(const QByteArray& userName, const QByteArray& realName) {
    // The two fixed words fill the USER command's middle slots, so User("bob", "Bob B") gives
    // "USER bob empty empty :Bob B".
    return WithTrailing("USER", userName + " empty empty", realName);
}

QByteArray Pong(const QByteArray& token) {
    return Command("PONG", token);
}

QByteArray Quit() {
    return QByteArrayLiteral("QUIT");
}

QByteArray Quit(const QByteArray& message) {
    return QByteArrayLiteral("QUIT :") + message;
}

QByteArray Join(const QByteArray& channel) {
    return Command("JOIN", channel);
}

QByteArray Part(const QByteArray& channel) {
    return QByteArrayLiteral("PART :") + channel;
}

QByteArray Privmsg(const QByteArray& target, const QByteArray& text) {
    return WithTrailing("PRIVMSG", target, text);
}

QByteArray Notice(const QByteArray& target, const QByteArray& text) {
    return WithTrailing("NOTICE", target, text);
}

QByteArray Ctcp(const QByteArray& body) {
    return kCtcpDelimiter + body + kCtcpDelimiter;
}

QByteArray CtcpRequestHead(const QByteArray& target, const QByteArray& command) {
    // With target "#c" and command "ACTION", this gives "PRIVMSG #c :", then kCtcpDelimiter, then
    // "ACTION ".
    return Privmsg(target, kCtcpDelimiter + command + ' ');
}

QByteArray CtcpRequest(const QByteArray& target, const QByteArray& body) {
    return Privmsg(target, Ctcp(body));
}

QByteArray CtcpReply(const QByteArray& target, const QByteArray& body) {
    return Notice(target, Ctcp(body));
}

QByteArray DccChat(const QByteArray& nick, const QByteArray& address, quint16 port) {
    // The CTCP body reads "DCC CHAT chat <address> <port>", with the port written in decimal.
    return CtcpRequest(nick, "DCC CHAT chat " + address + ' ' + QByteArray::number(port));
}

QByteArray DccSend(const QByteArray& nick, const QByteArray& fileName, const QByteArray& address,
                   quint16 port, quint64 size) {
    // With file "a b.txt", address A, port 5000 and size 1024, the body is DCC SEND, the quoted
    // name, then A 5000 1024.
    return CtcpRequest(nick, "DCC SEND " + DccFileName(fileName) + ' ' + address + ' ' +
                                 QByteArray::number(port) + ' ' + QByteArray::number(size));
}

QByteArray DccResume(const QByteArray& nick, const QByteArray& fileName, quint16 port,
                     quint64 position) {
    // RESUME and ACCEPT share one layout: name, then port, then byte position, with no address.
    return CtcpRequest(nick, "DCC RESUME " + DccFileName(fileName) + ' ' +
                                 QByteArray::number(port) + ' ' + QByteArray::number(position));
}

QByteArray DccAccept(const QByteArray& nick, const QByteArray& fileName, quint16 port,
                     quint64 position) {
    return CtcpRequest(nick, "DCC ACCEPT " + DccFileName(fileName) + ' ' +
                                 QByteArray::number(port) + ' ' + QByteArray::number(position));
}

QByteArray Mode(const QByteArray& target) {
    return Command("MODE", target);
}

QByteArray Mode(const QByteArray& target, const QByteArray& changes) {
    return Command("MODE", target + ' ' + changes);
}

QByteArray Mode(const QByteArray& target, const QByteArray& change, const QByteArray& argument) {
    // The blank is joined even for an empty argument, so Mode("#c", "-k", "") gives "MODE #c -k ".
    return Mode(target, change + ' ' + argument);
}

QByteArray Ban(const QByteArray& channel, const QByteArray& mask) {
    return Mode(channel, "+b " + mask);
}

QByteArray Unban(const QByteArray& channel, const QByteArray& mask) {
    return Mode(channel, "-b " + mask);
}

QByteArray Kick(const QByteArray& channel, const QByteArray& nick, const QByteArray& reason) {
    return WithTrailing("KICK", channel + ' ' + nick, reason);
}

QByteArray Kick(const QByteArray& channel, const QByteArray& nick) {
    return WithTrailing("KICK", channel, nick);
}

QByteArray Topic(const QByteArray& channel, const QByteArray& topic) {
    return WithTrailing("TOPIC", channel, topic);
}

QByteArray Invite(const QByteArray& nick, const QByteArray& channel) {
    return Command("INVITE", nick + ' ' + channel);
}

QByteArray List() {
    return QByteArrayLiteral("LIST");
}

QByteArray List(int minUsers, int maxUsers) {
    return Command("LIST",
                   '>' + QByteArray::number(minUsers) + ",<" + QByteArray::number(maxUsers));
}

QByteArray Whois(const QByteArray& nick) {
    return Command("WHOIS", nick);
}

QByteArray Names(const QByteArray& channel) {
    return Command("NAMES", channel);
}

QByteArray Userhost(const QByteArray& nick) {
    return Command("USERHOST", nick);
}

QByteArray Ison(const QByteArrayList& nicks) {
    // Nicks are joined with single blanks; an empty list gives "ISON ".
    return Command("ISON", nicks.join(' '));
}

QByteArray Away(const QByteArray& message) {
    return QByteArrayLiteral("AWAY :") + message;
}

QByteArray AwayBack() {
    // The line carries no message parameter, only a blank after the command.
    return QByteArrayLiteral("AWAY ");
}

} // namespace norvu::lines
