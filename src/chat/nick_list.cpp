/*
 * Keeps a channel's members as a vector of rows holding rank letter plus nick, sorted by Less, and
 * tells an optional observer about each edit. Lookups fold the nick's case and binary-search once
 * per rank letter. Single edits go through InsertSorted and RemoveRow, so every insert and removal
 * is announced. A rank change removes the row and reinserts it. AddBatch instead wraps all its
 * work in one reset and restores the order with a sort and a merge.
 */
#include "chat/nick_list.h"
#include "base/case_folding.h"

#include <QHash>
#include <algorithm>

namespace norvu {

namespace {

bool IsRank(char rank) {
    return rank == NickList::kOp || rank == NickList::kVoice || rank == NickList::kMember;
}

} // namespace

// The byte comparison fixes the order of items that differ only in case. For example, "cBob" sorts
// before "cbob" because 'B' is below 'b'.
bool NickList::Less(const QByteArray& a, const QByteArray& b) {
    const int folded = FoldedCompare(a, b);
    if (folded != 0)
        return folded < 0;
    return a < b;
}

int NickList::LowerBound(const QByteArray& item) const {
    return int(std::lower_bound(
                   items_.begin(), items_.end(), item,
                   [](const Row& row, const QByteArray& key) { return Less(row.item, key); }) -
               items_.begin());
}

// Less orders by folded text first, so a purely folded comparison agrees with the vector's order
// and lower_bound stays valid. Since a nick is listed once, the first match is the only one.
int NickList::FindItem(char rank, const QByteArray& nick) const {
    // The first item not below rank + folded nick; an equal one differs at most in case.
    const QByteArray key = rank + FoldCase(nick);
    const int row = int(std::lower_bound(items_.begin(), items_.end(), key,
                                         [](const Row& item, const QByteArray& k) {
                                             return FoldedCompare(item.item, k) < 0;
                                         }) -
                        items_.begin());
    if (row < Count() && SameIgnoringCase(Item(row), key))
        return row;
    return -1;
}

// An empty nick is never listed. Otherwise at most three searches are made: operator, then voice,
// then member.
int NickList::Find(const QByteArray& nick) const {
    if (nick.isEmpty())
        return -1;
    for (char rank : {kOp, kVoice, kMember}) {
        const int row = FindItem(rank, nick);
        if (row >= 0)
            return row;
    }
    return -1;
}

char NickList::RankOf(const QByteArray& nick) const {
    const int row = Find(nick);
    return row < 0 ? char(0) : Rank(row);
}

quint32 NickList::RanksOf(const QByteArray& nick) const {
    const int row = Find(nick);
    return row < 0 ? 0 : items_[size_t(row)].ranks;
}

// The observer gets the new row's index before the vector changes and the end notice after it.
void NickList::InsertSorted(Row item) {
    const int row = LowerBound(item.item);
    if (observer_)
        observer_->BeginInsert(row);
    items_.insert(items_.begin() + row, std::move(item));
    if (observer_)
        observer_->EndInsert();
}

void NickList::RemoveRow(int row) {
    if (observer_)
        observer_->BeginRemove(row);
    items_.erase(items_.begin() + row);
    if (observer_)
        observer_->EndRemove();
}

bool NickList::Add(char rank, const QByteArray& nick, quint32 ranks) {
    if (!IsRank(rank) || nick.isEmpty() || Contains(nick))
        return false;
    InsertSorted({rank + nick, ranks});
    return true;
}

bool NickList::SetRanks(const QByteArray& nick, quint32 ranks, char rank) {
    const int row = Find(nick);
    if (row < 0 || !IsRank(rank))
        return false;
    items_[size_t(row)].ranks = ranks;
    if (Rank(row) == rank)
        return true; // the place stays: no view needs telling
    // The copy is taken after the ranks were stored, so the moved row carries them.
    Row item = items_[size_t(row)];
    item.item[0] = rank;
    RemoveRow(row);
    InsertSorted(std::move(item));
    return true;
}

bool NickList::Remove(const QByteArray& nick) {
    const int row = Find(nick);
    if (row < 0)
        return false;
    RemoveRow(row);
    return true;
}

// The old row is removed before Find(newNick), so a change of case alone ("Bob" to "bob") finds
// nothing and simply reinserts. If another member already holds newNick, that member's row is
// removed too.
bool NickList::Rename(const QByteArray& oldNick, const QByteArray& newNick) {
    const int row = Find(oldNick);
    if (row < 0 || newNick.isEmpty())
        return false;
    const Row old = items_[size_t(row)];
    RemoveRow(row);
    // A nick that only changed its case, or one that is listed already, is not doubled.
    const int other = Find(newNick);
    if (other >= 0)
        RemoveRow(other);
    InsertSorted({old.item.at(0) + newNick, old.ranks});
    return true;
}

// An empty list sends no reset.
void NickList::Clear() {
    if (items_.empty())
        return;
    if (observer_)
        observer_->BeginReset();
    items_.clear();
    if (observer_)
        observer_->EndReset();
}

// latest maps each folded nick to its last index in the batch. For "Ann"(c) then "ann"(a), only
// index 1 is used.
void NickList::AddBatch(const QList<Member>& members) {
    if (members.isEmpty())
        return;
    if (observer_)
        observer_->BeginReset();
    // Later names of the batch win over earlier ones and over the list.
    QHash<QByteArray, qsizetype> latest;
    latest.reserve(members.size());
    for (qsizetype i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        if (IsRank(member.rank) && !member.nick.isEmpty())
            latest.insert(FoldCase(member.nick), i);
    }
    std::vector<Row> added;
    added.reserve(size_t(latest.size()));
    std::vector<int> dropped;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        if (!IsRank(member.rank) || member.nick.isEmpty() ||
            latest.value(FoldCase(member.nick), -1) != i)
            continue;
        // Find still works here because items_ is not changed until the loop ends.
        const int row = Find(member.nick);
        if (row >= 0) {
            if (Rank(row) == member.rank) {
                items_[size_t(row)].ranks = member.ranks;
                continue;
            }
            dropped.push_back(row); // re-added below with the new rank
        }
        added.push_back({member.rank + member.nick, member.ranks});
    }
    // Cleared only now: the searches above need the list sorted.
    for (int row : dropped)
        items_[size_t(row)].item.clear();
    if (!dropped.empty())
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [](const Row& item) { return item.item.isEmpty(); }),
                     items_.end());
    // Only the batch is sorted; the list, already in order, is joined to it with a linear merge.
    std::sort(added.begin(), added.end(), RowLess);
    const size_t middle = items_.size();
    items_.insert(items_.end(), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    std::inplace_merge(items_.begin(), items_.begin() + qsizetype(middle), items_.end(), RowLess);
    if (observer_)
        observer_->EndReset();
}

} // namespace norvu
