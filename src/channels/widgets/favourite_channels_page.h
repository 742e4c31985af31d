#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;

namespace norvu {

class FavouriteChannels;

// The "Favorite Channels" page: the sorted list with its tool bar, the form to add or join
// a channel (with a password) and the invite form. Enter in its fields does nothing.
class FavouriteChannelsPage : public QWidget {
    Q_OBJECT
public:
    explicit FavouriteChannelsPage(FavouriteChannels& favourites, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QAction* JoinSelectedAction() const { return joinSelected_; }
    QAction* RemoveSelectedAction() const { return removeSelected_; }
    QLineEdit* ChannelField() const { return channel_; }
    QLineEdit* PasswordField() const { return password_; }
    QLineEdit* DescriptionField() const { return description_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* JoinButton() const { return join_; }
    QLineEdit* InviteNickField() const { return inviteNick_; }
    QLineEdit* InviteChannelField() const { return inviteChannel_; }
    QPushButton* InviteButton() const { return invite_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddField(const QString& name);
    void ShowItems(int insertedRow);
    QList<int> SelectedRows() const;

    FavouriteChannels& favourites_;
    QToolBar* toolBar_;
    QAction* joinSelected_;
    QAction* removeSelected_;
    QListWidget* list_;
    QLineEdit* channel_;
    QLineEdit* password_;
    QLineEdit* description_;
    QPushButton* add_;
    QPushButton* join_;
    QLineEdit* inviteNick_;
    QLineEdit* inviteChannel_;
    QPushButton* invite_;
};

} // namespace norvu
