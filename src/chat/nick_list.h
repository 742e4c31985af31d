#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

namespace norvu {

// The members of a channel as the nick list shows them: each item is a rank letter ("a"
// operator, "b" voice, "c" ordinary member) followed by the nick, kept sorted by that text
// ignoring ASCII case, so operators come first, then voiced members, then the rest, each
// group in alphabetical order. A nick is in the list at most once. Lookups by nick ignore
// ASCII case and cost three binary searches, so a channel of ten thousand members stays
// quick. Beside its letter each member keeps the set of ranks it holds (bits whose meaning
// the caller gives them), since a server may give one member several ranks and take them
// back one at a time; the letter shows the highest.
class NickList {
public:
    // Told about every change, so a view can follow without re-reading the whole list.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void BeginInsert(int row) = 0;
        virtual void EndInsert() = 0;
        virtual void BeginRemove(int row) = 0;
        virtual void EndRemove() = 0;
        virtual void BeginReset() = 0;
        virtual void EndReset() = 0;
    };

    static constexpr char kOp = 'a';
    static constexpr char kVoice = 'b';
    static constexpr char kMember = 'c';

    // One member of a batch: its rank letter, its nick and the ranks it holds.
    struct Member {
        char rank = kMember;
        QByteArray nick;
        quint32 ranks = 0;
    };

    void SetObserver(Observer* observer) { observer_ = observer; }

    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // Rank letter + nick.
    const QByteArray& Item(int row) const { return items_[size_t(row)].item; }
    char Rank(int row) const { return Item(row).at(0); }
    QByteArray Nick(int row) const { return Item(row).mid(1); }

    // The row holding the nick (any rank, ignoring case), or -1.
    int Find(const QByteArray& nick) const;
    bool Contains(const QByteArray& nick) const { return Find(nick) >= 0; }
    // The nick's rank letter, or 0 when it is not listed.
    char RankOf(const QByteArray& nick) const;
    // The ranks the nick holds (none when it is not listed).
    quint32 RanksOf(const QByteArray& nick) const;

    // Adds rank + nick unless the nick is listed already (with any rank). True when added.
    bool Add(char rank, const QByteArray& nick, quint32 ranks = 0);
    // Gives a listed nick the ranks it now holds and the letter they show as; the nick keeps
    // its letter case. False when absent.
    bool SetRanks(const QByteArray& nick, quint32 ranks, char rank);
    bool Remove(const QByteArray& nick);
    // The entry keeps its rank letter. False when the old nick is not listed.
    bool Rename(const QByteArray& oldNick, const QByteArray& newNick);
    void Clear();

    // Many members at once (the names of a join): one reset for the whole batch. A nick
    // already listed takes the batch's ranks; a nick given twice counts once.
    void AddBatch(const QList<Member>& members);

    // Sort order of two items (ASCII case ignored, then the exact bytes).
    static bool Less(const QByteArray& a, const QByteArray& b);

private:
    struct Row {
        QByteArray item; // rank letter + nick
        quint32 ranks = 0;
    };
    static bool RowLess(const Row& a, const Row& b) { return Less(a.item, b.item); }

    int LowerBound(const QByteArray& item) const;
    int FindItem(char rank, const QByteArray& nick) const;
    void InsertSorted(Row row);
    void RemoveRow(int row);

    std::vector<Row> items_;
    Observer* observer_ = nullptr;
};

} // namespace norvu
