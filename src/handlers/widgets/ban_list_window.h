#pragma once

#include "base/filter_list.h"
#include "interfaces/ban_list_chooser.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QListWidget;
class QPushButton;

namespace norvu {

class Inquiries;

// A channel's ban masks, to pick the ones to remove. "UnBan" answers with every selected
// mask, "Close" (or closing the window any other way) with none. Shown window-modal with
// open(); it answers once, when it closes, and deletes itself.
class BanListWindow : public QDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(const QList<QByteArray>& remove)>;

    BanListWindow(const QByteArray& channel, const QList<QByteArray>& masks, Answer answer,
                  QWidget* parent = nullptr);

    QListWidget* Masks() const { return masks_; }
    QPushButton* UnBanButton() const { return unBan_; }
    QPushButton* CloseButton() const { return close_; }

private:
    QList<QByteArray> SelectedMasks() const;

    QListWidget* masks_ = nullptr;
    QPushButton* unBan_ = nullptr;
    QPushButton* close_ = nullptr;
    QList<QByteArray> chosen_;
};

// Makes the ban list window the inquiries' way to choose bans to remove, shown over owner,
// for as long as this object lives; the window that holds it lets it go with itself.
class BanListWindowChooser final : public BanListChooser {
public:
    BanListWindowChooser(Inquiries& inquiries, QWidget* owner);

    void ChooseBansToRemove(const QByteArray& channel, const QList<QByteArray>& masks,
                            Done done) override;

private:
    QPointer<QWidget> owner_;
    FilterList<BanListChooser>::Registration registration_;
};

} // namespace norvu
