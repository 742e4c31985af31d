#pragma once

#include <QByteArray>

namespace norvu {

// What the server announced about itself in its 005 (RPL_ISUPPORT) lines: the member ranks
// and their marks (PREFIX), which channel modes take a parameter (CHANMODES), what starts a
// channel name (CHANTYPES), the marks that address a message to part of a channel
// (STATUSMSG), the modes one MODE line may carry (MODES) and the nickname length (NICKLEN).
// Until a server says otherwise the values are those of the common servers, so a server
// that announces nothing is read as before. The session fills it in and resets it when the
// session ends; the handlers read it for mode lines, names replies and channel targets.
class ServerTraits {
public:
    // The three ranks the nick list shows. Ranks at or above operator in the server's PREFIX
    // (owners, admins) count as operators, the ones below it (half-operators) as voice.
    enum class Rank { Member, Voice, Operator };

    // Bounds on what a server may make us keep: a 005 line is hostile input like any other.
    static constexpr int kMaxTokensPerLine = 64;
    static constexpr qsizetype kMaxTokenLength = 200;
    static constexpr qsizetype kMaxRanks = 16;
    static constexpr qsizetype kMaxChannelTypes = 8;
    static constexpr qsizetype kMaxStatusMarks = 8;
    static constexpr int kMaxNumber = 1000; // MODES and NICKLEN

    ServerTraits();

    // One 005 line's parameters: the text after our nickname, "NAME=value" tokens up to the
    // trailing ":" text. Tokens we do not use, and malformed ones, are ignored and leave
    // the value as it was; "-NAME" brings the default back.
    void ReadSupportLine(const QByteArray& parameters);
    // Back to the defaults (the session ended).
    void Reset() { *this = ServerTraits(); }

    // True when the mode letter is followed by a parameter word with that sign: ranks and
    // list modes always, "always" modes (the key) always, "set" modes (the limit) only with
    // "+", flags and letters the server did not announce never.
    bool ModeTakesParameter(char letter, char sign) const;
    // The rank a mode letter gives (Member when the letter is no rank).
    Rank RankOfMode(char letter) const;
    // A letter of PREFIX that CHANMODES does not claim: where "q" is a list mode (Libera's
    // quiet) or "a" a flag (IRCnet), the letter is no rank, whatever PREFIX was assumed.
    bool IsRankMode(char letter) const { return RankIndex(letter) >= 0; }
    // The rank a names-reply mark stands for (Member when the character is no mark).
    Rank RankOfMark(char mark) const;
    bool IsRankMark(char mark) const { return rankMarks_.contains(mark); }

    // The ranks one member holds, as a set: bit i is the server's i-th rank, highest first,
    // so the lowest bit set is the highest rank held (at most kMaxRanks bits).
    using RankSet = quint32;
    RankSet RankBitOfMode(char letter) const { return BitAt(RankIndex(letter)); }
    RankSet RankBitOfMark(char mark) const;
    // The highest of the ranks held, as the nick list shows it.
    Rank HighestRank(RankSet held) const;

    // True when name starts with one of the channel types.
    bool IsChannel(const QByteArray& name) const;
    // The channel a message target names: the target itself, or the channel after the
    // status marks of "@#chan" (a message to the channel's operators); empty when the
    // target names no channel (a private message).
    QByteArray ChannelOfTarget(const QByteArray& target) const;
    // A channel an invitation may make us join: one channel name, no list and not "0",
    // which would be "leave every channel". A hostile inviter must not steer us further.
    bool IsJoinableChannel(const QByteArray& name) const;

    // The values as announced (or assumed).
    const QByteArray& RankModes() const { return rankModes_; } // highest first: "qaohv"
    const QByteArray& RankMarks() const { return rankMarks_; } // same order: "~&@%+"
    const QByteArray& ListModes() const { return listModes_; }
    const QByteArray& AlwaysParameterModes() const { return alwaysModes_; }
    const QByteArray& SetParameterModes() const { return setModes_; }
    const QByteArray& FlagModes() const { return flagModes_; }
    const QByteArray& ChannelTypes() const { return channelTypes_; }
    const QByteArray& StatusMarks() const { return statusMarks_; }
    int ModesPerLine() const { return modesPerLine_; } // 0: no limit announced
    int NickLength() const { return nickLength_; }

private:
    struct TokenRow;
    static RankSet BitAt(qsizetype index) { return index < 0 ? 0 : RankSet(1) << index; }
    qsizetype RankIndex(char letter) const;
    static const TokenRow* FindToken(const QByteArray& name);
    void ReadToken(const QByteArray& token);
    bool ReadPrefix(const QByteArray& value);
    bool ReadChannelModes(const QByteArray& value);
    bool ReadChannelTypes(const QByteArray& value);
    bool ReadStatusMarks(const QByteArray& value);
    bool ReadModesPerLine(const QByteArray& value);
    bool ReadNickLength(const QByteArray& value);

    QByteArray rankModes_;
    QByteArray rankMarks_;
    QByteArray listModes_;
    QByteArray alwaysModes_;
    QByteArray setModes_;
    QByteArray flagModes_;
    QByteArray channelTypes_;
    QByteArray statusMarks_;
    int modesPerLine_ = 3;
    int nickLength_ = 9;
};

} // namespace norvu
