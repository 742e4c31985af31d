#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <vector>

namespace norvu {

// The members of a channel as the nick list shows them: each item is a rank letter ("a"
// operator, "b" voice, "c" ordinary member) followed by the nick, kept sorted by that text
// ignoring ASCII case, so operators come first, then voiced members, then the rest, each
// group in alphabetical order. A nick is in the list at most once. Lookups by nick ignore
// ASCII case and cost three binary searches, so a channel of ten thousand members stays
// quick.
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

    void SetObserver(Observer* observer) { observer_ = observer; }

    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // Rank letter + nick.
    const QByteArray& Item(int row) const { return items_[size_t(row)]; }
    char Rank(int row) const { return items_[size_t(row)].at(0); }
    QByteArray Nick(int row) const { return items_[size_t(row)].mid(1); }

    // The row holding the nick (any rank, ignoring case), or -1.
    int Find(const QByteArray& nick) const;
    bool Contains(const QByteArray& nick) const { return Find(nick) >= 0; }
    // The nick's rank letter, or 0 when it is not listed.
    char RankOf(const QByteArray& nick) const;

    // Adds rank + nick unless the nick is listed already (with any rank). True when added.
    bool Add(char rank, const QByteArray& nick);
    // Gives a listed nick another rank; the nick keeps its letter case. False when absent.
    bool SetRank(const QByteArray& nick, char rank);
    bool Remove(const QByteArray& nick);
    // The entry keeps its rank letter. False when the old nick is not listed.
    bool Rename(const QByteArray& oldNick, const QByteArray& newNick);
    void Clear();

    // Many members at once (the names of a join): one reset for the whole batch. A nick
    // already listed takes the batch's rank; a nick given twice counts once.
    void AddBatch(const QList<QPair<char, QByteArray>>& members);

    // Sort order of two items (ASCII case ignored, then the exact bytes).
    static bool Less(const QByteArray& a, const QByteArray& b);

private:
    int LowerBound(const QByteArray& item) const;
    int FindItem(char rank, const QByteArray& nick) const;
    void InsertSorted(QByteArray item);
    void RemoveRow(int row);

    std::vector<QByteArray> items_;
    Observer* observer_ = nullptr;
};

} // namespace norvu
