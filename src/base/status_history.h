#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace norvu {

// The status history shown in the status strip, never saved. It keeps the newest
// kMaxLines lines (servers and other users can make it add lines without end). It is the
// strip's drop-down model itself, so the lines are held once. The newest line is the
// selected one, so the strip always shows it.
class StatusHistory : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLines = 1000;

    using QAbstractListModel::QAbstractListModel;

    void AddStatus(const QString& text);
    // "/statusclear": the history starts again, empty.
    void Clear();
    const QStringList& Lines() const { return lines_; }
    QString Last() const { return lines_.isEmpty() ? QString() : lines_.constLast(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void LineAdded(const QString& text);
    void Cleared();

private:
    QStringList lines_;
};

} // namespace norvu
