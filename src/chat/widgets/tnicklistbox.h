#pragma once

#include "chat/chat_theme.h"
#include "chat/nick_list.h"

#include <QAbstractListModel>
#include <QListView>
#include <functional>

namespace norvu {

// A channel's NickList as an item model. The list tells the model about each change, so a
// join repaints one row, and the names of a join arrive as one reset.
class NickListModel : public QAbstractListModel, public NickList::Observer {
    Q_OBJECT
public:
    explicit NickListModel(NickList& list, QObject* parent = nullptr);
    ~NickListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    NickList& List() const { return list_; }

    void BeginInsert(int row) override { beginInsertRows({}, row, row); }
    void EndInsert() override { endInsertRows(); }
    void BeginRemove(int row) override { beginRemoveRows({}, row, row); }
    void EndRemove() override { endRemoveRows(); }
    void BeginReset() override { beginResetModel(); }
    void EndReset() override { endResetModel(); }

private:
    NickList& list_;
};

// The nick list of a channel window: sorted, multi-select rows of a fixed height, drawn
// as "@" + nick for operators, "+" + nick for voiced members and the bare nick for the
// rest, each rank in its own colours; the user's own row in its own text colour.
class Tnicklistbox : public QListView {
    Q_OBJECT
public:
    Tnicklistbox(NickList& list, std::function<QByteArray()> ownNick, QWidget* parent = nullptr);

    void ApplyTheme(const ChatTheme& theme);
    const ChatTheme& Theme() const { return theme_; }
    NickListModel& Model() const { return *model_; }
    QByteArray OwnNick() const { return ownNick_ ? ownNick_() : QByteArray(); }
    // The nicks of the selected rows, in list order.
    QList<QByteArray> SelectedNicks() const;
    int RowHeight() const { return rowHeight_; }

    // The text a row shows for a list item ("@nick", "+nick", "nick"; empty for others).
    static QString RowText(const QByteArray& item);

private:
    NickListModel* model_;
    std::function<QByteArray()> ownNick_;
    ChatTheme theme_;
    int rowHeight_ = 16;
};

} // namespace norvu
