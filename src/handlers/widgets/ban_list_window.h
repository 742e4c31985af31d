#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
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

    // Makes this window the inquiries' way to choose bans to remove, shown over window.
    // Once window is gone, a ban list answer shows nothing and removes nothing.
    static void Install(Inquiries& inquiries, QWidget* window);
    static void Uninstall(Inquiries& inquiries);

private:
    QList<QByteArray> SelectedMasks() const;

    QListWidget* masks_ = nullptr;
    QPushButton* unBan_ = nullptr;
    QPushButton* close_ = nullptr;
    QList<QByteArray> chosen_;
};

} // namespace norvu
