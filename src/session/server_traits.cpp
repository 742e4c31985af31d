#include "session/server_traits.h"

#include <QList>
#include <array>
#include <bit>
#include <optional>

namespace norvu {

namespace {

bool IsModeLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Marks and channel types are printable punctuation. Separators of the protocol and of
// the 005 value itself (",", ":", "(", ")", and "\" which starts an escape) are refused,
// so a mark can never be mistaken for the structure around it.
bool IsMarkCharacter(char c) {
    if (c <= ' ' || c >= 0x7f || IsModeLetter(c) || (c >= '0' && c <= '9'))
        return false;
    return c != ',' && c != ':' && c != '(' && c != ')' && c != '\\';
}

bool AllDistinct(const QByteArray& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.indexOf(text[i], i + 1) >= 0)
            return false;
    return true;
}

bool AllOf(const QByteArray& text, bool (*test)(char)) {
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

// A decimal number 1..kMaxNumber, or nothing.
std::optional<int> SmallNumber(const QByteArray& value) {
    if (value.isEmpty() || value.size() > 4)
        return std::nullopt;
    int number = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > ServerTraits::kMaxNumber)
        return std::nullopt;
    return number;
}

} // namespace

// The defaults are written as a server would announce them and read through the same
// code: ranks ~ & @ % +, the masks and the key take a parameter either way, the limit only
// when set, and channels start with # & + or !.
struct ServerTraits::TokenRow {
    const char* name;
    const char* defaultValue;
    bool (ServerTraits::*read)(const QByteArray& value);
};

const ServerTraits::TokenRow* ServerTraits::FindToken(const QByteArray& name) {
    static const std::array<TokenRow, 6> kTokens = {{
        {"PREFIX", "(qaohv)~&@%+", &ServerTraits::ReadPrefix},
        {"CHANMODES", "beI,k,l,imnpst", &ServerTraits::ReadChannelModes},
        {"CHANTYPES", "#&+!", &ServerTraits::ReadChannelTypes},
        {"STATUSMSG", "", &ServerTraits::ReadStatusMarks},
        {"MODES", "3", &ServerTraits::ReadModesPerLine},
        {"NICKLEN", "9", &ServerTraits::ReadNickLength},
    }};
    for (const TokenRow& row : kTokens)
        if (name == row.name)
            return &row;
    return nullptr;
}

ServerTraits::ServerTraits() {
    for (const char* name : {"PREFIX", "CHANMODES", "CHANTYPES", "STATUSMSG", "MODES", "NICKLEN"})
        ReadToken(QByteArray("-") + name);
}

void ServerTraits::ReadSupportLine(const QByteArray& parameters) {
    int tokens = 0;
    qsizetype pos = 0;
    while (pos < parameters.size() && tokens < kMaxTokensPerLine) {
        qsizetype end = parameters.indexOf(' ', pos);
        if (end < 0)
            end = parameters.size();
        if (end > pos) {
            if (parameters[pos] == ':')
                break; // the trailing text ("are supported by this server")
            ++tokens;
            if (end - pos <= kMaxTokenLength)
                ReadToken(parameters.mid(pos, end - pos));
        }
        pos = end + 1;
    }
}

void ServerTraits::ReadToken(const QByteArray& token) {
    const bool negated = token.startsWith('-');
    const qsizetype equals = token.indexOf('=');
    const QByteArray name = token.mid(negated ? 1 : 0, equals < 0 ? -1 : equals - negated);
    const TokenRow* row = FindToken(name);
    if (!row)
        return;
    if (negated) {
        if (equals < 0)
            (this->*row->read)(row->defaultValue);
        return;
    }
    // A reader checks the whole value before it changes anything, so a malformed token
    // leaves the previous value.
    (this->*row->read)(equals < 0 ? QByteArray() : token.mid(equals + 1));
}

bool ServerTraits::ReadPrefix(const QByteArray& value) {
    // "(qaohv)~&@%+": the mode letters, highest rank first, then their marks.
    const qsizetype close = value.indexOf(')');
    if (!value.startsWith('(') || close < 0)
        return false;
    const QByteArray modes = value.mid(1, close - 1);
    const QByteArray marks = value.mid(close + 1);
    if (modes.isEmpty() || modes.size() != marks.size() || modes.size() > kMaxRanks)
        return false;
    if (!AllOf(modes, IsModeLetter) || !AllOf(marks, IsMarkCharacter) || !AllDistinct(modes) ||
        !AllDistinct(marks))
        return false;
    rankModes_ = modes;
    rankMarks_ = marks;
    return true;
}

bool ServerTraits::ReadChannelModes(const QByteArray& value) {
    // "A,B,C,D": list modes, modes with a parameter always, with one only when set, flags.
    // Groups after the fourth are for later servers; we read the four we know.
    const QList<QByteArray> groups = value.split(',');
    if (groups.size() < 4)
        return false;
    QByteArray all;
    for (int i = 0; i < 4; ++i)
        all += groups[i];
    if (!AllOf(all, IsModeLetter) || !AllDistinct(all))
        return false;
    listModes_ = groups[0];
    alwaysModes_ = groups[1];
    setModes_ = groups[2];
    flagModes_ = groups[3];
    return true;
}

bool ServerTraits::ReadChannelTypes(const QByteArray& value) {
    // Without channel types no channel message could be told from a private one; a server
    // that says so is more likely broken than channel-less.
    if (value.isEmpty() || value.size() > kMaxChannelTypes || !AllOf(value, IsMarkCharacter) ||
        !AllDistinct(value))
        return false;
    channelTypes_ = value;
    return true;
}

bool ServerTraits::ReadStatusMarks(const QByteArray& value) {
    if (value.size() > kMaxStatusMarks || !AllOf(value, IsMarkCharacter) || !AllDistinct(value))
        return false;
    statusMarks_ = value;
    return true;
}

bool ServerTraits::ReadModesPerLine(const QByteArray& value) {
    if (value.isEmpty()) {
        modesPerLine_ = 0; // announced without a number: no limit
        return true;
    }
    const std::optional<int> number = SmallNumber(value);
    if (!number)
        return false;
    modesPerLine_ = *number;
    return true;
}

bool ServerTraits::ReadNickLength(const QByteArray& value) {
    const std::optional<int> number = SmallNumber(value);
    if (!number)
        return false;
    nickLength_ = *number;
    return true;
}

qsizetype ServerTraits::RankIndex(char letter) const {
    const qsizetype index = rankModes_.indexOf(letter);
    if (index < 0 || listModes_.contains(letter) || alwaysModes_.contains(letter) ||
        setModes_.contains(letter) || flagModes_.contains(letter))
        return -1;
    return index;
}

bool ServerTraits::ModeTakesParameter(char letter, char sign) const {
    if (IsRankMode(letter) || listModes_.contains(letter) || alwaysModes_.contains(letter))
        return true;
    return setModes_.contains(letter) && sign == '+';
}

ServerTraits::RankSet ServerTraits::RankBitOfMark(char mark) const {
    const qsizetype index = rankMarks_.indexOf(mark);
    return index < 0 ? 0 : RankBitOfMode(rankModes_.at(index));
}

ServerTraits::Rank ServerTraits::HighestRank(RankSet held) const {
    if (held == 0)
        return Rank::Member;
    // Ranks up to operator in the server's order are operators, the ones after it voice.
    const qsizetype highest = std::countr_zero(held);
    const qsizetype op = RankIndex('o');
    return op >= 0 && highest <= op ? Rank::Operator : Rank::Voice;
}

ServerTraits::Rank ServerTraits::RankOfMode(char letter) const {
    return HighestRank(RankBitOfMode(letter));
}

ServerTraits::Rank ServerTraits::RankOfMark(char mark) const {
    return HighestRank(RankBitOfMark(mark));
}

bool ServerTraits::IsChannel(const QByteArray& name) const {
    return !name.isEmpty() && channelTypes_.contains(name[0]);
}

QByteArray ServerTraits::ChannelOfTarget(const QByteArray& target) const {
    // "@#chan" reaches the operators of #chan. A mark that is also a channel type ("+" on
    // some servers) is read as a mark when a channel name follows it.
    qsizetype marks = 0;
    while (marks < target.size() && marks < kMaxStatusMarks && statusMarks_.contains(target[marks]))
        ++marks;
    for (; marks > 0; --marks)
        if (IsChannel(target.mid(marks)))
            return target.mid(marks);
    return IsChannel(target) ? target : QByteArray();
}

bool ServerTraits::IsJoinableChannel(const QByteArray& name) const {
    if (name.size() < 2 || !IsChannel(name))
        return false;
    for (char c : name)
        if (c == ',' || c == ' ' || c == 7 || c == '\0')
            return false;
    return true;
}

} // namespace norvu
